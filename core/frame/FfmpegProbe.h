#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/frame/MediaInfo.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"

// What ffprobe says a media file holds.
namespace FfmpegProbe {

// One stream as ffprobe reports it: its values as ffprobe writes them, ""
// where it tells none or does not know one ("N/A").
struct ProbedStream {
  int Index = 0;
  QString Type;  // "audio", "video", "subtitle", ...
  QString Codec;
  QString CodecTag;  // "" for a stream without a four-character tag
  QString Bitrate;
  QString Duration;
  QString SampleRate;
  QString Channels;
  QString ChannelLayout;
  QString Width;
  QString Height;
  QString PixelFormat;
  QString FrameRate;      // "25/1"
  QString SampleAspect;   // "1:1"
  QString DisplayAspect;  // "4:3", as stored
  QString TimeBase;       // "1/12800"
  int Turn = 0;           // degrees clockwise that stand the picture upright: 0, 90, 180 or 270
  bool Picture = false;   // a still (cover art) beside the content
  // What the header counts: the stream's frames (pictures, packets or
  // samples), and its length in ticks of its time base, as the demuxer
  // reckons it; nothing where it counts none.
  std::optional<qint64> FrameCount;
  std::optional<qint64> DurationTicks;
  // Stood upright, the picture lies on its side: its width and height trade places.
  bool OnItsSide() const { return Turn % 180 == 90; }
  bool operator==(const ProbedStream&) const = default;
};

// The file as ffprobe reports it: its container, the tags the program shows
// (whatever their letter case, without the blanks around them that tagging
// programs leave) and its streams in ffprobe's order.
struct ProbedFile {
  QString FormatName;  // "mov,mp4,m4a,3gp,3g2,mj2"
  QString Duration;
  QString Bitrate;    // bits per second
  QString StartTime;  // seconds of its clock at its first moment
  QString Title;
  QString Artist;
  QString Album;
  QString Genre;
  QString Track;
  QList<ProbedStream> Streams;
  // The container's duration in seconds; nothing where it states none.
  std::optional<double> Seconds() const;
  bool operator==(const ProbedFile&) const = default;
};

// Runs ffprobe on the file, asked for the entries of ProbedFile alone, so
// that what it writes grows with them and not with the tags and the side
// data the program never reads. Nothing when ffprobe could not run or could
// not read the file, answered with no report, or was stopped (then
// *stopped, when given, is true).
std::optional<ProbedFile> ProbeFile(const QString& path, bool* stopped = nullptr);
// The same probe for a caller that runs its tools itself (a conversion,
// whose runner shows each wait and stops it), and its reading: nothing when
// ffprobe did not run to its end with code 0, or answered with no report.
CommandLine::Command ProbeCommand(const QString& ffprobe, const QString& path);
std::optional<ProbedFile> ProbeRead(const ToolRunner::RunOutcome& run);
// ffprobe's JSON, as ProbeFile asks for it or with every entry. Every value
// is read from its own key of the format or of its stream: a tag, whatever
// it holds, is never taken for a stream or a value. Text that is no such
// JSON gives the empty record.
ProbedFile ParseProbe(const QString& json);

// Asks ffprobe what the file holds. Gives nothing when it was stopped or
// another tool had the runner, and only a reason (ReadFailure) when it cannot
// read the file: ffprobe's own, or what went wrong when it could not start
// (a missing ffprobe among them: a window checks FfprobeExists first, to say
// so in its own words), failed without a word or answered with no report.
std::optional<MediaInfo> ProbeMedia(const QString& path);
// What a probe tells of the file: the first stream of each kind.
MediaInfo Summary(const ProbedFile& file);
// Summary of ParseProbe.
MediaInfo ParseProbeOutput(const QString& json);

}  // namespace FfmpegProbe
