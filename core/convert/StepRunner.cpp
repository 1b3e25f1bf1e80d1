#include "core/convert/StepRunner.h"

#include <QFileInfo>

#include "core/convert/ConversionState.h"
#include "core/convert/InputStaging.h"
#include "core/convert/OutputName.h"
#include "core/convert/SourceReach.h"
#include "core/convert/StepEnd.h"
#include "core/convert/TrackMoves.h"
#include "core/frame/FfmpegConsole.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/CommandLine.h"
#include "core/ground/FileArguments.h"
#include "core/ground/FileServices.h"
#include "core/lang/Lang.h"

namespace Conversion {

namespace {

StageKind Kind(int row) { return State().Commands.Kind(row); }

bool HeadSet(int row) { return Kind(row) != StageKind::Empty; }

// The picture writer, told to write one file ("-update 1" where the name
// holds a '%'), wrote each picture of a video over the one before: the file
// holds only the last, and ffmpeg ends with 0. (Without that option it
// fails at the second picture.)
bool PicturesOverwritten(const FfmpegReport::Reading& read) {
  const FfmpegReport::ReportedOutput* output = read.Record.Output(0);
  return read.Report.MostPacketsMuxed() > 1 && output && output->Muxer == QLatin1String("image2");
}

// The command as it makes the output under its name: run again in a
// terminal, it makes the file asked for, not one of the run's own.
QString ShownUnderName(CommandLine::Command command, const QString& own, const QString& name) {
  for (QString& argument : command.arguments)
    if (argument == own) argument = name;
  return CommandLine::CommandText(command);
}

}  // namespace

void StepRunner::Run() {
  if (WritesOneFile() && !MakeOutputFile()) return;
  RunTrackStages();
  if (!input_.Failed() && !run_.StopRequested() && !test_ && !State().MultiOutput)
    planned_ = FileServices::UniquePath(input_.Desired, false);
  if (input_.Failed() || run_.StopRequested()) return;
  if (input_.Audio != input_.Video)
    RunJoiningStage();
  else
    RunConvertingStages();
  if (!test_ && WritesOneFile() && !input_.Failed() &&
      (!run_.StopRequested() || input_.OutputFinished))
    NameTheOutput();
}

// One file, not numbered pictures nor tracks moved beside each other.
bool StepRunner::WritesOneFile() const {
  return !State().MultiOutput && Kind(TableRow::Output) != StageKind::MoveTracks;
}

bool StepRunner::StageMayRun(int row) const {
  return HeadSet(row) && !input_.Failed() && !run_.StopRequested();
}

void StepRunner::RunTrackStages() {
  const QString pass1 = State().Choices.TwoPass ? " " + Lang::TxtPass1() : QString();
  using namespace TableRow;
  if (StageMayRun(AudioExtraction))
    RunFfmpegStage(AudioExtraction, Lang::TxtExtractingAudio(), input_.Audio,
                   TempFile("auext", AudioExtraction));
  if (StageMayRun(AudioEncoding))
    RunEncodingStage(AudioEncoding, Lang::TxtEncodingAudio() + pass1, input_.Audio,
                     TempFile("aucod", AudioEncoding), TempFile("aucod", AudioEncodingPass2));
  if (!State().TempDir.isEmpty()) FileServices::DeleteFile(TempFile("auext", AudioExtraction));
  if (StageMayRun(VideoExtraction))
    RunFfmpegStage(VideoExtraction, Lang::TxtExtractingVideo(), input_.Video,
                   TempFile("viext", VideoExtraction));
  if (StageMayRun(VideoEncoding))
    RunEncodingStage(VideoEncoding, Lang::TxtEncodingVideo() + pass1, input_.Video,
                     TempFile("vicod", VideoEncoding), TempFile("vicod", VideoEncodingPass2));
  if (!State().TempDir.isEmpty()) FileServices::DeleteFile(TempFile("viext", VideoExtraction));
}

void StepRunner::RunFfmpegStage(int row, const QString& caption, QStringList& source,
                                const QString& output) {
  SetStage(caption, true);
  if (RunRow(row, source, output)) source = QStringList{output};
}

// The audio or video encoding row: an outside encoder, or ffmpeg encoding one
// track, followed by its second pass in the next row when two passes are on.
void StepRunner::RunEncodingStage(int row, const QString& caption, QStringList& source,
                                  const QString& output, const QString& secondPassOutput) {
  if (Kind(row) == StageKind::Encoder) {
    SetStage(caption, false);
    if (RunRow(row, source, output)) source = QStringList{output};
    return;
  }
  SetStage(caption, true);
  if (!RunRow(row, source, output)) return;
  if (!State().Choices.TwoPass) {
    source = QStringList{output};
    return;
  }
  if (!StageMayRun(row + 1)) return;
  const QString baseCaption =
      row == TableRow::AudioEncoding ? Lang::TxtEncodingAudio() : Lang::TxtEncodingVideo();
  SetStage(baseCaption + " " + Lang::TxtPass2(), true);
  if (RunRow(row + 1, source, secondPassOutput)) source = QStringList{output};
}

void StepRunner::RunJoiningStage() {
  if (Kind(TableRow::Output) != StageKind::MoveTracks) {
    SetStage(Lang::TxtMixingAudioVideo(), true);
    QStringList tracks;
    if (input_.Audio != input_.Files) tracks << input_.Audio;
    if (input_.Video != input_.Files) tracks << input_.Video;
    RunRow(TableRow::Output, tracks, OutputForFfmpeg());
    return;
  }
  SetStage(Lang::TxtMovingTracks(), true);
  const QString audioTrack = input_.Audio != input_.Files ? input_.Audio.value(0) : QString();
  const QString videoTrack = input_.Video != input_.Files ? input_.Video.value(0) : QString();
  input_.Moved = MoveTracks(audioTrack, videoTrack, input_.Desired);
  if (input_.Moved.isEmpty() || input_.Moved.first().isEmpty())
    input_.Failure = InputFailure::TracksNotMoved;
}

void StepRunner::RunConvertingStages() {
  if (StageMayRun(TableRow::Output)) {
    SetStage(Lang::TxtConverting() + (State().Choices.TwoPass ? " " + Lang::TxtPass1() : QString()),
             true);
    RunRow(TableRow::Output, input_.Audio, OutputForFfmpeg());
  }
  if (StageMayRun(TableRow::OutputPass2)) {
    SetStage(Lang::TxtConverting() + " " + Lang::TxtPass2(), true);
    RunRow(TableRow::OutputPass2, input_.Audio, OutputForFfmpeg());
  }
}

// ffmpeg's report file is read with each step: it logs at the verbose level
// whatever the step's options ask of the console, so it tells which inputs
// the output took streams from, a write it could not finish or an input it
// could not read to its end even when it ends with 0, an output that got no
// data (a start past the end of the input) although ffmpeg ends with 0, and
// how far the step got through its inputs. A step whose report cannot be
// read has not shown that its output is whole.
bool StepRunner::RunRow(int row, const QStringList& inputs, const QString& output) {
  const bool numbered = State().MultiOutput && output == OutputForFfmpeg();
  StepCommand step = RowStep(State().Commands, row, inputs, output, numbered);
  const bool isEncoder = Kind(row) == StageKind::Encoder;
  if (!isEncoder && SeeksInput(step.Command.arguments)) {
    const bool blindly = ReadsConcatList(step.Command.arguments) || SeeksBlindly(inputs.value(0));
    if (run_.StopRequested()) return false;
    if (blindly) step = SeekAfterInput(step);
  }
  const bool theOutput = output == input_.Output && !numbered;
  if (!theOutput && !FileServices::NameTaken(output) && !input_.Created.contains(output))
    input_.Created << output;
  if (theOutput && !planned_.isEmpty())
    step.Shown = ShownUnderName(step.Command, output, planned_);
  if (theOutput) {
    // ffmpeg writes into the output's file the run made without asking
    // first, while the name holds that file; anything else under the name
    // it is told to leave alone, and ends.
    NoteWrittenOutput();
    step.Command.arguments << (input_.Written ? "-y" : "-n");
  }
  if (!isEncoder) run_.Log().Attach(step.Command, true);
  const RunPort::ReportedRun reported =
      isEncoder ? RunPort::ReportedRun{run_.RunTool(step.Command, false), std::nullopt}
                : run_.RunReported(step.Command);
  const ToolRunner::RunOutcome& ran = reported.ran;
  if (theOutput) NoteWrittenOutput();
  input_.Capture = ran.output;
  if (ran.result == ToolRunner::RunResult::Busy) return false;
  const bool started = ran.result == ToolRunner::RunResult::Ran;
  if (!isEncoder)
    input_.Capture = FfmpegReport::WithoutNotice(FfmpegReport::WithoutLevelTags(input_.Capture));
  const std::optional<FfmpegReport::Reading>& read = reported.read;
  const FfmpegConsole::Report* logged = read ? &read->Report : nullptr;
  if (started)
    NoteInputsRead(step, isEncoder, inputs, read ? read->Record.TakenInputs() : QList<int>());
  const QStringList& arguments = step.Command.arguments;
  const bool inputUnread = read && read->Record.InputReadFailed();
  // An input ffmpeg could not read to its end is judged, with the rest of the
  // input, by how far its sources were read, unless nothing can tell that:
  // a test, a part asked for, an output of no time.
  const bool judged =
      inputUnread && !test_ && !AsksPartOrPace(arguments) && read->Record.OutputHoldsTime();
  // A full disk may have cut the report: without its closing summary it shows
  // nothing whole.
  const bool writeFailed =
      !isEncoder && (!logged || !logged->Summarised() || logged->WriteFailed() ||
                     logged->InputLost() || (inputUnread && !judged));
  const bool succeeded = StepSucceeded({.Started = started,
                                        .ExitCode = ran.exitCode,
                                        .IsEncoder = isEncoder,
                                        .OutputSize = FileServices::FileSize(output),
                                        .WriteFailed = writeFailed});
  if (succeeded && !(logged && logged->OutputEmpty()) && OutputExists(output, numbered)) {
    if (theOutput && read && PicturesOverwritten(*read)) input_.OnlyLastPicture = true;
    NoteStepDone(row, step, inputs, read, judged);
    return true;
  }
  input_.Failure = succeeded ? InputFailure::NothingWritten
                   : started ? InputFailure::StepFailed
                             : InputFailure::ToolNotStarted;
  input_.FailedCommand = step.Shown;
  return false;
}

// A step ended well. judged: ffmpeg could not read one of its inputs to the
// end, which the judgement of the sources is to explain.
void StepRunner::NoteStepDone(int row, const StepCommand& step, const QStringList& inputs,
                              const std::optional<FfmpegReport::Reading>& read, bool judged) {
  if (judged) input_.Unread = UnreadInput{step.Shown, input_.Capture, input_.Stage};
  if (read)
    input_.Reach.Add(step.Command.arguments, *read,
                     inputs == input_.Files ? inputs : QStringList());
  input_.LastCommand = step.Shown;
  input_.LastConsole = input_.Capture;
  if (!WritesTheOutput(row)) return;
  // "q" lets ffmpeg finish its output; a killed tool leaves it cut.
  if (run_.StopRequested() && !run_.ForcedStop() && !ToolRunner::Closing())
    input_.OutputFinished = true;
  if (!read) return;
  input_.OutputSeconds = read->Report.OutputSeconds();
  const FfmpegReport::Record& record = read->Record;
  const FfmpegReport::ReportedOutput* written = record.Output(0);
  input_.OutputStreams =
      written && record.ReadsOneWay ? written->Streams : QList<FfmpegReport::ReportedStream>();
  input_.OutputTolerance = ToleranceFor(record.LongestFrameInterval, record.LongestSoundPacket);
}

// A program or transport stream, or a raw stream of pictures: one quick look
// at the file's start.
bool StepRunner::SeeksBlindly(const QString& input) {
  const std::optional<FfmpegProbe::ProbedFile> probed = FfmpegProbe::ProbeRead(
      run_.RunTool(FfmpegProbe::ProbeCommand(FfmpegTools::State().FfprobePath, input), false));
  return probed && Conversion::SeeksBlindly(probed->FormatName);
}

// The run makes the output's file, empty, where nothing was, before ffmpeg
// writes into it: under a name of the run's own beside the output, or for a
// test, in the run's own folder, under the output's name. Told to overwrite
// a file, ffmpeg truncates it and it stays the same file, so that a file
// another program renames over the name is told apart. False, with the
// input failed, when no such file could be made.
bool StepRunner::MakeOutputFile() {
  const QString made = test_ ? (FileServices::CreateNewFile(input_.Output) ? input_.Output : "")
                             : MakeOwnOutputFile(input_.Desired);
  if (made.isEmpty()) {
    input_.Failure = InputFailure::OutputNotMade;
    return false;
  }
  input_.Output = made;
  input_.Created << made;
  input_.Written = FileServices::IdentityOf(made);
  return true;
}

// The finished output takes the name planned for it, or, where another file
// took that one while the steps ran, a free one, and stands for nothing. A
// file that took the run's own name goes under the output's name as it is,
// and stays, told apart as another program's.
void StepRunner::NameTheOutput() {
  const OutputNaming naming = GiveOutputItsName(input_.Output, planned_, input_.Desired);
  if (!naming.Named) {
    input_.Failure = InputFailure::OutputNotNamed;
    return;
  }
  input_.Created.replace(input_.Created.indexOf(input_.Output), naming.Name);
  input_.Output = naming.Name;
  input_.NameTakenMeanwhile = naming.PlannedTaken;
  NoteWrittenOutput();
}

// What ffmpeg left under the output's name, while it is the file the run made.
void StepRunner::NoteWrittenOutput() {
  const std::optional<FileServices::FileIdentity> now = FileServices::IdentityOf(input_.Output);
  const bool same = now && input_.Written && now->Device == input_.Written->Device &&
                    now->Inode == input_.Written->Inode;
  input_.Written = same ? now : std::nullopt;
}

// The last step of an input: the one whose output is the input's output.
bool StepRunner::WritesTheOutput(int row) const {
  return row == TableRow::OutputPass2 ||
         (row == TableRow::Output && !HeadSet(TableRow::OutputPass2));
}

// A step that reads the input's own files (not a track made from them) names
// the ones its output used; an outside encoder reads the first.
void StepRunner::NoteInputsRead(const StepCommand& step, bool isEncoder, const QStringList& inputs,
                                const QList<int>& takenInputs) {
  if (inputs != input_.Files) return;
  if (!isEncoder && takenInputs.isEmpty()) input_.ReadUnconfirmed = true;
  const QList<int> read =
      isEncoder ? QList<int>{0} : FilesAtInputs(step.Command.arguments, inputs, takenInputs);
  for (int place : read)
    if (!input_.InputsRead.contains(place)) input_.InputsRead << place;
}

// Numbered outputs are a pattern to ffmpeg, in which a '%' of the folder's
// own name must be doubled to stay a '%'.
QString StepRunner::OutputForFfmpeg() const {
  if (!State().MultiOutput) return input_.Output;
  const QFileInfo output(input_.Output);
  return FileArguments::NumberedOutput(output.path(), output.fileName());
}

// A step that ended well has written what it names: numbered outputs into
// their folder, any other output under its own name. The output's file the
// run made empty shows only what ffmpeg wrote into it.
bool StepRunner::OutputExists(const QString& output, bool numbered) const {
  if (numbered) return FileServices::FolderSize(QFileInfo(input_.Output).path()) > 0;
  if (output == input_.Output && input_.Created.contains(output))
    return FileServices::FileSize(output) > 0;
  return FileServices::FileExists(output);
}

void StepRunner::SetStage(const QString& caption, bool stopEnabled) {
  input_.Stage = caption;
  run_.StageStarted(caption, stopEnabled);
}

}  // namespace Conversion
