#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "core/convert/FileBytes.h"

// A WavPack file (.wv): blocks one after another, each sized by its header,
// which also states where in the sound the block starts, how many samples
// it holds and, in the first, how many the whole file holds. Copied, its
// packets may each last a second or more, so that only the bytes tell a
// file cut at a block's end from a whole one.
namespace Conversion::WavPackBytes {

// The file's first bytes are a WavPack block's header.
bool Recognised(QByteArrayView head);
// A block runs past the file's end, or the blocks hold fewer samples than
// the first states the file holds: its sound is cut. False where the blocks
// end with the file, or before something else (a tag), holding every sample
// stated or where no count is stated; nothing where the file cannot be read.
std::optional<bool> CutShort(FileBytes& bytes);

// What the blocks count of the file's sound, every one of them walked.
struct Count {
  // The samples the file holds: as many as the first block states, or where
  // it states none, from the first block's start to the last one's end.
  qint64 Samples = 0;
  // The samples the blocks hold, each place in the sound counted once: fewer
  // where a block is gone from the middle, the places after it jumping on.
  qint64 Held = 0;
  // The most samples one block holds.
  qint64 LongestBlock = 0;
  bool operator==(const Count&) const = default;
};
// Nothing where the file holds no block, is cut (CutShort) or cannot be read.
std::optional<Count> Counted(FileBytes& bytes);
// The same of the file at this path; nothing for a file of another kind.
std::optional<Count> Counted(const QString& file);

}  // namespace Conversion::WavPackBytes
