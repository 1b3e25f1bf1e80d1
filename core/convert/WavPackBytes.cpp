#include "core/convert/WavPackBytes.h"

#include <QtEndian>
#include <algorithm>

namespace Conversion::WavPackBytes {

namespace {

// "wvpk", the size of what follows these 8 bytes, the version (2 bytes),
// the high bytes of the block's place and of the file's samples, the low
// 32 bits of the file's samples, of the block's place and the block's
// samples, then its flags and checksum: 32 bytes, all little-endian.
constexpr qint64 Header = 32;
constexpr QByteArrayView Mark = "wvpk";
// A file's samples of all bits set are none stated.
constexpr quint32 NoCount = 0xffffffff;

qint64 Forty(uchar high, const char* low) {
  return (qint64(high) << 32) | qFromLittleEndian<quint32>(low);
}

// The samples the file holds as its first block states them; nothing where
// it states none.
std::optional<qint64> Stated(QByteArrayView header) {
  if (qFromLittleEndian<quint32>(header.data() + 12) == NoCount) return std::nullopt;
  return Forty(uchar(header[11]), header.data() + 12);
}

}  // namespace

bool Recognised(QByteArrayView head) { return head.startsWith(Mark); }

std::optional<bool> CutShort(FileBytes& bytes) {
  const qint64 size = bytes.Size();
  std::optional<qint64> total;
  qint64 reached = 0;
  for (qint64 at = 0; at < size;) {
    const std::optional<QByteArrayView> header = bytes.At(at, Header);
    if (!header) return std::nullopt;
    // A mark cut short is a block cut short; anything else ends the blocks.
    if (!Mark.startsWith(header->first(std::min<qsizetype>(Mark.size(), header->size()))))
      break;
    if (header->size() < Header) return true;
    const qint64 block = 8 + qint64(qFromLittleEndian<quint32>(header->data() + 4));
    if (block < Header) break;
    if (at == 0) total = Stated(*header);
    const qint64 place = Forty(uchar((*header)[10]), header->data() + 16);
    reached = std::max(reached, place + qint64(qFromLittleEndian<quint32>(header->data() + 20)));
    if (block > size - at) return true;
    at += block;
  }
  return total && reached < *total;
}

}  // namespace Conversion::WavPackBytes
