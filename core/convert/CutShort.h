#pragma once

#include <QString>
#include <optional>

class QIODevice;

namespace Conversion {

// A transport stream, an Ogg file, an MP3 (or MP2) or a bare AC-3, E-AC-3,
// DTS or AAC (ADTS) stream stops inside one of its packets, pages or frames, or the
// Ogg's last page does not close its stream; or a Windows Media file is
// smaller than its header states, an AIFF or AU than the size of its sound
// data, a FLAC or WavPack holds fewer samples than its header counts: a
// download or a recording that stopped. ffmpeg reads such a file to where it stops without
// a word, and states no length for it to fall short of, or one it takes
// within a reading's allowance, so only the file's own end tells. False for
// any other file; nothing where the file cannot be read, or changes size
// while it is.
std::optional<bool> EndsCutShort(const QString& file);
// The same of a file open for reading.
std::optional<bool> EndsCutShort(QIODevice& opened);

}  // namespace Conversion
