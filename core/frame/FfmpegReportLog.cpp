#include "core/frame/FfmpegReportLog.h"

#include <QDir>
#include <QTemporaryDir>
#include <utility>

#include "core/frame/Session.h"

namespace FfmpegReport {

QString MakeFolder() {
  const QString working = Session::CreateTempFolder().Path;
  if (!working.isEmpty()) return working;
  QTemporaryDir system(QDir::tempPath() + "/quillmoor-XXXXXX");
  if (!system.isValid()) return QString();
  system.setAutoRemove(false);
  return system.path();
}

QString EnvironmentEntry(const QString& file, int level) {
  // The value is read as ffmpeg reads option values: single quotes keep
  // ':' and blanks, a quote is closed, escaped and reopened. Its file name
  // is a template in which only a doubled '%' is a '%'.
  QString name = file;
  name.replace("%", "%%").replace("'", R"('\'')");
  return "FFREPORT=file='" + name + "':level=" + QString::number(level);
}

Log::Log(int level) : folder_(MakeFolder()), level_(level) {}

Log::~Log() {
  if (!folder_.isEmpty()) removal_.Remove(folder_);
}

void Log::Attach(CommandLine::Command& command, bool tagLevels) {
  if (folder_.isEmpty()) return;
  if (reports_ > 0) removal_.Remove(File());
  ++reports_;
  command.environment << EnvironmentEntry(File(), level_);
  if (tagLevels) command.arguments << QStringLiteral("-loglevel") << QStringLiteral("+level");
}

void Log::Remove() {
  if (!folder_.isEmpty()) removal_.Remove(std::exchange(folder_, QString()));
  removal_.Finish();
}

QString Log::File() const { return folder_ + "/ffmpeg-" + QString::number(reports_) + ".log"; }

std::optional<Reading> Log::Read() const { return Follow().Finish(); }

Follower Log::Follow() const { return Follower(folder_.isEmpty() ? QString() : File()); }

}  // namespace FfmpegReport
