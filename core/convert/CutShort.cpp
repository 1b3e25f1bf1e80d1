#include "core/convert/CutShort.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstring>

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

// The size of the MPEG audio frame (MP3 or MP2) whose header starts here,
// as its bit rate, sample rate and padding make it; 0 where no header of
// those layers starts here (a free bit rate, another layer, or no frame).
qsizetype MpegAudioFrameSize(const uchar* at) {
  static constexpr int Rates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  static constexpr int Layer2[15] = {0,   32,  48,  56,  64,  80,  96, 112,
                                     128, 160, 192, 224, 256, 320, 384};
  static constexpr int Layer3[15] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
  static constexpr int Lower[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  if (at[0] != 0xff || (at[1] & 0xe0) != 0xe0) return 0;
  const int version = (at[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int layer = (at[1] >> 1) & 3;    // 1: III, 2: II
  const int bitRate = at[2] >> 4;
  const int rateIndex = (at[2] >> 2) & 3;
  if ((layer != 1 && layer != 2) || bitRate == 0 || bitRate == 15 || rateIndex == 3) return 0;
  const int rate = Rates[version][rateIndex];
  if (rate == 0) return 0;
  const bool mpeg1 = version == 3;
  const int kilobits = !mpeg1 ? Lower[bitRate] : layer == 2 ? Layer2[bitRate] : Layer3[bitRate];
  const int samplesByEight = layer == 1 && !mpeg1 ? 72 : 144;
  return qsizetype(samplesByEight) * kilobits * 1000 / rate + ((at[2] >> 1) & 1);
}

// The bytes an ID3v2 tag at the file's start takes, with its footer.
qsizetype Id3Size(const uchar* data, qsizetype size) {
  if (size < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
  const qsizetype body = qsizetype(data[6] & 0x7f) << 21 | (data[7] & 0x7f) << 14 |
                         (data[8] & 0x7f) << 7 | (data[9] & 0x7f);
  return 10 + body + ((data[5] & 0x10) ? 10 : 0);
}

// What may follow an MP3's last frame and is no frame: a tag.
bool IsTrailingTag(const uchar* at, qsizetype left) {
  const auto startsWith = [&](const char* text) {
    const qsizetype length = qsizetype(std::strlen(text));
    return left >= length && std::memcmp(at, text, size_t(length)) == 0;
  };
  return startsWith("TAG") || startsWith("APETAGEX") || startsWith("LYRICSBEGIN");
}

// The file starts with an ID3v2 tag or the sync of an MPEG audio frame.
bool StartsAsMpegAudio(const QByteArray& head) {
  return head.startsWith("ID3") ||
         (head.size() >= 2 && uchar(head[0]) == 0xff && (uchar(head[1]) & 0xe0) == 0xe0);
}

// The frames of an MPEG audio file, walked from the first after its tag,
// run past its end: its last frame is cut. False where the frames end with
// it or before a tag, where something else lies between them, and where it
// is no such file (two frames do not follow each other at its start).
bool FramesRunPastTheEnd(const uchar* data, qsizetype size) {
  qsizetype at = Id3Size(data, size);
  if (at + 4 > size) return false;
  const qsizetype first = MpegAudioFrameSize(data + at);
  if (first == 0) return false;
  const qsizetype second = at + first;
  if (second + 4 <= size && MpegAudioFrameSize(data + second) == 0 &&
      !IsTrailingTag(data + second, size - second))
    return false;
  while (at < size) {
    if (size - at < 4) return data[at] == 0xff;
    const qsizetype frame = MpegAudioFrameSize(data + at);
    if (frame == 0) return false;
    if (at + frame > size) return true;
    at += frame;
  }
  return false;
}

// The same of the file's bytes, mapped where its file system can, else read.
std::optional<bool> MpegAudioCut(QFile& opened) {
  const qint64 size = opened.size();
  if (const uchar* mapped = opened.map(0, size)) return FramesRunPastTheEnd(mapped, size);
  if (!opened.seek(0)) return std::nullopt;
  const QByteArray bytes = opened.readAll();
  if (bytes.size() != size) return std::nullopt;
  return FramesRunPastTheEnd(reinterpret_cast<const uchar*>(bytes.constData()), size);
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
  if (StartsAsMpegAudio(head)) return MpegAudioCut(opened);
  if (!head.startsWith("OggS")) return false;
  if (!opened.seek(std::max<qint64>(0, size - LargestOggPage))) return std::nullopt;
  const QByteArray tail = opened.readAll();
  if (qint64(tail.size()) != std::min<qint64>(size, LargestOggPage)) return std::nullopt;
  return !OggClosed(tail);
}

}  // namespace Conversion
