#include "core/frame/FfmpegProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>

#include "core/frame/FfmpegTools.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/FileArguments.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"

namespace FfmpegProbe {

namespace {

const QString LineEnd = QStringLiteral("\n");

// Every entry ProbedFile holds, and no other: a file's other tags may run to
// megabytes (lyrics, a cover sent as text), which ffprobe then never writes.
const QString Entries = QStringLiteral(
    "format=format_name,duration,bit_rate,start_time:"
    "format_tags=title,artist,album,genre,track:"
    "stream=index,codec_type,codec_name,codec_tag_string,bit_rate,duration,sample_rate,channels,"
    "channel_layout,width,height,pix_fmt,r_frame_rate,sample_aspect_ratio,display_aspect_ratio,"
    "time_base,nb_frames,duration_ts:stream_disposition=attached_pic:stream_side_data=rotation");

// The value ffprobe gives under the key, as text; "" when it has none or
// does not know it ("N/A").
QString Text(const QJsonObject& object, const char* key) {
  const QString value = object.value(QLatin1String(key)).toVariant().toString();
  return value == QLatin1String("N/A") ? QString() : value;
}

// A tag of the container, its name in any letter case.
QString Tag(const QJsonObject& tags, const QString& name) {
  for (auto tag = tags.begin(); tag != tags.end(); ++tag)
    if (tag.key().compare(name, Qt::CaseInsensitive) == 0) return tag.value().toString().trimmed();
  return {};
}

// A count ffprobe gives as text or as a number; nothing where it gives none.
std::optional<qint64> Count(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isDouble()) return qint64(value.toDouble());
  bool number = false;
  const qint64 count = value.toString().toLongLong(&number);
  return number ? std::optional<qint64>(count) : std::nullopt;
}

// ffprobe's "[0][0][0][0]" is a stream without a four-character tag.
QString CodecTag(const QJsonObject& stream) {
  const QString tag = Text(stream, "codec_tag_string");
  return tag.contains(QLatin1String("[0]")) ? QString() : tag;
}

// How far clockwise ffmpeg turns a picture it reads to stand it upright: the
// display matrix (the side data's rotation) tells how far the picture is
// turned counterclockwise. A "rotate" tag is a tag like any other, which
// ffmpeg turns nothing by. An angle between quarters goes to the nearest one.
int Turn(const QJsonObject& stream) {
  double clockwise = 0;
  for (const QJsonValue& data : stream.value(QLatin1String("side_data_list")).toArray()) {
    const QJsonValue rotation = data.toObject().value(QLatin1String("rotation"));
    if (rotation.isDouble()) {
      clockwise = -rotation.toDouble();
      break;
    }
  }
  const long quarters = std::lround(clockwise / 90) % 4;
  return int(quarters < 0 ? quarters + 4 : quarters) * 90;
}

ProbedStream ReadStream(const QJsonObject& object) {
  ProbedStream stream;
  stream.Index = object.value(QLatin1String("index")).toInt();
  stream.Type = Text(object, "codec_type");
  stream.Codec = Text(object, "codec_name");
  stream.CodecTag = CodecTag(object);
  stream.Bitrate = Text(object, "bit_rate");
  stream.Duration = Text(object, "duration");
  stream.SampleRate = Text(object, "sample_rate");
  stream.Channels = Text(object, "channels");
  stream.ChannelLayout = Text(object, "channel_layout");
  stream.Width = Text(object, "width");
  stream.Height = Text(object, "height");
  stream.PixelFormat = Text(object, "pix_fmt");
  stream.FrameRate = Text(object, "r_frame_rate");
  stream.SampleAspect = Text(object, "sample_aspect_ratio");
  stream.DisplayAspect = Text(object, "display_aspect_ratio");
  stream.TimeBase = Text(object, "time_base");
  stream.Turn = Turn(object);
  stream.FrameCount = Count(object, "nb_frames");
  stream.DurationTicks = Count(object, "duration_ts");
  stream.Picture =
      object.value(QLatin1String("disposition")).toObject().value("attached_pic").toInt() == 1;
  return stream;
}

// The bit rate as ffprobe's header says it: "1411 kb/s".
QString HeaderBitrate(const ProbedFile& file) {
  bool ok = false;
  const qlonglong bitsPerSecond = file.Bitrate.toLongLong(&ok);
  return ok && bitsPerSecond > 0 ? QString::number(bitsPerSecond / 1000) + " kb/s" : QString();
}

// The container's duration: a stream may end long before the file does (a
// still picture over a song). Else the first stream's that has one.
QString Duration(const ProbedFile& file) {
  QString duration = file.Duration;
  for (qsizetype i = 0; duration.isEmpty() && i < file.Streams.size(); ++i)
    duration = file.Streams[i].Duration;
  return duration;
}

void ReadAudio(const ProbedStream& stream, MediaInfo& info) {
  info.HasAudio = true;
  info.AudioChannels = stream.Channels;
  info.AudioBitrate = stream.Bitrate;
  info.AudioCodec = stream.Codec;
  info.AudioSampleRate = stream.SampleRate;
  info.AudioCodecTag = stream.CodecTag;
}

// "320x240" as "240x320", "4:3" as "3:4".
QString Swapped(const QString& pair, QChar separator) {
  const QStringList sides = pair.split(separator);
  return sides.size() == 2 ? sides[1] + separator + sides[0] : pair;
}

void ReadVideo(const ProbedStream& stream, MediaInfo& info) {
  info.HasVideo = true;
  info.VideoCodec = stream.Codec;
  info.VideoSize = stream.Width;
  if (!stream.Height.isEmpty()) info.VideoSize += "x" + stream.Height;
  info.VideoBitrate = stream.Bitrate;
  info.VideoFrameRate = stream.FrameRate;
  info.VideoPixelFormat = stream.PixelFormat;
  info.AspectRatio = stream.DisplayAspect;
  info.VideoCodecTag = stream.CodecTag;
  // Players and ffmpeg turn such a picture upright before anything else.
  if (stream.OnItsSide()) {
    info.VideoSize = Swapped(info.VideoSize, 'x');
    info.AspectRatio = Swapped(info.AspectRatio, ':');
  }
}

// Each kind takes its first stream, in ffprobe's order.
void ReadStreams(const QList<ProbedStream>& streams, MediaInfo& info) {
  for (const ProbedStream& stream : streams) {
    if (stream.Type == QLatin1String("audio") && !info.HasAudio) {
      ReadAudio(stream, info);
    } else if (stream.Type == QLatin1String("video") && !info.HasVideo) {
      ReadVideo(stream, info);
    } else if (stream.Type == QLatin1String("subtitle") && !info.HasSubtitle) {
      info.HasSubtitle = true;
      info.SubtitleCodec = stream.Codec;
    }
  }
}

// ffprobe's last line, "<file>: Invalid data found when processing input",
// without the file name it starts with.
QString ProbeFailure(const QString& output, const QString& file) {
  const QStringList lines = output.split(LineEnd, Qt::SkipEmptyParts);
  const QString last = lines.isEmpty() ? QString() : lines.last().trimmed();
  const QString named = file + QStringLiteral(": ");
  return last.startsWith(named) ? last.sliced(named.size()) : last;
}

// The quiet run writes nothing but its JSON: no tag the header or a message
// quotes can pass for a value.
const QStringList QuietJson = {"-v", "quiet", "-of", "json", "-show_entries", Entries};

ToolRunner::RunOutcome RunProbe(const QString& path, const QStringList& arguments) {
  return ToolRunner::RunCaptured({.pipeline = {{FfmpegTools::State().FfprobePath,
                                                arguments + FileArguments::ProbeInput(path)}},
                                  .maxKeep = -1});
}

}  // namespace

