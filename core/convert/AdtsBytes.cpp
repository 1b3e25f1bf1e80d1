#include "core/convert/AdtsBytes.h"

#include "core/convert/FrameWalk.h"

namespace Conversion::AdtsBytes {

namespace {

// Twelve bits of sync, the version, a layer of 0 and whether a checksum is
// left out, then the profile, rate, channels and such, and the frame's size
// in bytes, header included (13 bits from the 31st); 7 bytes, 9 with the
// checksum, which the size counts.
constexpr qint64 Header = 7;

qint64 FrameSize(QByteArrayView header) {
  if (header.size() < Header || uchar(header[0]) != 0xff || (uchar(header[1]) & 0xf6) != 0xf0)
    return 0;
  const qint64 size = (qint64(uchar(header[3]) & 0x03) << 11) | (qint64(uchar(header[4])) << 3) |
                      (uchar(header[5]) >> 5);
  return size >= Header ? size : 0;
}

}  // namespace

bool Recognised(QByteArrayView head) { return FrameSize(head) > 0; }

std::optional<bool> CutShort(FileBytes& bytes) {
  return FrameWalk::RunsPastTheEnd(bytes, Header, FrameSize);
}

}  // namespace Conversion::AdtsBytes
