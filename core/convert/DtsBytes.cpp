#include "core/convert/DtsBytes.h"

#include <QByteArray>
#include <QtEndian>

#include "core/convert/FrameWalk.h"

namespace Conversion::DtsBytes {

namespace {

// The longest header read: a substream's, whose size ends 75 bits in.
constexpr qint64 Header = 12;
constexpr quint32 CoreSync = 0x7ffe8001;
constexpr quint32 SwappedCoreSync = 0xfe7f0180;
constexpr quint32 PackedCoreSync = 0x1fffe800;
constexpr quint32 SwappedPackedCoreSync = 0xff1f00e8;
constexpr quint32 SubstreamSync = 0x64582025;
// A core frame holds at least this many bytes.
constexpr qint64 LeastCoreFrame = 96;

// A core frame: after the sync, its type (1 bit), the samples short of a
// whole block (5), whether it has a checksum (1), its blocks (7) and its
// size less one (14).
qint64 CoreFrameSize(QByteArrayView header) {
  const quint64 bits = qFromBigEndian<quint64>(header.data());
  const qint64 size = qint64(bits >> 4 & 0x3fff) + 1;
  return size < LeastCoreFrame ? 0 : size;
}

// A substream: after the sync, 8 bits of the user's, its index (2) and
// whether its sizes are long (1); then its header's size less one and its
// own size less one, in 8 and 16 bits, or 12 and 20.
qint64 SubstreamSize(QByteArrayView header) {
  const quint64 bits = qFromBigEndian<quint64>(header.data() + 4);
  const bool longSizes = bits >> 53 & 1;
  return qint64(longSizes ? bits >> 21 & 0xfffff : bits >> 29 & 0xffff) + 1;
}

qint64 FrameSize(QByteArrayView header) {
  if (header.size() < Header) return 0;
  const quint32 sync = qFromBigEndian<quint32>(header.data());
  if (sync == CoreSync) return CoreFrameSize(header);
  if (sync == SubstreamSync) return SubstreamSize(header);
  if (sync != SwappedCoreSync) return 0;
  // 16-bit words written little-endian: each pair of bytes swapped.
  QByteArray swapped(header.data(), Header);
  for (qint64 k = 0; k + 1 < Header; k += 2) std::swap(swapped[k], swapped[k + 1]);
  return CoreFrameSize(swapped);
}

}  // namespace

bool Recognised(QByteArrayView head) {
  if (head.size() < 4) return false;
  const quint32 sync = qFromBigEndian<quint32>(head.data());
  return sync == CoreSync || sync == SwappedCoreSync || sync == PackedCoreSync ||
         sync == SwappedPackedCoreSync || sync == SubstreamSync;
}

std::optional<bool> CutShort(FileBytes& bytes) {
  const std::optional<QByteArrayView> head = bytes.At(0, 4);
  if (!head) return std::nullopt;
  if (head->size() < 4) return false;
  const quint32 sync = qFromBigEndian<quint32>(head->data());
  if (sync == PackedCoreSync || sync == SwappedPackedCoreSync) return std::nullopt;
  return FrameWalk::RunsPastTheEnd(bytes, Header, FrameSize);
}

}  // namespace Conversion::DtsBytes
