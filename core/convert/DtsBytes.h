#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// A bare DTS stream (.dts): core frames, and the extension substreams of
// DTS-HD beside or instead of them, one after another, each sized by its
// header. ffmpeg only estimates such a stream's length from its bit rate,
// so only its frames tell where it was cut.
namespace Conversion::DtsBytes {

// The file's first bytes are a DTS sync word: of a core frame in 16-bit
// words (either byte order) or packed in 14 bits of each, or of a substream.
bool Recognised(QByteArrayView head);
// Its frames, walked from the first, run past the file's end (FrameWalk);
// nothing where its words are packed in 14 bits, which this walk does not
// unpack.
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::DtsBytes
