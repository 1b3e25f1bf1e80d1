#include "core/convert/AiffBytes.h"

#include <QtEndian>

namespace Conversion::AiffBytes {

namespace {

// "FORM", the size of what follows, then "AIFF" or "AIFC".
constexpr qint64 FormHeader = 12;
// A chunk's name and the size of what follows it; a chunk of an odd size is
// padded to an even one.
constexpr qint64 ChunkHeader = 8;
// A size of all bits set is none stated, as 0 is.
constexpr quint32 NoSize = 0xffffffff;

}  // namespace

bool Recognised(QByteArrayView head) {
  return head.size() >= FormHeader && head.startsWith("FORM") &&
         (head.sliced(8, 4) == "AIFF" || head.sliced(8, 4) == "AIFC");
}

std::optional<bool> CutShort(FileBytes& bytes) {
  const qint64 size = bytes.Size();
  for (qint64 at = FormHeader; at < size;) {
    const std::optional<QByteArrayView> chunk = bytes.At(at, ChunkHeader);
    if (!chunk) return std::nullopt;
    if (chunk->size() < ChunkHeader) return true;
    const quint32 stated = qFromBigEndian<quint32>(chunk->data() + 4);
    const bool soundData = chunk->startsWith("SSND");
    if (soundData && (stated == 0 || stated == NoSize)) return false;
    const qint64 end = at + ChunkHeader + stated;
    if (end > size) return true;
    if (soundData) return false;
    at = end + (stated & 1);
  }
  return true;
}

}  // namespace Conversion::AiffBytes
