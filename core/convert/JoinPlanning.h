#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/convert/CommandTable.h"
#include "core/convert/ConcatList.h"
#include "core/frame/FfmpegProbe.h"

// How the files of "Archivo (concatenar)" are joined back to back so that
// every one of them ends up in the output. Files alike in container and
// streams, each starting near 0, are read one after the other by ffmpeg's
// concat demuxer, which copies what it reads and so assumes every file is
// like the first, and takes each file's clock as it comes: a file whose clock
// starts later, or one that another container times otherwise, would leave a
// gap or a hole. Files that differ are each given to ffmpeg as an input of
// their own, decoded and joined by its concat filter instead, each picture
// (turned upright by ffmpeg as it reads it) scaled to the first file's as
// shown, and each sound resampled to the first file's; a file lacking a
// picture or a sound that the others have gets a black picture or silence of
// its own length. ffmpeg's report then tells each file's reading apart.
namespace Conversion {

// One file of the list, as ffprobe reports it.
struct JoinSource {
  QString File;
  bool Read = false;                         // ffprobe could open it
  double Duration = -1;                      // seconds; below 0 when ffprobe tells none
  QList<FfmpegProbe::ProbedStream> Streams;  // as ffprobe reports them
  QString Format;  // the demuxer's name: "mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm", ...
  std::optional<double> Start;  // seconds of its clock at its first moment, where it tells
  bool operator==(const JoinSource&) const = default;
};

// What ffprobe says of the file; Read stays false when it cannot open it.
// *stopped, when given, tells whether the user stopped the probe.
JoinSource ProbeJoinSource(const QString& file, bool* stopped = nullptr);
// The same reading of the file's probe.
JoinSource ReadJoinSource(const QString& file, const FfmpegProbe::ProbedFile& probed);

// True when the concat demuxer can copy other's streams after first's: the
// same streams in the same order, each with the same codec, sample rate,
// channels, picture size as stored, pixel format, sample shape, turn and
// time base.
bool JoinsAsItIs(const JoinSource& first, const JoinSource& other);
// True when the concat demuxer puts other right after the file before it:
// both in the same container, and other's clock starting near 0, or none
// told (a WAV has no clock to start late), or in a container whose first
// timestamp the demuxer takes for its start (program and transport streams).
bool FollowsBackToBack(const JoinSource& first, const JoinSource& other);

enum class JoinWay {
  Demuxer,  // every file matches the first and follows it back to back
  Decode,   // through the concat filter
  Refused,  // Culprit names the file that cannot be joined
};

// The concat filter's graph over the inputs, each file its own input in the
// order given; the labels of its outputs, pictures first, for "-map".
struct JoinedStreams {
  QString Graph;
  QStringList Outputs;
  bool operator==(const JoinedStreams&) const = default;
};

struct JoinPlan {
  JoinWay Way = JoinWay::Refused;
  QString Culprit;
  JoinedStreams Joined;  // for Decode: every picture and sound joined
  bool operator==(const JoinPlan&) const = default;
};

// How these files join. A file ffprobe cannot open is refused; so is one
// that needs a black picture or silence when its length is unknown, and one
// that differs when no file has a picture or a sound to join.
JoinPlan PlanJoin(const QList<JoinSource>& sources);

// What one command of a decoded join takes of it: its pictures, its sounds,
// and the chains of its own that run on each of them after the join.
struct JoinTake {
  bool Pictures = true;
  bool Sounds = true;
  QString PictureChain;
  QString SoundChain;
};
// The graph that joins the sources for a command taking this of them;
// nothing when it takes none of what they hold.
JoinedStreams JoinGraph(const QList<JoinSource>& sources, const JoinTake& take = {});

// The rows that read the listed files read each as an input of its own and
// join them through the graph: the concat list's format and "-safe" go from
// the options before each file, and a start moves after the files, where it
// starts the join; their "-vf" and "-af" chains go into the graph, which
// leaves out pictures or sounds the row drops, and the row maps the graph's
// outputs. An ffmpeg row fed by a graph refuses to copy a stream.
void DecodeJoinInTable(CommandTable& table, const QList<JoinSource>& sources);

// Why the files of a join cannot run; the window that asked says so.
enum class JoinFailure {
  None,
  Stopped,                     // the user stopped a probe: there is nothing to say
  FfprobeNotFound,             // nothing can tell whether the files join whole
  Unjoinable,                  // File cannot be joined whole
  ComplexFilterOnDecodedJoin,  // the table runs a complex filter of its own on a decoded join
  ListNotWritten,              // List: why the concat list could not be written
};

// The inputs of a joining run, or why there are none.
struct JoinInputs {
  QStringList Inputs;  // the concat list's path, or the listed files themselves
  JoinFailure Failure = JoinFailure::None;
  QString File;    // Unjoinable: the file
  QString Reason;  // Unjoinable: why ffprobe could not open it; "" when it could
  ConcatListWrite List;
  bool operator==(const JoinInputs&) const = default;
};

// The inputs of a joining run for the whole file list: the concat list's
// path, or the listed files themselves (and the table then joins them
// through a graph). A failure when the files cannot be joined whole, the
// list cannot be written, or they must be decoded and the table runs a
// complex filter of its own, whose inputs would be the files rather than
// their join.
JoinInputs InputsOfTheJoin();

}  // namespace Conversion
