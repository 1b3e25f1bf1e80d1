#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

class QIODevice;

namespace Conversion {

// A file's bytes as a check of its container reads them: with ordinary
// reads, a bounded piece at a time, never mapped, and only up to the size the
// file had when the check began. A file that grows meanwhile is read to that
// size; one that shrinks, or fails to read, gives nothing, and the check
// cannot tell.
class FileBytes {
 public:
  static constexpr qint64 Piece = 64 * 1024;

  // The device open for reading; reads of up to a piece at once, or of the
  // length asked where that is longer.
  FileBytes(QIODevice& device, qint64 size, qint64 piece = Piece);

  qint64 Size() const { return size_; }
  // The bytes from this place on, as many as asked or fewer where the size
  // ends them (none past it); nothing where the file does not give them.
  // They hold until the next call.
  std::optional<QByteArrayView> At(qint64 at, qint64 length);

 private:
  bool Fill(qint64 at, qint64 length);
  QIODevice& device_;
  const qint64 size_;
  const qint64 piece_;
  QByteArray held_;
  qint64 heldAt_ = 0;
};

}  // namespace Conversion
