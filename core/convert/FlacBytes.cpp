#include "core/convert/FlacBytes.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace Conversion::FlacBytes {

namespace {

constexpr qint64 Mark = 4;  // "fLaC"
// A metadata block's header: whether it is the last (1 bit), its type (7)
// and its length (24). STREAMINFO's 34 bytes hold the block sizes (16 bits
// each), the frame sizes (24 each), then the sample rate (20 bits), the
// channels (3), the bits of a sample (5) and the total of samples (36).
constexpr qint64 BlockHeader = 4;
constexpr qint64 StreamInfo = 34;
constexpr qint64 LargestFrameStated = 7;
constexpr qint64 TotalStated = 10;
// Where STREAMINFO gives no largest frame, the end looked at for the last.
constexpr qint64 LargestFrame = 1 << 20;
// A tag some programs put after the last frame.
constexpr qint64 TagAtEnd = 128;
constexpr qint64 Checksum = 2;

struct StreamFacts {
  quint64 Total = 0;
  qint64 Block = 0;  // of a stream of blocks all alike but the last
  qint64 LargestFrame = 0;
  qint64 FirstFrame = 0;  // where the metadata ends
};

// The samples a frame holds and the number of its first.
struct FrameFacts {
  quint64 First = 0;
  quint64 Samples = 0;
};

template <int Bits, unsigned Polynomial>
constexpr std::array<unsigned, 256> CrcTable() {
  std::array<unsigned, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte << (Bits - 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & (1u << (Bits - 1))) ? (crc << 1) ^ Polynomial : crc << 1;
    table[byte] = crc & ((1u << Bits) - 1);
  }
  return table;
}

// FLAC's checksums: of a frame's header in 8 bits, of a whole frame in 16,
// both starting from 0.
template <int Bits, unsigned Polynomial>
unsigned Crc(QByteArrayView bytes) {
  static constexpr std::array<unsigned, 256> table = CrcTable<Bits, Polynomial>();
  unsigned crc = 0;
  for (const char byte : bytes)
    crc = ((crc << 8) ^ table[((crc >> (Bits - 8)) ^ uchar(byte)) & 0xff]) & ((1u << Bits) - 1);
  return crc;
}

// The number a frame's header codes as UTF-8 does, in up to 7 bytes: its
// value and the bytes it takes; nothing where the bytes code none.
std::optional<std::pair<quint64, qint64>> CodedNumber(QByteArrayView at) {
  if (at.isEmpty()) return std::nullopt;
  const uchar lead = uchar(at[0]);
  int length = 0;
  while (length < 8 && (lead & (0x80 >> length))) ++length;
  if (length == 0) return std::pair<quint64, qint64>{lead, 1};
  if (length == 1 || length > 7 || at.size() < length) return std::nullopt;
  quint64 value = lead & (0x7f >> length);
  for (int k = 1; k < length; ++k) {
    if ((uchar(at[k]) & 0xc0) != 0x80) return std::nullopt;
    value = value << 6 | (uchar(at[k]) & 0x3f);
  }
  return std::pair<quint64, qint64>{value, length};
}

// The frame whose header starts these bytes, where its header is whole and
// its checksum right; nothing where none starts them.
std::optional<FrameFacts> FrameAt(QByteArrayView at, const StreamFacts& stream) {
  if (at.size() < 6 || uchar(at[0]) != 0xff || (uchar(at[1]) & 0xfe) != 0xf8) return std::nullopt;
  const bool variable = uchar(at[1]) & 1;
  const int blockCode = uchar(at[2]) >> 4;
  const int rateCode = uchar(at[2]) & 0x0f;
  const int channels = uchar(at[3]) >> 4;
  if (blockCode == 0 || rateCode == 15 || channels > 10 || (uchar(at[3]) & 1)) return std::nullopt;
  const auto number = CodedNumber(at.sliced(4));
  if (!number || (!variable && number->second > 6)) return std::nullopt;
  qint64 length = 4 + number->second;
  const qint64 blockBytes = blockCode == 6 ? 1 : blockCode == 7 ? 2 : 0;
  const qint64 rateBytes = rateCode == 12 ? 1 : (rateCode == 13 || rateCode == 14) ? 2 : 0;
  if (at.size() < length + blockBytes + rateBytes + 1) return std::nullopt;
  quint64 samples = 0;
  if (blockCode == 1)
    samples = 192;
  else if (blockCode <= 5)
    samples = 576u << (blockCode - 2);
  else if (blockCode == 6)
    samples = uchar(at[length]) + 1u;
  else if (blockCode == 7)
    samples = qFromBigEndian<quint16>(at.data() + length) + 1u;
  else
    samples = 256u << (blockCode - 8);
  length += blockBytes + rateBytes;
  if (Crc<8, 0x07>(at.first(length)) != uchar(at[length])) return std::nullopt;
  const quint64 first = variable ? number->first : number->first * quint64(stream.Block);
  return FrameFacts{first, samples};
}

