#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/convert/CommandTable.h"
#include "core/convert/FailedStep.h"
#include "core/convert/SourceReach.h"
#include "core/convert/SourceVerdict.h"
#include "core/convert/StagedFiles.h"
#include "core/frame/ReportRecord.h"

// What a conversion run holds of one input, from its start to its end: made
// fresh for each input, written by its steps, completed by the judgement of
// its sources and read by the finishing options.
namespace Conversion {

// Why an input failed, if it did.
enum class InputFailure {
  None,
  ToolNotStarted,      // a step's tool could not start
  StepFailed,          // a step's tool ended badly or left its output unfinished
  OutputFolderFailed,  // the folder for numbered outputs could not be made
  TracksNotMoved,      // the encoded tracks could not be moved beside each other
  NothingWritten,      // a step ended well and wrote an output holding nothing
  OutputNotMade,       // the run could not make the file the output is written into
  OutputNotNamed,      // the finished output could not be given its name
};

// A step that ffmpeg told could not read one of its inputs to the end: the
// input fails unless a source read only in part explains it.
struct UnreadInput {
  QString Command, Console, Stage;
};

// Why the output's own header, read back, cannot stand for what ffmpeg
// wrote into it: it states fewer streams of sound or pictures, or a length
// clearly shorter, or ffprobe could not read it.
struct HeaderLack {
  enum class Kind { None, FewerStreams, Shorter, Unread };
  Kind What = Kind::None;
  // What the header states and what ffmpeg wrote: streams for FewerStreams,
  // seconds for Shorter.
  double Stated = 0, Written = 0;
  bool operator==(const HeaderLack&) const = default;
};

struct InputRecord {
  int Place = 0;  // the input's place in the run, and in the file list
  QString File;   // what the input's failures are filed under
  QString Stage;  // the caption of the current stage
  // The files the run was given for the input; the ones the audio and the
  // video tracks go on from, until a track stage writes its own.
  QStringList Files, Audio, Video;
  // Where the output is, and the name asked for (the output takes a
  // numbered name when that one is taken). While its steps run, a file
  // output is written under a name of the run's own beside it, and takes
  // its name once finished.
  QString Output, Desired;
  StagedFiles Staged;  // the sources and the older file of the desired name, as staged
  InputFailure Failure = InputFailure::None;
  QString FailedCommand;
  QString Capture;               // the console of the last step
  QStringList Moved;             // the tracks moved beside each other
  QStringList Created;           // files the input's steps made where nothing was
  QString CreatedFolder;         // the folder made for numbered outputs
  QList<int> InputsRead;         // places among Files that an output took streams from
  bool ReadUnconfirmed = false;  // a step read the input's files and named none of them
  // The output is finished: the step writing it ended well, before a stop or
  // after a clean one.
  bool OutputFinished = false;
  std::optional<double> OutputSeconds;  // how long the output became, as ffmpeg told
  // The streams ffmpeg told it wrote into the output, where its description
  // reads one way, and the seconds by which a reading of them may fall short.
  QList<FfmpegReport::ReportedStream> OutputStreams;
  double OutputTolerance = 0;
  StepsReach Reach;  // how far the steps read the input's sources
  std::optional<UnreadInput> Unread;
  QString LastCommand, LastConsole;  // the last step that ended well, which a shortfall names
  SourceVerdicts Verdicts;
  // The output file as the run saw it last: the empty file the run made
  // for ffmpeg to write into, as the last step that wrote it left it and
  // under the name it took; none once the name held another file.
  std::optional<FileServices::FileIdentity> Written;
  // The output is one picture, written over by each of the source's many.
  bool OnlyLastPicture = false;
  // Another file took the name the output was to have while the steps ran:
  // the output has a free name, and stands for none of its sources.
  bool NameTakenMeanwhile = false;
  // As the output was read back: None where it stands for what ffmpeg
  // wrote, or was not read back.
  HeaderLack Header;

  bool Failed() const { return Failure != InputFailure::None; }
};

// The entries of the run's file list that the input's output was made from,
// as the run's output mode has it. Joined files all go into it; of several
// files given to one command, ffmpeg may read only some.
QStringList SourcesOfOutput(const InputRecord& input, OutputMode mode, const QStringList& list);
// What the input produced, before anything of its sources may go.
bool OutputWritten(const InputRecord& input);
// Another program took the output's name, or wrote to the output, since the
// run saw it last: what the name holds is not what ffmpeg wrote. Tracks
// moved beside each other and numbered outputs, which no one name holds,
// are not followed.
bool OutputChanged(const InputRecord& input);
// The row of the error table that tells why the input failed; originalKept:
// the run was to send its sources to the trash or replace an older file,
// which the failure keeps, and the row says so.
FailedStep FailureRow(const InputRecord& input, bool originalKept);

}  // namespace Conversion
