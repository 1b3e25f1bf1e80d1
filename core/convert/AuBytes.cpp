#include "core/convert/AuBytes.h"

#include <QtEndian>

namespace Conversion::AuBytes {

namespace {

// ".snd", where the data starts, its size, then the encoding, the sample
// rate and the channels, each a big-endian 32-bit number.
constexpr qint64 Header = 24;
constexpr quint32 NoSize = 0xffffffff;

}  // namespace

bool Recognised(QByteArrayView head) { return head.size() >= 4 && head.startsWith(".snd"); }

std::optional<bool> CutShort(FileBytes& bytes) {
  const std::optional<QByteArrayView> header = bytes.At(0, Header);
  if (!header) return std::nullopt;
  if (header->size() < Header) return true;
  const quint32 start = qFromBigEndian<quint32>(header->data() + 4);
  const quint32 stated = qFromBigEndian<quint32>(header->data() + 8);
  if (stated == NoSize) return false;
  return qint64(start) + qint64(stated) > bytes.Size();
}

}  // namespace Conversion::AuBytes
