#include "core/convert/MpegAudioBytes.h"

#include <QtEndian>

namespace Conversion::MpegAudioBytes {

namespace {

constexpr qint64 FrameHeader = 4;
constexpr qint64 Id3Header = 10;
constexpr qint64 Id3Footer = 10;
// The longest mark of a tag at the end: "LYRICSBEGIN".
constexpr qint64 LongestTagMark = 11;

bool Sync(QByteArrayView at) {
  return at.size() >= 2 && uchar(at[0]) == 0xff && (uchar(at[1]) & 0xe0) == 0xe0;
}

// The size of the frame whose header starts these bytes, as its bit rate,
// sample rate and padding make it; 0 where no header of layer II or III
// starts them (a free bit rate, another layer, or no frame).
qint64 FrameSize(QByteArrayView at) {
  static constexpr int Rates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  static constexpr int Layer2[15] = {0,   32,  48,  56,  64,  80,  96, 112,
                                     128, 160, 192, 224, 256, 320, 384};
  static constexpr int Layer3[15] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
  static constexpr int Lower[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  if (at.size() < FrameHeader || !Sync(at)) return 0;
  const quint32 header = qFromBigEndian<quint32>(at.data());
  const int version = (header >> 19) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int layer = (header >> 17) & 3;    // 1: III, 2: II
  const int bitRate = (header >> 12) & 15;
  const int rateIndex = (header >> 10) & 3;
  const int padding = (header >> 9) & 1;
  if ((layer != 1 && layer != 2) || bitRate == 0 || bitRate == 15 || rateIndex == 3) return 0;
  const int rate = Rates[version][rateIndex];
  if (rate == 0) return 0;
  const bool mpeg1 = version == 3;
  const int kilobits = !mpeg1 ? Lower[bitRate] : layer == 2 ? Layer2[bitRate] : Layer3[bitRate];
  const int samplesByEight = layer == 1 && !mpeg1 ? 72 : 144;
  return qint64(samplesByEight) * kilobits * 1000 / rate + padding;
}

// The bytes an ID3v2 tag at the file's start takes, with its footer: its
// size is four bytes of seven bits each.
qint64 Id3Size(QByteArrayView head) {
  if (head.size() < Id3Header || !head.startsWith("ID3")) return 0;
  const quint32 syncSafe = qFromBigEndian<quint32>(head.data() + 6);
  const qint64 body = (syncSafe & 0x7f) | (syncSafe >> 8 & 0x7f) << 7 |
                      (syncSafe >> 16 & 0x7f) << 14 | (syncSafe >> 24 & 0x7f) << 21;
  return Id3Header + body + ((head[5] & 0x10) ? Id3Footer : 0);
}

// What may follow the last frame and is no frame: a tag.
bool IsTrailingTag(QByteArrayView at) {
  return at.startsWith("TAG") || at.startsWith("APETAGEX") || at.startsWith("LYRICSBEGIN");
}

// Something other than a frame or a tag follows the first frame, which
// starts here: the file is no MPEG audio.
std::optional<bool> StrayAfterFirst(FileBytes& bytes, qint64 first, qint64 frame) {
  const qint64 second = first + frame;
  if (second + FrameHeader > bytes.Size()) return false;
  const std::optional<QByteArrayView> next = bytes.At(second, LongestTagMark);
  if (!next) return std::nullopt;
  return FrameSize(*next) == 0 && !IsTrailingTag(*next);
}

}  // namespace

bool Recognised(QByteArrayView head) { return head.startsWith("ID3") || Sync(head); }

std::optional<bool> CutShort(FileBytes& bytes) {
  const qint64 size = bytes.Size();
  const std::optional<QByteArrayView> head = bytes.At(0, Id3Header);
  if (!head) return std::nullopt;
  qint64 at = Id3Size(*head);
  if (at + FrameHeader > size) return false;
  const std::optional<QByteArrayView> first = bytes.At(at, FrameHeader);
  if (!first) return std::nullopt;
  const qint64 firstFrame = FrameSize(*first);
  if (firstFrame == 0) return false;
  const std::optional<bool> stray = StrayAfterFirst(bytes, at, firstFrame);
  if (!stray) return std::nullopt;
  if (*stray) return false;
  while (at < size) {
    const std::optional<QByteArrayView> header = bytes.At(at, FrameHeader);
    if (!header) return std::nullopt;
    if (header->size() < FrameHeader) return uchar((*header)[0]) == 0xff;
    const qint64 frame = FrameSize(*header);
    if (frame == 0) return false;
    if (at + frame > size) return true;
    at += frame;
  }
  return false;
}

}  // namespace Conversion::MpegAudioBytes
