#include "core/convert/OggBytes.h"

#include <algorithm>

namespace Conversion::OggBytes {

namespace {

// A page: "OggS", version, flags, granule (8 bytes), serial, sequence,
// checksum (4 each), the count of its segments, then their sizes.
constexpr qsizetype Header = 27;
constexpr qsizetype Flags = 5;
constexpr qsizetype LargestPage = Header + 255 + 255 * 255;
constexpr char StreamEnd = 0x04;
constexpr char Capture[] = "OggS";

// The size of the page at this place of the bytes; -1 where its header runs
// past them.
qsizetype PageSize(QByteArrayView bytes, qsizetype at) {
  if (at + Header > bytes.size()) return -1;
  const int segments = uchar(bytes[at + Header - 1]);
  if (at + Header + segments > bytes.size()) return -1;
  qsizetype size = Header + segments;
  for (int k = 0; k < segments; ++k) size += uchar(bytes[at + Header + k]);
  return size;
}

// The file's last bytes end with a whole page that closes its stream.
bool Closed(QByteArrayView tail) {
  for (qsizetype at = tail.lastIndexOf(Capture); at >= 0;
       at = at > 0 ? tail.lastIndexOf(Capture, at - 1) : -1)
    if (at + PageSize(tail, at) == tail.size()) return (tail[at + Flags] & StreamEnd) != 0;
  return false;
}

}  // namespace

bool Recognised(QByteArrayView head) { return head.startsWith(Capture); }

std::optional<bool> CutShort(FileBytes& bytes) {
  const qint64 from = std::max<qint64>(0, bytes.Size() - LargestPage);
  const std::optional<QByteArrayView> tail = bytes.At(from, LargestPage);
  if (!tail) return std::nullopt;
  return !Closed(*tail);
}

}  // namespace Conversion::OggBytes
