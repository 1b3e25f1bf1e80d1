#include "core/convert/AsfBytes.h"

#include <QByteArray>
#include <QtEndian>

namespace Conversion::AsfBytes {

namespace {

// The header object, and the one within it that states the file's size (40
// bytes in) and whether it was broadcast (88 bytes in), which leaves the
// size unset.
const QByteArray Header = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
const QByteArray FileProperties = QByteArray::fromHex("a1dcab8c47a9cf118ee400c00c205365");
constexpr qsizetype StatedSize = 40;
constexpr qsizetype Flags = 88;
constexpr char Broadcast = 0x01;
// How far into the file the file properties are looked for.
constexpr qsizetype HeaderRead = 64 * 1024;

// The size the header states, where it states one.
std::optional<quint64> StatedFileSize(QByteArrayView head) {
  const qsizetype at = head.indexOf(FileProperties);
  if (at < 0 || at + Flags + 4 > head.size()) return std::nullopt;
  if (head[at + Flags] & Broadcast) return std::nullopt;
  return qFromLittleEndian<quint64>(head.data() + at + StatedSize);
}

}  // namespace

bool Recognised(QByteArrayView head) { return head.startsWith(Header); }

std::optional<bool> CutShort(FileBytes& bytes) {
  const std::optional<QByteArrayView> head = bytes.At(0, HeaderRead);
  if (!head) return std::nullopt;
  const std::optional<quint64> stated = StatedFileSize(*head);
  return stated && quint64(bytes.Size()) < *stated;
}

}  // namespace Conversion::AsfBytes
