#include "core/frame/FfmpegReportLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/frame/Session.h"
#include "core/ground/FileServices.h"

namespace FfmpegReport {

QString MakeFolder() {
  const QString working = Session::CreateTempFolder(false);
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
  if (!folder_.isEmpty()) FileServices::DeleteFolder(folder_);
}

void Log::Attach(CommandLine::Command& command, bool tagLevels) const {
  if (folder_.isEmpty()) return;
  QFile::remove(File());
  command.environment << EnvironmentEntry(File(), level_);
  if (tagLevels) command.arguments << QStringLiteral("-loglevel") << QStringLiteral("+level");
}

std::optional<Reading> Log::Read() const { return Follow().Finish(); }

Follower Log::Follow() const { return Follower(folder_.isEmpty() ? QString() : File()); }

}  // namespace FfmpegReport
