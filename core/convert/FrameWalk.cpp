#include "core/convert/FrameWalk.h"

namespace Conversion::FrameWalk {

namespace {

// The size of the frame that starts here: 0 where none does, as where its
// header is cut or states a frame smaller than itself; nothing where the
// file cannot be read.
std::optional<qint64> SizeAt(FileBytes& bytes, qint64 at, qint64 header, FrameSize frameSize) {
  const std::optional<QByteArrayView> read = bytes.At(at, header);
  if (!read) return std::nullopt;
  const qint64 size = read->size() < header ? 0 : frameSize(*read);
  return size < header ? 0 : size;
}

}  // namespace

std::optional<bool> RunsPastTheEnd(FileBytes& bytes, qint64 header, FrameSize frameSize) {
  const qint64 size = bytes.Size();
  const std::optional<qint64> first = SizeAt(bytes, 0, header, frameSize);
  if (!first) return std::nullopt;
  if (*first == 0) return false;
  if (*first + header <= size) {
    const std::optional<qint64> second = SizeAt(bytes, *first, header, frameSize);
    if (!second) return std::nullopt;
    if (*second == 0) return false;
  }
  for (qint64 at = 0; at < size;) {
    if (size - at < header) return true;
    const std::optional<qint64> frame = SizeAt(bytes, at, header, frameSize);
    if (!frame) return std::nullopt;
    if (*frame == 0) return false;
    if (at + *frame > size) return true;
    at += *frame;
  }
  return false;
}

}  // namespace Conversion::FrameWalk
