// What every fuzzer of a reader of a container's bytes checks: the input's
// first four bytes choose a piece size, the rest is the file; read in pieces
// of that size it is told as it is read in the usual pieces, and a file held
// whole in memory is always told, cut or not, but by a reader that may find
// it cannot tell (mayNotTell): a layout it recognises and does not walk.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/convert/FileBytes.h"

template <typename Recognised, typename CutShort>
int FuzzContainerReader(const uint8_t* data, size_t size, Recognised recognised, CutShort cutShort,
                        bool mayNotTell = false) {
  std::uint32_t seed = 0;
  if (size < sizeof seed) return 0;
  std::memcpy(&seed, data, sizeof seed);
  const QByteArray file(reinterpret_cast<const char*>(data) + sizeof seed,
                        qsizetype(size - sizeof seed));
  recognised(file);
  const auto read = [&file, &cutShort](qint64 piece) {
    QBuffer buffer;
    buffer.setData(file);
    if (!buffer.open(QIODevice::ReadOnly)) abort();
    Conversion::FileBytes bytes(buffer, buffer.size(), piece);
    return std::optional<bool>(cutShort(bytes));
  };
  const std::optional<bool> usual = read(Conversion::FileBytes::Piece);
  if ((!usual && !mayNotTell) || read(1 + seed % 4096) != usual) abort();
  return 0;
}
