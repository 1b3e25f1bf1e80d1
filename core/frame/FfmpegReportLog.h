#pragma once

#include <QString>
#include <optional>

#include "core/frame/FfmpegReport.h"
#include "core/ground/CommandLine.h"
#include "core/ground/RemovalWorker.h"

// Where ffmpeg writes its report file: the folder, and the environment entry
// that has a command write it there.
namespace FfmpegReport {

// A new folder for ffmpeg's reports: a working folder of this copy or, when
// the program folder cannot hold one (installed read-only), a folder in the
// system's temporary folder; "" when neither can be made. The caller removes it.
QString MakeFolder();

// The environment entry ("FFREPORT=...") that has ffmpeg write its report to
// file at this level.
QString EnvironmentEntry(const QString& file, int level = InfoLevel);

// A folder of its own for the reports of one run's ffmpeg steps, written at
// the level given, removed with the object. Without a folder (none could be
// made) nothing is reported. A report is removed on a worker once the next
// step has its own, and the folder at the end, so that a report of a
// gigabyte never stops the window.
class Log {
 public:
  explicit Log(int level = InfoLevel);
  // Removes the folder, unless Remove has, and waits for every removal.
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Has the command write a new report here, in place of the last one. With
  // tagLevels, every message of the report (and of the console) says its
  // level ("-loglevel +level", last, so that it keeps whatever level the
  // command's options ask for).
  void Attach(CommandLine::Command& command, bool tagLevels = false);
  // What the last report says; nothing without a folder or a readable report.
  std::optional<Reading> Read() const;
  // The last report, to be read as ffmpeg writes it.
  Follower Follow() const;
  // Removes the folder with its reports, the event loop running meanwhile;
  // nothing is reported after it.
  void Remove();

 private:
  QString File() const;
  QString folder_;
  int level_;
  int reports_ = 0;  // the reports attached: each step's has a name of its own
  RemovalWorker removal_;
};

}  // namespace FfmpegReport
