#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class QEventLoop;

// Files and folders removed on a worker thread, one after another in the
// order given, so that removing a large file (a report of a gigabyte) never
// stops the window: the file system frees its blocks while the window answers.
class RemovalWorker {
 public:
  RemovalWorker() = default;
  // The removals given and not yet done are done first.
  ~RemovalWorker();
  RemovalWorker(const RemovalWorker&) = delete;
  RemovalWorker& operator=(const RemovalWorker&) = delete;

  // Removes the file, or the folder with all it holds, on the worker.
  void Remove(const QString& path);
  // Returns once every removal given is done, the event loop running meanwhile.
  void Finish();

 private:
  void Work();
  void Start();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<QString> paths_;  // the removals not yet begun
  bool removing_ = false;      // the worker is at one
  bool ending_ = false;
  QEventLoop* waiting_ = nullptr;  // Finish's, told once all is done
  std::thread worker_;
};
