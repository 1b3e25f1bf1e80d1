#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// A bare AAC stream in ADTS frames (.aac), each sized by its header. ffmpeg
// only estimates such a stream's length from its bit rate, and one cut
// inside its last frame ends its reading with an input error and no word
// of where, so only its frames tell that it was cut.
namespace Conversion::AdtsBytes {

// The file's first bytes are an ADTS frame's header.
bool Recognised(QByteArrayView head);
// Its frames, walked from the first, run past the file's end (FrameWalk).
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::AdtsBytes
