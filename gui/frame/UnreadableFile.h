#pragma once

#include <QString>

#include "core/frame/MediaInfo.h"

// The window side of a probe: the words that tell a file ffprobe could not
// read.
namespace FfmpegProbe {

// When ffprobe could not read the file, says so with its reason, the file
// named as given, and answers true; the caller then has nothing to show.
bool SaidUnreadable(const QString& path, const MediaInfo& info);

}  // namespace FfmpegProbe
