#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// An AIFF or AIFF-C file: a FORM chunk whose chunks, each sized in its
// header, hold the sound's description and then its sound data (SSND).
// The data's chunk states its size exactly, and ffmpeg takes the sound's
// length from it as a fact, so that a file a little short of it seems to
// hold it all: only the bytes tell.
namespace Conversion::AiffBytes {

// The file's first bytes are a FORM chunk of AIFF or AIFF-C.
bool Recognised(QByteArrayView head);
// The sound data's chunk, or one before it, runs past the file's end, or
// the file ends before any holds sound data: its sound is cut. False where the data ends within the
// file, and where its size is not stated (a file written through a pipe gives it as 0); nothing
// where the file cannot be read.
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::AiffBytes
