/*
 * Reads go through one held buffer: At answers from it when the asked range lies wholly inside,
 * and otherwise Fill rereads from the asked place, so a later call may replace the bytes an
 * earlier view points into.
 */
#include "core/convert/FileBytes.h"

#include <QIODevice>
#include <algorithm>

namespace Conversion {

FileBytes::FileBytes(QIODevice& device, qint64 size, qint64 piece)
    : device_(device), size_(std::max<qint64>(0, size)), piece_(std::max<qint64>(1, piece)) {}

std::optional<QByteArrayView> FileBytes::At(qint64 at, qint64 length) {
  if (at < 0 || length < 0) return std::nullopt;
  if (at >= size_) return QByteArrayView();
  const qint64 wanted = std::min(length, size_ - at);
  // With 65536 bytes held from 0, At(65530, 12) needs 65530 - 0 + 12 = 65542 > 65536, so it
  // refills from 65530.
  const bool held = at >= heldAt_ && at - heldAt_ + wanted <= held_.size();
  if (!held && !Fill(at, wanted)) return std::nullopt;
  return QByteArrayView(held_).sliced(at - heldAt_, wanted);
}

// The piece from this place, up to the size; false where the device gives
// less of it.
bool FileBytes::Fill(qint64 at, qint64 length) {
  held_.clear();
  heldAt_ = at;
  // At least a piece is read, but never past the size taken at the start.
  const qint64 wanted = std::min(std::max(length, piece_), size_ - at);
  if (!device_.seek(at)) return false;
  held_.resize(wanted);
  qint64 got = 0;
  while (got < wanted) {
    const qint64 read = device_.read(held_.data() + got, wanted - got);
    if (read <= 0) break;
    got += read;
  }
  held_.resize(got);
  // A short read keeps what came yet reports failure, so At gives nothing.
  return got == wanted;
}

}  // namespace Conversion
