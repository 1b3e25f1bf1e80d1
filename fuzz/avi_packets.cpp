// Feeds the reader of an AVI's packet list, as ffprobe prints it, whole and
// in random pieces, and checks that where each stream's packets end is the
// same wherever the pieces fall. The input's first four bytes seed the cuts;
// the rest is the list.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "core/convert/AviStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::uint32_t seed = 0;
  if (size < sizeof seed) return 0;
  std::memcpy(&seed, data, sizeof seed);
  const QString list = QString::fromUtf8(reinterpret_cast<const char*>(data) + sizeof seed,
                                         qsizetype(size - sizeof seed));
  Conversion::AviStreams::PacketEnds whole;
  whole.Add(list);
  Conversion::AviStreams::PacketEnds pieces;
  std::minstd_rand cuts(seed);
  const std::uint32_t longest = 1u << (seed % 10);
  for (qsizetype at = 0; at < list.size();) {
    const qsizetype piece = std::min<qsizetype>(1 + cuts() % longest, list.size() - at);
    pieces.Add(list.sliced(at, piece));
    at += piece;
  }
  if (whole.Finish() != pieces.Finish()) abort();
  return 0;
}
