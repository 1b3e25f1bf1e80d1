#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// An MP3's or MP2's bytes: an ID3v2 tag perhaps, then MPEG audio frames,
// each sized by its header, then perhaps a tag at the end.
namespace Conversion::MpegAudioBytes {

// The file's first bytes are an ID3v2 tag's or an MPEG audio frame's sync.
bool Recognised(QByteArrayView head);
// The frames, walked from the first after the tag, run past the file's end:
// its last frame is cut. False where the frames end with it or before a
// tag, where something else lies between them, and where it is no such file
// (two frames do not follow each other at its start).
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::MpegAudioBytes
