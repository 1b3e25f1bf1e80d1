#pragma once

#include "core/app/Lifecycle.h"

// The words for what the program's start and exit could not do: a
// config.qcf not read or not written, a manifest not written, the tools
// that are missing.
namespace Lifecycle {

// Says why config.qcf was not read or written; nothing when it was.
void ShowConfigFailure(const ConfigResult& result);
// Names the manifest when it was not written; nothing when it was.
void ShowManifestFailure(bool written);
// Names each of ffmpeg, ffplay and ffprobe that is missing, in that order.
void ShowMissingTools(const MissingTools& missing);

}  // namespace Lifecycle
