#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// A FLAC file: "fLaC", its metadata blocks (the first, STREAMINFO, states
// the total of its samples exactly), then its frames, each with a header
// that numbers it and a checksum of all its bytes at its end. ffmpeg takes
// the stream's length from that total as a fact, so that a file a little
// short of it seems to hold it all: only the frames tell.
namespace Conversion::FlacBytes {

// The file's first bytes are FLAC's mark.
bool Recognised(QByteArrayView head);
// The file holds fewer samples than its header states: its last frame does
// not end where the file does (the checksum at the file's end is not the
// last frame's, or no frame header lies within the largest frame of its
// end) or ends short of the total. A tag of 128 bytes ("TAG") may follow the
// last frame. False where the total is not stated (0, or no whole
// STREAMINFO) or where the frames reach it; nothing where the file cannot be
// read.
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::FlacBytes
