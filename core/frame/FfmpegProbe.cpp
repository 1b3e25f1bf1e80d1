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

// The value ffprobe gives under the key, as text; "" when it has none or
// does not know it ("N/A").
QString Text(const QJsonObject& object, const char* key) {
  const QString value = object.value(QLatin1String(key)).toVariant().toString();
  return value == QLatin1String("N/A") ? QString() : value;
}

// A tag of the container, its name in any letter case, without the blanks
// around it that tagging programs leave.
QString Tag(const QJsonObject& format, const QString& name) {
  const QJsonObject tags = format.value(QLatin1String("tags")).toObject();
  for (auto tag = tags.begin(); tag != tags.end(); ++tag)
    if (tag.key().compare(name, Qt::CaseInsensitive) == 0) return tag.value().toString().trimmed();
  return {};
}

// ffprobe's "[0][0][0][0]" is a stream without a four-character tag.
QString CodecTag(const QJsonObject& stream) {
  const QString tag = Text(stream, "codec_tag_string");
  return tag.contains(QLatin1String("[0]")) ? QString() : tag;
}

// The bit rate as ffprobe's header says it: "1411 kb/s".
QString HeaderBitrate(const QJsonObject& format) {
  bool ok = false;
  const qlonglong bitsPerSecond = Text(format, "bit_rate").toLongLong(&ok);
  return ok && bitsPerSecond > 0 ? QString::number(bitsPerSecond / 1000) + " kb/s" : QString();
}

// The container's duration: a stream may end long before the file does (a
// still picture over a song). Else the first stream's that has one.
QString Duration(const QJsonObject& format, const QJsonArray& streams) {
  QString duration = Text(format, "duration");
  for (qsizetype i = 0; duration.isEmpty() && i < streams.size(); ++i)
    duration = Text(streams[i].toObject(), "duration");
  return duration;
}

void ReadAudio(const QJsonObject& stream, MediaInfo& info) {
  info.HasAudio = true;
  info.AudioChannels = Text(stream, "channels");
  info.AudioBitrate = Text(stream, "bit_rate");
  info.AudioCodec = Text(stream, "codec_name");
  info.AudioSampleRate = Text(stream, "sample_rate");
  info.AudioCodecTag = CodecTag(stream);
}

// Whether the stream is shown turned a quarter: its display matrix (the side
// data's rotation) says 90 or 270 degrees, either way round. A "rotate" tag
// is a tag like any other, which ffmpeg turns no picture by.
bool TurnedOnItsSide(const QJsonObject& stream) {
  for (const QJsonValue& data : stream.value(QLatin1String("side_data_list")).toArray()) {
    bool ok = false;
    const double degrees = Text(data.toObject(), "rotation").toDouble(&ok);
    if (ok) return std::lround(std::fabs(degrees)) % 180 == 90;
  }
  return false;
}

// "320x240" as "240x320", "4:3" as "3:4".
QString Swapped(const QString& pair, QChar separator) {
  const QStringList sides = pair.split(separator);
  return sides.size() == 2 ? sides[1] + separator + sides[0] : pair;
}

void ReadVideo(const QJsonObject& stream, MediaInfo& info) {
  info.HasVideo = true;
  info.VideoCodec = Text(stream, "codec_name");
  info.VideoSize = Text(stream, "width");
  const QString height = Text(stream, "height");
  if (!height.isEmpty()) info.VideoSize += "x" + height;
  info.VideoBitrate = Text(stream, "bit_rate");
  info.VideoFrameRate = Text(stream, "r_frame_rate");
  info.VideoPixelFormat = Text(stream, "pix_fmt");
  info.AspectRatio = Text(stream, "display_aspect_ratio");
  info.VideoCodecTag = CodecTag(stream);
  // Players and ffmpeg turn such a picture upright before anything else.
  if (TurnedOnItsSide(stream)) {
    info.VideoSize = Swapped(info.VideoSize, 'x');
    info.AspectRatio = Swapped(info.AspectRatio, ':');
  }
}

// Each kind takes its first stream, in ffprobe's order.
void ReadStreams(const QJsonArray& streams, MediaInfo& info) {
  for (const QJsonValue& value : streams) {
    const QJsonObject stream = value.toObject();
    const QString type = Text(stream, "codec_type");
    if (type == QLatin1String("audio") && !info.HasAudio) {
      ReadAudio(stream, info);
    } else if (type == QLatin1String("video") && !info.HasVideo) {
      ReadVideo(stream, info);
    } else if (type == QLatin1String("subtitle") && !info.HasSubtitle) {
      info.HasSubtitle = true;
      info.SubtitleCodec = Text(stream, "codec_name");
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

}  // namespace

// The quiet run writes nothing but its JSON: no tag the header or a message
// quotes can pass for a value. Only a file it cannot read is asked again,
// for ffprobe's reason.
std::optional<MediaInfo> ProbeMedia(const QString& path) {
  if (!FfmpegTools::FfprobeExists()) return std::nullopt;
  const auto probe = [&path](const QStringList& arguments) {
    return ToolRunner::RunCaptured(
        {.pipeline = {{FfmpegTools::State().FfprobePath, arguments + FileArguments::ProbeInput(path)}},
         .maxKeep = -1});
  };
  const ToolRunner::RunOutcome run =
      probe({"-v", "quiet", "-of", "json", "-show_streams", "-show_format"});
  if (run.result != ToolRunner::RunResult::Ran) return std::nullopt;
  if (run.exitCode == 0) return ParseProbeOutput(run.output);
  const ToolRunner::RunOutcome reason = probe({"-v", "error"});
  if (reason.result != ToolRunner::RunResult::Ran) return std::nullopt;
  MediaInfo unread;
  unread.ReadFailure = ProbeFailure(reason.output, path);
  return unread;
}

MediaInfo ParseProbeOutput(const QString& json) {
  MediaInfo info;
  const QJsonObject probe = QJsonDocument::fromJson(json.toUtf8()).object();
  const QJsonObject format = probe.value(QLatin1String("format")).toObject();
  const QJsonArray streams = probe.value(QLatin1String("streams")).toArray();
  info.Container = Text(format, "format_name").section(',', 0, 0);
  info.Duration = Duration(format, streams);
  info.Bitrate = HeaderBitrate(format);
  info.Title = Tag(format, QStringLiteral("title"));
  info.Artist = Tag(format, QStringLiteral("artist"));
  info.Album = Tag(format, QStringLiteral("album"));
  info.Genre = Tag(format, QStringLiteral("genre"));
  info.Track = Tag(format, QStringLiteral("track"));
  ReadStreams(streams, info);
  return info;
}

bool SaidUnreadable(const QString& path, const MediaInfo& info) {
  if (info.ReadFailure.isEmpty()) return false;
  Lang::MsgCannotReadFile(path, info.ReadFailure);
  return true;
}

}  // namespace FfmpegProbe
