#pragma once

#include <QString>
#include <optional>

#include "core/frame/MediaInfo.h"

// What ffprobe says a media file holds.
namespace FfmpegProbe {

// Asks ffprobe what the file holds. Shows ffprobe's "not found" message when
// it is missing; gives nothing when it is missing or cannot start, and only
// ffprobe's reason (ReadFailure) when it cannot read the file.
std::optional<MediaInfo> ProbeMedia(const QString& path);
// ffprobe's JSON of -show_streams -show_format. Every value is read from its
// own key of the format or of its stream: a tag, whatever it holds, is never
// taken for a stream or a value. Text that is no such JSON gives the empty record.
MediaInfo ParseProbeOutput(const QString& json);
// When ffprobe could not read the file, says so with its reason, the file
// named as given, and answers true; the caller then has nothing to show.
bool SaidUnreadable(const QString& path, const MediaInfo& info);

}  // namespace FfmpegProbe
