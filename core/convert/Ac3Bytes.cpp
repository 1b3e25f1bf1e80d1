#include "core/convert/Ac3Bytes.h"

#include <QtEndian>

#include "core/convert/FrameWalk.h"

namespace Conversion::Ac3Bytes {

namespace {

// The sync word, then for AC-3 a checksum, the sample rate's code (2 bits)
// and the frame size's (6 bits), then the version (5 bits, up to 10); for
// E-AC-3 (versions 11 to 16) the stream's type (2 bits) and number (3 bits)
// and the frame's size less one in 16-bit words (11 bits).
constexpr qint64 Header = 6;
constexpr quint16 Sync = 0x0b77;
constexpr int LastAc3Version = 10;
constexpr int LastEac3Version = 16;
constexpr int ReservedStreamType = 3;

// The bit rates of the frame size codes, two codes to each: the odd code of
// a 44.1 kHz stream takes one 16-bit word more.
constexpr int Kilobits[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                              192, 224, 256, 320, 384, 448, 512, 576, 640};

// An AC-3 frame holds 1536 samples: its size in 16-bit words is its bit
// rate times that time, over 16 bits.
qint64 Ac3FrameSize(int rateCode, int sizeCode) {
  if (sizeCode >= 2 * int(std::size(Kilobits))) return 0;
  const qint64 kilobits = Kilobits[sizeCode / 2];
  switch (rateCode) {
    case 0:  // 48 kHz
      return 2 * (2 * kilobits);
    case 1:  // 44.1 kHz
      return 2 * (kilobits * 320 / 147 + (sizeCode & 1));
    case 2:  // 32 kHz
      return 2 * (3 * kilobits);
  }
  return 0;
}

qint64 FrameSize(QByteArrayView header) {
  if (header.size() < Header || qFromBigEndian<quint16>(header.data()) != Sync) return 0;
  const int version = uchar(header[5]) >> 3;
  if (version <= LastAc3Version)
    return Ac3FrameSize(uchar(header[4]) >> 6, uchar(header[4]) & 0x3f);
  if (version > LastEac3Version) return 0;
  const quint16 sizing = qFromBigEndian<quint16>(header.data() + 2);
  if (sizing >> 14 == ReservedStreamType) return 0;
  return 2 * ((sizing & 0x7ff) + 1);
}

}  // namespace

bool Recognised(QByteArrayView head) { return FrameSize(head) > 0; }

std::optional<bool> CutShort(FileBytes& bytes) {
  return FrameWalk::RunsPastTheEnd(bytes, Header, FrameSize);
}

}  // namespace Conversion::Ac3Bytes
