#include "core/ground/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <utility>

// What the worker and the listing share: the worker may outlive the listing.
struct FolderListing::Work {
  std::atomic<bool> stop = false;
  QStringList paths;
};

namespace {

// A regular file, or a link that leads to one. Most entries say what they
// are; a link, or an entry of a file system that does not say, is looked up.
bool IsFileEntry(int folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat status {};
  return ::fstatat(folder, entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

QStringList FileNames(const QString& folder, const std::atomic<bool>& stop) {
  QStringList names;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    if (stop) break;
    if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0) continue;
    if (IsFileEntry(::dirfd(dir), *entry)) names << QFile::decodeName(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

QStringList SortedPaths(const QString& folder, const std::atomic<bool>& stop) {
  QStringList names = FileNames(folder, stop);
  if (stop) return {};
  std::sort(names.begin(), names.end());
  const QDir dir(folder);
  for (QString& name : names) {
    if (stop) return {};
    name = dir.filePath(name);
  }
  return names;
}

}  // namespace

FolderListing::FolderListing(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), work_(std::make_shared<Work>()) {
  pieces_.setInterval(0);
  connect(&pieces_, &QTimer::timeout, this, &FolderListing::HandOverPiece);
}

// A worker that has ended goes with the listing; one still running deletes
// itself once it ends.
FolderListing::~FolderListing() {
  work_->stop = true;
  if (worker_ && worker_->isFinished()) {
    worker_->wait();
    delete worker_;
  }
}

void FolderListing::Start() {
  running_ = true;
  worker_ = QThread::create(
      [work = work_, folder = folder_] { work->paths = SortedPaths(folder, work->stop); });
  // Queued to this object's thread, and dropped with this object.
  connect(worker_, &QThread::finished, this, &FolderListing::HandOver);
  connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
  worker_->start();
}

void FolderListing::Stop() {
  if (!running_) return;
  work_->stop = true;
  End();
}

void FolderListing::HandOver() {
  if (!running_) return;
  listed_ = std::exchange(work_->paths, QStringList());
  pieces_.start();
  HandOverPiece();
}

void FolderListing::HandOverPiece() {
  if (!running_) return;
  if (handedOver_ < listed_.size()) {
    const QStringList piece = listed_.mid(handedOver_, PieceFiles);
    handedOver_ += piece.size();
    emit FilesFound(piece);
  }
  if (running_ && handedOver_ >= listed_.size()) End();
}

void FolderListing::End() {
  running_ = false;
  pieces_.stop();
  listed_ = QStringList();
  emit Finished();
}
