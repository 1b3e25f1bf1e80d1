#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QThread;

// A folder's own files, listed on a worker thread so that a folder of a
// million files leaves the window answering: the regular files and the links
// to them, hidden ones too, as full paths sorted by name as QDir sorts names
// (by their characters' codes, case counting). Nothing else is taken: no
// folder, named pipe, device, socket or link that leads nowhere. An
// unreadable folder lists nothing.
//
// The list is handed over once whole, in pieces of at most PieceFiles paths,
// one a turn of the event loop, so that the window adding them keeps
// answering between two pieces.
class FolderListing : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype PieceFiles = 16 << 10;

  explicit FolderListing(QString folder, QObject* parent = nullptr);
  // Stops the listing. A worker that waits on the disk (a mount that hangs)
  // is left to end by itself: nothing waits for it, and what it finds is dropped.
  ~FolderListing() override;
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  void Start();
  // The way out: no piece comes after it, and Finished comes at once.
  void Stop();
  bool Running() const { return running_; }

 signals:
  // The next paths, in order.
  void FilesFound(const QStringList& files);
  // Every path handed over, or the listing stopped.
  void Finished();

 private:
  struct Work;
  void HandOver();
  void HandOverPiece();
  void End();

  QString folder_;
  std::shared_ptr<Work> work_;
  QPointer<QThread> worker_;
  QStringList listed_;
  qsizetype handedOver_ = 0;
  QTimer pieces_;
  bool running_ = false;
};
