#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// A bare stream of sound frames (AC-3, DTS), each frame sized by its own
// header and the next following it at once, with nothing before the first.
namespace Conversion::FrameWalk {

// The size of the frame whose header starts these bytes, as the header
// states it; 0 where no header starts them.
using FrameSize = qint64 (*)(QByteArrayView header);

// The frames, walked from the file's start, run past its end, or its last
// bytes are too few for a header: its last frame is cut. False where the
// frames end with the file, where something else lies between them, and
// where it is no such file (two frames do not follow each other at its
// start); nothing where the file cannot be read. header: the bytes the
// longest header takes, which frameSize is given where the file holds them.
std::optional<bool> RunsPastTheEnd(FileBytes& bytes, qint64 header, FrameSize frameSize);

}  // namespace Conversion::FrameWalk
