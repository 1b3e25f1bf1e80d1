/*
 * Queued paths are removed on one worker thread, started by the first Remove. The mutex guards the
 * queue, removing_ and waiting_. Finish runs a local event loop that the worker quits, by a queued
 * call, once the queue is empty, and the destructor joins only after the worker has emptied the
 * queue.
 */
#include "core/ground/RemovalWorker.h"

#include <QEventLoop>
#include <utility>

#include "core/ground/FileServices.h"

RemovalWorker::~RemovalWorker() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void RemovalWorker::Remove(const QString& path) {
  {
    const std::lock_guard lock(mutex_);
    paths_.push_back(path);
  }
  if (!worker_.joinable()) Start();
  wake_.notify_one();
}

void RemovalWorker::Finish() {
  QEventLoop loop;
  {
    const std::lock_guard lock(mutex_);
    // With nothing queued or under way, no worker would quit the loop, so Finish returns at once.
    if (paths_.empty() && !removing_) return;
    waiting_ = &loop;
  }
  loop.exec();
}

void RemovalWorker::Start() { worker_ = std::thread([this] { Work(); }); }

void RemovalWorker::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !paths_.empty(); });
    if (paths_.empty()) return;
    const QString path = paths_.front();
    paths_.pop_front();
    removing_ = true;
    // Unlocked while deleting, so Remove can queue more paths meanwhile.
    lock.unlock();
    if (FileServices::IsRealFolder(path))
      FileServices::DeleteFolder(path);
    else
      FileServices::DeleteFile(path);
    lock.lock();
    removing_ = false;
    // The quit is queued to the loop's own thread rather than called from the worker.
    if (paths_.empty() && waiting_)
      QMetaObject::invokeMethod(std::exchange(waiting_, nullptr), &QEventLoop::quit,
                                Qt::QueuedConnection);
  }
}
