#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// A Sun AU file (.au, .snd): a header that states where the sound data
// starts and its size in bytes, then the data. ffmpeg takes the sound's
// length from that size as a fact, so that a file a little short of it
// seems to hold it all: only the bytes tell.
namespace Conversion::AuBytes {

// The file's first bytes are an AU header.
bool Recognised(QByteArrayView head);
// The file ends before the sound data its header states does, or inside
// the header: its sound is cut. False where the data ends within the file,
// and where its size is not stated (a file written through a pipe gives it
// as all bits set); nothing where the file cannot be read.
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::AuBytes