// STREAMINFO, and where the metadata blocks end; none stated (a total of
// 0) where the file does not start with it, or ends before it does; nothing
// where the file cannot be read.
std::optional<StreamFacts> ReadStreamFacts(FileBytes& bytes) {
  const std::optional<QByteArrayView> info = bytes.At(Mark, BlockHeader + StreamInfo);
  if (!info) return std::nullopt;
  StreamFacts stream;
  if (info->size() < BlockHeader + StreamInfo || (uchar((*info)[0]) & 0x7f) != 0) return stream;
  const QByteArrayView fields = info->sliced(BlockHeader);
  stream.Block = qFromBigEndian<quint16>(fields.data() + 2);
  stream.LargestFrame = qFromBigEndian<quint32>(fields.data() + LargestFrameStated - 1) & 0xffffff;
  stream.Total = qFromBigEndian<quint64>(fields.data() + TotalStated) & 0xfffffffffull;
  // A file that ends among them holds no frame.
  bool last = false;
  for (stream.FirstFrame = Mark; !last && stream.FirstFrame < bytes.Size();) {
    const std::optional<QByteArrayView> header = bytes.At(stream.FirstFrame, BlockHeader);
    if (!header) return std::nullopt;
    if (header->size() < BlockHeader) break;
    last = uchar((*header)[0]) & 0x80;
    stream.FirstFrame += BlockHeader + (qFromBigEndian<quint32>(header->data()) & 0xffffff);
  }
  stream.FirstFrame = std::min(stream.FirstFrame, bytes.Size());
  return stream;
}

}  // namespace

bool Recognised(QByteArrayView head) { return head.startsWith("fLaC"); }

std::optional<bool> CutShort(FileBytes& bytes) {
  const std::optional<StreamFacts> stream = ReadStreamFacts(bytes);
  if (!stream) return std::nullopt;
  // A file that ends inside its STREAMINFO is cut as well, but ffmpeg
  // cannot read it at all.
  if (stream->Total == 0) return false;
  qint64 end = bytes.Size();
  if (end - TagAtEnd >= stream->FirstFrame) {
    const std::optional<QByteArrayView> tag = bytes.At(end - TagAtEnd, 3);
    if (!tag) return std::nullopt;
    if (*tag == "TAG") end -= TagAtEnd;
  }
  if (end - Checksum <= stream->FirstFrame) return true;
  const qint64 window = stream->LargestFrame > 0 ? stream->LargestFrame : LargestFrame;
  const qint64 from = std::max(stream->FirstFrame, end - window);
  const std::optional<QByteArrayView> tail = bytes.At(from, end - from);
  if (!tail || tail->size() != end - from) return std::nullopt;
  const unsigned lastChecksum = qFromBigEndian<quint16>(tail->data() + tail->size() - Checksum);
  // The last frame is the latest header whose checksum over all that
  // follows it is the one the file ends with; one whose frame is cut has
  // no such header.
  for (qint64 at = tail->size() - Checksum - 1; at >= 0; --at) {
    const std::optional<FrameFacts> frame = FrameAt(tail->sliced(at), *stream);
    if (!frame) continue;
    if (Crc<16, 0x8005>(tail->sliced(at, tail->size() - Checksum - at)) == lastChecksum)
      return frame->First + frame->Samples < stream->Total;
  }
  return true;
}

}  // namespace Conversion::FlacBytes
