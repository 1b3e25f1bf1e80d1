// Feeds ffmpeg's report to the streamed report reader whole and in random
// pieces, and checks that the reading, its record too, is the same wherever
// the pieces fall. The record is also parsed from every line of the report,
// not only those a reading keeps. The input's first four bytes seed the
// cuts; the rest is the report.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "core/frame/FfmpegReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::uint32_t seed = 0;
  if (size < sizeof seed) return 0;
  std::memcpy(&seed, data, sizeof seed);
  const QByteArrayView report(data + sizeof seed, qsizetype(size - sizeof seed));
  FfmpegReport::Reader whole;
  whole.Add(report);
  FfmpegReport::Reader pieces;
  std::minstd_rand cuts(seed);
  // Pieces of a few bytes up to a few thousand, so that some end inside a
  // UTF-8 sequence and others hold many lines.
  const std::uint32_t longest = 1u << (seed % 13);
  for (qsizetype at = 0; at < report.size();) {
    const qsizetype piece = std::min<qsizetype>(1 + cuts() % longest, report.size() - at);
    pieces.Add(report.sliced(at, piece));
    at += piece;
  }
  if (!(whole.Finish() == pieces.Finish())) abort();
  const QString text = QString::fromUtf8(report);
  FfmpegReport::RecordOf(FfmpegReport::ConsoleText(text), FfmpegReport::TaggedText(text));
  return 0;
}
