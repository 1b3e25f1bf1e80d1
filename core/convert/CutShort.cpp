#include "core/convert/CutShort.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

namespace Conversion {

namespace {

constexpr qsizetype TransportPacket = 188;
// A Blu-ray's transport stream puts a 4-byte clock before each packet.
constexpr qsizetype TimedTransportPacket = 192;
constexpr char TransportSync = 0x47;
// An Ogg page: "OggS", version, flags, granule (8 bytes), serial, sequence,
// checksum (4 each), the count of its segments, then their sizes.
constexpr qsizetype OggHeader = 27;
constexpr qsizetype LargestOggPage = OggHeader + 255 + 255 * 255;
constexpr char OggStreamEnd = 0x04;
// A Windows Media file's header object, and the one within it that states
// the file's size (40 bytes in) and whether it was broadcast (88 bytes in),
// which leaves the size unset.
const QByteArray AsfHeader = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
const QByteArray AsfFileProperties = QByteArray::fromHex("a1dcab8c47a9cf118ee400c00c205365");
constexpr qsizetype AsfStatedSize = 40;
constexpr qsizetype AsfFlags = 88;
constexpr char AsfBroadcast = 0x01;
constexpr qsizetype AsfHeaderRead = 64 * 1024;

// The sync byte starts each of the first three packets of this size, the
// first at this place.
bool TransportPackets(const QByteArray& head, qsizetype first, qsizetype packet) {
  for (qsizetype at = first; at < first + 3 * packet; at += packet)
    if (at >= head.size() || head[at] != TransportSync) return false;
  return true;
}

// The size of the Ogg page at this place of the bytes; -1 where its header
// runs past them.
qsizetype OggPageSize(const QByteArray& bytes, qsizetype at) {
  if (at + OggHeader > bytes.size()) return -1;
  const int segments = uchar(bytes[at + OggHeader - 1]);
  if (at + OggHeader + segments > bytes.size()) return -1;
  qsizetype size = OggHeader + segments;
  for (int k = 0; k < segments; ++k) size += uchar(bytes[at + OggHeader + k]);
  return size;
}

// The file's last bytes end with a whole page that closes its stream.
bool OggClosed(const QByteArray& tail) {
  for (qsizetype at = tail.lastIndexOf("OggS"); at >= 0;
       at = at > 0 ? tail.lastIndexOf("OggS", at - 1) : -1)
    if (at + OggPageSize(tail, at) == tail.size()) return (tail[at + 5] & OggStreamEnd) != 0;
  return false;
}

// Eight bytes little-endian, as ASF writes its sizes.
quint64 LittleEndian64(const QByteArray& bytes, qsizetype at) {
  quint64 value = 0;
  for (int k = 7; k >= 0; --k) value = value << 8 | uchar(bytes[at + k]);
  return value;
}

// The size the header states, where it states one.
std::optional<quint64> AsfStatedFileSize(const QByteArray& head) {
  const qsizetype at = head.indexOf(AsfFileProperties);
  if (at < 0 || at + AsfFlags + 4 > head.size()) return std::nullopt;
  if (head[at + AsfFlags] & AsfBroadcast) return std::nullopt;
  return LittleEndian64(head, at + AsfStatedSize);
}

}  // namespace

std::optional<bool> EndsCutShort(const QString& file) {
  QFile opened(file);
  if (!opened.open(QIODevice::ReadOnly)) return std::nullopt;
  const qint64 size = opened.size();
  const QByteArray head = opened.read(3 * TimedTransportPacket + 4);
  if (TransportPackets(head, 0, TransportPacket)) return size % TransportPacket != 0;
  if (TransportPackets(head, 4, TimedTransportPacket)) return size % TimedTransportPacket != 0;
  if (head.startsWith(AsfHeader)) {
    const std::optional<quint64> stated = AsfStatedFileSize(head + opened.read(AsfHeaderRead));
    return stated && quint64(size) < *stated;
  }
  if (!head.startsWith("OggS")) return false;
  if (!opened.seek(std::max<qint64>(0, size - LargestOggPage))) return std::nullopt;
  const QByteArray tail = opened.readAll();
  if (qint64(tail.size()) != std::min<qint64>(size, LargestOggPage)) return std::nullopt;
  return !OggClosed(tail);
}

}  // namespace Conversion
