#include "core/convert/WavPackBytes.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>

namespace Conversion::WavPackBytes {

namespace {

// "wvpk", the size of what follows these 8 bytes, the version (2 bytes),
// the high bytes of the block's place and of the file's samples, the low
// 32 bits of the file's samples, of the block's place and the block's
// samples, then its flags and checksum: 32 bytes, all little-endian.
constexpr qint64 Header = 32;
constexpr QByteArrayView Mark = "wvpk";
// A file's samples of all bits set are none stated.
constexpr quint32 NoCount = 0xffffffff;

qint64 Forty(uchar high, const char* low) {
  return (qint64(high) << 32) | qFromLittleEndian<quint32>(low);
}

// The samples the file holds as its first block states them; nothing where
// it states none.
std::optional<qint64> Stated(QByteArrayView header) {
  if (qFromLittleEndian<quint32>(header.data() + 12) == NoCount) return std::nullopt;
  return Forty(uchar(header[11]), header.data() + 12);
}

// What a walk of the blocks found.
struct Walk {
  bool Cut = false;
  bool Blocks = false;  // it met one at least
  std::optional<qint64> Stated;
  qint64 First = 0;    // where the first block starts
  qint64 Reached = 0;  // where the furthest block ends
  qint64 Held = 0;     // the samples the blocks hold, each place once
  qint64 Longest = 0;  // the most samples one block holds
};

std::optional<Walk> Walked(FileBytes& bytes) {
  const qint64 size = bytes.Size();
  Walk walk;
  for (qint64 at = 0; at < size;) {
    const std::optional<QByteArrayView> header = bytes.At(at, Header);
    if (!header) return std::nullopt;
    // A mark cut short is a block cut short; anything else ends the blocks.
    if (!Mark.startsWith(header->first(std::min<qsizetype>(Mark.size(), header->size()))))
      break;
    walk.Cut = header->size() < Header;
    if (walk.Cut) return walk;
    const qint64 block = 8 + qint64(qFromLittleEndian<quint32>(header->data() + 4));
    if (block < Header) break;
    const qint64 place = Forty(uchar((*header)[10]), header->data() + 16);
    const qint64 samples = qFromLittleEndian<quint32>(header->data() + 20);
    if (at == 0) {
      walk.Stated = Stated(*header);
      walk.First = place;
    }
    // Blocks of more than two channels share their place.
    walk.Held += std::max<qint64>(0, place + samples - std::max(place, walk.Reached));
    walk.Blocks = true;
    walk.Reached = std::max(walk.Reached, place + samples);
    walk.Longest = std::max(walk.Longest, samples);
    walk.Cut = block > size - at;
    if (walk.Cut) return walk;
    at += block;
  }
  walk.Cut = walk.Stated && walk.Reached < *walk.Stated;
  return walk;
}

}  // namespace

bool Recognised(QByteArrayView head) { return head.startsWith(Mark); }

std::optional<bool> CutShort(FileBytes& bytes) {
  const std::optional<Walk> walk = Walked(bytes);
  if (!walk) return std::nullopt;
  return walk->Cut;
}

std::optional<Count> Counted(FileBytes& bytes) {
  const std::optional<Walk> walk = Walked(bytes);
  if (!walk || walk->Cut || !walk->Blocks) return std::nullopt;
  return Count{walk->Stated.value_or(walk->Reached - walk->First), walk->Held, walk->Longest};
}

std::optional<Count> Counted(const QString& file) {
  QFile opened(file);
  if (!opened.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
  FileBytes bytes(opened, opened.size());
  const std::optional<QByteArrayView> head = bytes.At(0, Mark.size());
  if (!head || !Recognised(*head)) return std::nullopt;
  return Counted(bytes);
}

}  // namespace Conversion::WavPackBytes
