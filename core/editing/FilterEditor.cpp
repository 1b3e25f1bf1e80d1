/*
 * Keeps the filter being edited next to its saved copy, so opening, saving, closing and undoing
 * come down to copying between the two and emitting FilterReplaced for the window to redraw. The
 * dirty state is the difference between the copies. The test bench builds an ffmpeg command from
 * the window's settings, checks that the tools and inputs are there, and runs it through
 * ToolRunner while TestRunning is set. A test either pipes ffmpeg into ffplay or prints the MD5 of
 * one second of output.
 */
#include "core/editing/FilterEditor.h"

#include <QDir>
#include <QFileInfo>

#include "core/frame/DataFolderManager.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Player.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/FileArguments.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"
#include "core/lang/Lang.h"

namespace FilterEditor {

Notifier& Events() { return State().Events; }

namespace {

// Announces a whole new current filter; edits made through TakeControls are not announced.
void ShowFilter() { emit Events().FilterReplaced(); }

}  // namespace

void Reset() {
  State().CurrentFilter = FilterDef();
  State().SavedFilter = FilterDef();
  State().CurrentPath.clear();
  State().Loading = false;
  State().TestRunning = false;
  State().TestFiles.clear();
}

QString FilterFolder() { return ProgramFolder::AppFiles("filters"); }

// If the close asks to save and the user cancels, or the save fails, that outcome is returned and
// nothing is opened.
EditorFiles::Outcome OpenFilter(const QString& name, const EditorFiles::AskSave& askSave) {
  if (IsDirty()) {
    const EditorFiles::Outcome closed = CloseFilter(askSave);
    if (!closed.done) return closed;
  }
  QString path;
  if (name.isEmpty()) {
    path = DataFolderManager::ShowFileManager(FilterFolder(), "qfl", DataFolderManager::Mode::Open,
                                              true);
    // A cancelled file manager returns the default outcome and leaves the current filter as it is.
    if (path.isEmpty()) return {};
  } else {
    path = FilterFolder() + "/" + name + ".qfl";
  }
  // A new name gets an empty file; whatever else is there is read below, and
  // a pipe or a device is refused there.
  RecordFile::CreateEmpty(path);
  FilterDef read;
  // On a read failure the state stays as it was, apart from the close above having already emptied
  // a changed filter.
  if (RecordFile::Read(path, read) != RecordFile::Result::Ok)
    return {false, {{EditorFiles::Failed::ReadFile, path}}};
  State().SavedFilter = read;
  // Both copies are set to the same filter, so IsDirty is false right after opening.
  State().CurrentFilter = State().SavedFilter;
  State().CurrentPath = path;
  ShowFilter();
  return {true};
}

// Only Params, MultiInput and Type count as changes.
bool IsDirty() {
  return State().CurrentFilter.Params != State().SavedFilter.Params ||
         State().CurrentFilter.MultiInput != State().SavedFilter.MultiInput ||
         State().CurrentFilter.Type != State().SavedFilter.Type;
}

EditorFiles::Outcome SaveFilter(bool saveAs) {
  QString path = State().CurrentPath;
  // A filter that has never been saved has no path, so it always goes through the dialog.
  if (saveAs || path.isEmpty()) {
    path = DataFolderManager::ShowFileManager(FilterFolder(), "qfl",
                                              DataFolderManager::Mode::SaveAs, true);
    if (path.isEmpty()) return {};
  }
  if (!QDir().mkpath(FilterFolder()))
    return {false, {{EditorFiles::Failed::MakeFolder, FilterFolder()}}};
  // On any failure SavedFilter and CurrentPath are left untouched, so the filter still shows as
  // changed.
  if (RecordFile::Write(path, State().CurrentFilter) != RecordFile::Result::Ok)
    return {false, {{EditorFiles::Failed::WriteFile, path}}};
  State().SavedFilter = State().CurrentFilter;
  State().CurrentPath = path;
  return {true};
}

EditorFiles::Outcome CloseFilter(const EditorFiles::AskSave& askSave) {
  if (IsDirty()) {
    // An unnamed filter is asked about with an empty base name.
    const Dialogs::Button answer = askSave(QFileInfo(State().CurrentPath).completeBaseName());
    if (answer == Dialogs::Button::Cancel) return {};
    if (answer == Dialogs::Button::Yes) {
      // A save cancelled in its dialog returns a not-done outcome too, and the filter stays open.
      const EditorFiles::Outcome saved = SaveFilter(false);
      if (!saved.done) return saved;
    }
  }
  State().CurrentPath.clear();
  State().CurrentFilter = FilterDef();
  State().SavedFilter = FilterDef();
  ShowFilter();
  return {true};
}

void TakeControls(const FilterDef& filter) {
  // While the window fills its controls from the filter, their change handlers would otherwise
  // write half-filled values back.
  if (State().Loading) return;
  State().CurrentFilter = filter;
}

void UndoChanges() {
  State().CurrentFilter = State().SavedFilter;
  ShowFilter();
}

// Appends paths as given; repeats are kept.
void AddTestFiles(const QStringList& paths) { State().TestFiles += paths; }

CommandLine::Pipeline TestCommand(const QStringList& inputs, std::optional<FilterType> type,
                                  const QString& filterText, bool playMode, bool silence) {
  const FfmpegOptionNames& opt = FfmpegTools::State().OptNames;
  QStringList args;
  // The filter and output options come after every input, so ffmpeg applies them to the output.
  // For example, Audio with "volume=2" in play mode runs ffmpeg [inputs] [format options] [audio
  // filter option] volume=2 pipe:1 piped into ffplay -i pipe:0.
  for (const QString& input : inputs) args << FileArguments::Input(input);
  args << opt.Format << "matroska" << opt.AudioCodec << "pcm_s16le" << opt.VideoCodec << "rawvideo"
       << opt.PixelFormat << "yuv420p";
  if (type == FilterType::Audio) args << opt.AudioFilter;
  if (type == FilterType::Video) args << opt.VideoFilter;
  if (type == FilterType::Complex) args << opt.FilterComplex;
  // The filter text is typed as part of a command line: blanks and quotes in
  // it keep their command-line meaning.
  args << CommandLine::SplitCommandLine(filterText);
  if (!playMode) {
    // One second, written to ffmpeg's md5 output, so the test prints a hash instead of producing a
    // file.
    args << opt.Duration << "1"
         << "md5:";
    return {{FfmpegTools::State().FfmpegPath, args}};
  }
  // Play mode writes to standard output, and ffplay reads it as pipe:0.
  args << "pipe:1";
  QStringList player;
  if (silence) player << opt.NoAudio;
  player << "-i"
         << "pipe:0";
  return {{FfmpegTools::State().FfmpegPath, args}, {FfmpegTools::State().FfplayPath, player}};
}

TestRefusal CheckTest(const TestSettings& settings) {
  // ffplay is required even when the test would run ffmpeg alone.
  if (!FfmpegTools::FfplayExists()) return TestRefusal::FfplayMissing;
  if (!FfmpegTools::FfmpegExists()) return TestRefusal::FfmpegMissing;
  if (settings.filterText.isEmpty()) return TestRefusal::NoParameters;
  if (settings.inputs.isEmpty()) return TestRefusal::NoFiles;
  if (settings.multiInput && settings.inputs.size() < 2) return TestRefusal::NeedsTwoFiles;
  return TestRefusal::Ready;
}

namespace {

// How a test without the player failed: ffmpeg always prints the md5 it was
// asked for, so one that ended well without a word failed too.
QString Md5TestFailure(const QString& program, const ToolRunner::RunOutcome& run) {
  const QString failure = Lang::TxtToolFailure(program, run);
  // A reported failure, a run that never ran, or a stopped run is judged by TxtToolFailure alone.
  if (!failure.isEmpty() || run.result != ToolRunner::RunResult::Ran || run.stopped) return failure;
  // value(0) gives an empty end when the run recorded none, which counts as silence.
  return run.ends.value(0).lastWords.trimmed().isEmpty() ? Lang::TxtToolSaidNothing(program)
                                                         : QString();
}

}  // namespace

TestEnd RunTest(const TestSettings& settings, const ToolRunner::OutputSink& show) {
  const bool playMode = !settings.ffmpegOnly;
  const CommandLine::Pipeline command =
      TestCommand(settings.inputs, settings.type, settings.filterText, playMode, settings.silence);
  State().TestRunning = true;
  // In play mode the tools run from ffmpeg's folder; the MD5 test passes no working folder.
  const QString workDir = playMode ? QFileInfo(FfmpegTools::State().FfmpegPath).path() : QString();
  const ToolRunner::RunOutcome run =
      ToolRunner::RunCaptured({.pipeline = command,
                               .workDir = workDir,
                               .show = show,
                               .displayMode = playMode ? ConsoleText::Display::ReplaceByVisibleChunk
                                                       : ConsoleText::Display::Terminal});
  // RunCaptured returns only after every process has ended, so the flag covers the whole run.
  State().TestRunning = false;
  if (playMode) return {run.result, Player::PipeFailure(command, run), run.stopped};
  return {run.result, Md5TestFailure(command.front().program, run), run.stopped};
}

}  // namespace FilterEditor
