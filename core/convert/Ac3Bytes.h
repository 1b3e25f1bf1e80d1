#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// A bare AC-3 or E-AC-3 stream (.ac3, .eac3): sync frames one after another,
// each sized by its header. ffmpeg only estimates such a stream's length
// from its bit rate, so only its frames tell where it was cut.
namespace Conversion::Ac3Bytes {

// The file's first bytes are an AC-3 or E-AC-3 frame's header.
bool Recognised(QByteArrayView head);
// Its frames, walked from the first, run past the file's end (FrameWalk).
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::Ac3Bytes