std::optional<double> ProbedFile::Seconds() const {
  bool number = false;
  const double seconds = Duration.toDouble(&number);
  return number ? std::optional<double>(seconds) : std::nullopt;
}

std::optional<ProbedFile> ProbeFile(const QString& path, bool* stopped) {
  const ToolRunner::RunOutcome run = RunProbe(path, QuietJson);
  if (stopped) *stopped = run.stopped;
  return ProbeRead(run);
}

CommandLine::Command ProbeCommand(const QString& ffprobe, const QString& path) {
  return {ffprobe, QuietJson + FileArguments::ProbeInput(path)};
}

// Every report names the file's container: an answer that names none was no report.
std::optional<ProbedFile> ProbeRead(const ToolRunner::RunOutcome& run) {
  if (run.result != ToolRunner::RunResult::Ran || run.exitCode != 0 || run.stopped)
    return std::nullopt;
  ProbedFile file = ParseProbe(run.output);
  if (file.FormatName.isEmpty()) return std::nullopt;
  return file;
}

ProbedFile ParseProbe(const QString& json) {
  ProbedFile file;
  const QJsonObject probe = QJsonDocument::fromJson(json.toUtf8()).object();
  const QJsonObject format = probe.value(QLatin1String("format")).toObject();
  file.FormatName = Text(format, "format_name");
  file.Duration = Text(format, "duration");
  file.Bitrate = Text(format, "bit_rate");
  file.StartTime = Text(format, "start_time");
  const QJsonObject tags = format.value(QLatin1String("tags")).toObject();
  file.Title = Tag(tags, QStringLiteral("title"));
  file.Artist = Tag(tags, QStringLiteral("artist"));
  file.Album = Tag(tags, QStringLiteral("album"));
  file.Genre = Tag(tags, QStringLiteral("genre"));
  file.Track = Tag(tags, QStringLiteral("track"));
  for (const QJsonValue& stream : probe.value(QLatin1String("streams")).toArray())
    file.Streams << ReadStream(stream.toObject());
  return file;
}

