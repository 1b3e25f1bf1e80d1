#include "core/frame/Player.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <csignal>

#include "core/frame/FfmpegTools.h"
#include "core/ground/CommandLine.h"
#include "core/ground/FileArguments.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"

namespace Player {

namespace {

// The caller's option text as arguments.
QStringList OptionWords(const QString& params) { return CommandLine::SplitCommandLine(params); }

// ffmpeg takes the audio of the first file and the video of the second and
// streams them, uncompressed, into ffplay's input.
PlayCommand PipeCommand(const QString& audio, const QString& video) {
  const FfmpegOptionNames& o = FfmpegTools::State().OptNames;
  const CommandLine::Command mux{
      FfmpegTools::State().FfmpegPath,
      QStringList{o.NoVideo} + FileArguments::Input(audio) + QStringList{o.NoAudio} +
          FileArguments::Input(video) +
          QStringList{o.Format, "matroska", o.AudioCodec, "pcm_s16le", o.VideoCodec, "rawvideo",
                      o.PixelFormat, "yuv420p", "pipe:1"}};
  const CommandLine::Command play{FfmpegTools::State().FfplayPath, {"-i", "pipe:0"}};
  return {{mux, play}, QFileInfo(FfmpegTools::State().FfmpegPath).path(), true};
}

}  // namespace

PlayCommand BuildPlayCommand(const QStringList& files, const QString& params) {
  QStringList paths = files;
  paths.removeAll(QString());
  if (paths.isEmpty())
    return {{{FfmpegTools::State().FfplayPath, OptionWords(params)}}, QString(), false};
  if (paths.size() >= 2) return PipeCommand(paths.first(), paths.last());
  const QStringList options = OptionWords(params);
  return {{{FfmpegTools::State().FfplayPath,
            options + FileArguments::Input(paths.first(), options)}},
          QString(),
          0};
}

namespace {

bool Failed(const ToolRunner::ProcessEnd& end) { return end.crashed || end.code != 0; }

// ffmpeg writing into a pipe whose player has gone: killed by SIGPIPE, or
// ending with "Broken pipe" in its last words where it ignores the signal.
bool LostItsReader(const ToolRunner::ProcessEnd& end) {
  return end.crashed ? end.code == SIGPIPE : end.lastWords.contains(QLatin1String("Broken pipe"));
}

// The program of a pipeline that could not start: the first that is no
// program one can run, or else the first.
QString UnstartedProgram(const CommandLine::Pipeline& pipeline) {
  for (const CommandLine::Command& command : pipeline) {
    if (!QFileInfo(command.program).isExecutable()) return command.program;
  }
  return pipeline.isEmpty() ? QString() : pipeline.first().program;
}

// What ffplay was given to play: the name after its last "-i".
QString PlayedInput(const CommandLine::Command& command) {
  const qsizetype flag = command.arguments.lastIndexOf(QLatin1String("-i"));
  return flag >= 0 ? command.arguments.value(flag + 1) : QString();
}

// ffplay's status line ("    nan    :  0.000 fd=   0 aq=    0KB vq=    0KB
// sq=    0B f=0/0"), which it redraws while it runs.
bool IsStatusLine(const QString& line) {
  static const QRegularExpression status(
      QStringLiteral("\\bfd=\\s*-?\\d+\\s+aq=\\s*-?\\d+KB\\s+vq=\\s*-?\\d+KB\\s+sq="));
  return status.match(line).hasMatch();
}

// What a player said, without its status lines: one may come after its
// error, for ffplay's refresh races the reader that gave up.
QString WithoutStatusLines(const QString& words) {
  QStringList kept;
  for (const QString& line : words.split('\n')) {
    if (!IsStatusLine(line)) kept << line;
  }
  return kept.join('\n');
}

// ffplay that cannot open what it was to play still ends with code 0, its
// last line, but for its status line, "<input>: <why>".
bool CouldNotOpen(const CommandLine::Command& command, const QString& said) {
  const QString input = PlayedInput(command);
  QStringList lines = said.split('\n', Qt::SkipEmptyParts);
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return !input.isEmpty() && !lines.isEmpty() && lines.last().startsWith(input + ": ");
}

}  // namespace

QString PipeFailure(const CommandLine::Pipeline& pipeline, const ToolRunner::RunOutcome& run) {
  if (run.result == ToolRunner::RunResult::NotStarted)
    return Lang::TxtToolFailure(UnstartedProgram(pipeline), run);
  if (run.result != ToolRunner::RunResult::Ran || run.stopped || run.ends.isEmpty() ||
      run.ends.size() != pipeline.size())
    return {};
  if (Failed(run.ends.last())) return Lang::TxtToolEnded(pipeline.last().program, run.ends.last());
  for (qsizetype k = 0; k + 1 < run.ends.size(); ++k) {
    if (Failed(run.ends[k]) && !LostItsReader(run.ends[k]))
      return Lang::TxtToolEnded(pipeline[k].program, run.ends[k]);
  }
  return {};
}

QString PlayFailure(const PlayCommand& command, const ToolRunner::RunOutcome& run) {
  if (command.pipeMode) return PipeFailure(command.pipeline, run);
  const CommandLine::Command& player = command.pipeline.front();
  const QString failure = Lang::TxtToolFailure(player.program, run);
  if (!failure.isEmpty() || run.result != ToolRunner::RunResult::Ran || run.stopped ||
      run.ends.isEmpty())
    return failure;
  const QString said = WithoutStatusLines(run.ends.last().lastWords);
  if (!CouldNotOpen(player, said)) return {};
  // The window shows what it said above: the line that names the input is enough.
  return Lang::TxtCouldNotPlay(player.program, said.trimmed().section('\n', -1));
}

bool PlayBeside(const CommandLine::Command& command, QObject* owner, const TellTrouble& tell) {
  const bool started = ToolRunner::StartCompanion(
      command, owner, [command, tell](const ToolRunner::ProcessEnd& end) {
        const QString said = WithoutStatusLines(end.lastWords);
        if (Failed(end)) {
          tell({command.program, true, Lang::TxtToolEnded(command.program, end)});
        } else if (CouldNotOpen(command, said)) {
          tell({command.program, true, Lang::TxtCouldNotPlay(command.program, said)});
        }
      });
  // A closing program starts nothing, and says nothing of it.
  if (!started && !ToolRunner::Closing()) tell({command.program, false, QString()});
  return started;
}

PlayRefusal PlayFile(const QStringList& files, const QString& params) {
  // The runner takes one tool at a time. A player opened over a running tool
  // would play nothing, and could not close before that tool's wait had ended,
  // which waits for the player. Each press that plays has asked for the
  // runner already, and told the user: here it is only dropped.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Drop)) return PlayRefusal::RunnerBusy;
  if (!FfmpegTools::FfplayExists()) return PlayRefusal::FfplayNotFound;
  const PlayCommand command = BuildPlayCommand(files, params);
  if (command.pipeMode && !FfmpegTools::FfmpegExists()) return PlayRefusal::FfmpegNotFound;
  const PlayerWindow window = State().Window;
  if (!window) return PlayRefusal::NoWindow;
  State().PipeMode = command.pipeMode;
  window(command);
  State().PipeMode = false;
  return PlayRefusal::None;
}

void InstallPlayerWindow(PlayerWindow play) { State().Window = play; }

}  // namespace Player