// Only a file the quiet run could not read is asked again, for ffprobe's reason.
std::optional<MediaInfo> ProbeMedia(const QString& path) {
  const ToolRunner::RunOutcome run = RunProbe(path, QuietJson);
  // A stopped probe said nothing of the file.
  if (run.result == ToolRunner::RunResult::Busy || run.stopped) return std::nullopt;
  MediaInfo unread;
  if (run.result == ToolRunner::RunResult::NotStarted) {
    unread.ReadFailure = Lang::TxtToolFailure(FfmpegTools::State().FfprobePath, run);
    return unread;
  }
  // Asked again, it would print without end again.
  if (run.tooLong) {
    unread.ReadFailure = Lang::TxtProbeAnswerTooLong(ToolRunner::MostAnswer);
    return unread;
  }
  if (run.exitCode == 0) {
    MediaInfo info = Summary(ParseProbe(run.output));
    // Every report names the file's container: one that names none was no report.
    if (info.Container.isEmpty()) info.ReadFailure = Lang::TxtProbeAnswerUnreadable();
    return info;
  }
  const ToolRunner::RunOutcome reason = RunProbe(path, {"-v", "error"});
  if (reason.result != ToolRunner::RunResult::Ran || reason.stopped) return std::nullopt;
  unread.ReadFailure = ProbeFailure(reason.output, path);
  if (unread.ReadFailure.isEmpty()) unread.ReadFailure = Lang::TxtProbeFailedSilently(run.exitCode);
  return unread;
}

MediaInfo Summary(const ProbedFile& file) {
  MediaInfo info;
  info.Container = file.FormatName.section(',', 0, 0);
  info.Duration = Duration(file);
  info.Bitrate = HeaderBitrate(file);
  info.Title = file.Title;
  info.Artist = file.Artist;
  info.Album = file.Album;
  info.Genre = file.Genre;
  info.Track = file.Track;
  ReadStreams(file.Streams, info);
  return info;
}

MediaInfo ParseProbeOutput(const QString& json) { return Summary(ParseProbe(json)); }

}  // namespace FfmpegProbe
