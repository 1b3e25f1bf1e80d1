/*
 * Makes an empty file under a name of the run's own in the desired output's folder, then moves the
 * finished output onto its planned name without replacing anything. MakeOwnOutputFile tries marked
 * names, then the mark alone. GiveOutputItsName renames, and when a name is taken it asks
 * UniquePath for another. Each gives up after NamesTried names, and errno carries why a step
 * failed.
 */
#include "core/convert/OutputName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>

#include "core/ground/FileArguments.h"
#include "core/ground/FileServices.h"

namespace Conversion {

namespace {

// How many names, taken by something else, are passed over before giving up.
constexpr int NamesTried = 100;

// Only the name is swapped; the folder and extension stay, so "/out/a.mkv" with "b" gives
// "/out/b.mkv".
QString WithExtension(const QString& path, const QString& name) {
  const QString extension = QFileInfo(path).suffix();
  const QString folder = path.left(path.lastIndexOf('/') + 1);
  return extension.isEmpty() ? folder + name : folder + name + "." + extension;
}

// Made where nothing was, in a name ffmpeg's picture writer takes whole;
// errno tells why not.
bool MadeWhole(const QString& path) {
  if (FileArguments::PictureWriterCuts(path)) {
    errno = ENAMETOOLONG;
    return false;
  }
  return FileServices::CreateNewFile(path);
}

}  // namespace

QString MakeOwnOutputFile(const QString& desired) {
  const QString process = QString::number(QCoreApplication::applicationPid());
  const QString base = QFileInfo(desired).completeBaseName();
  for (int n = 1; n <= NamesTried; ++n) {
    const QString mark = "quillmoor-" + process + "-" + QString::number(n);
    const QString beside = WithExtension(desired, base + "." + mark);
    if (MadeWhole(beside)) return beside;
    // EEXIST means this n is taken, so the next n is tried; any other failure falls back to the
    // shorter mark alone.
    if (errno == EEXIST) continue;
    const QString alone = WithExtension(desired, mark);
    if (MadeWhole(alone)) return alone;
    // Counting on cannot get past a failure other than a taken name.
    if (errno != EEXIST) return QString();
  }
  return QString();
}

OutputNaming GiveOutputItsName(const QString& own, const QString& planned, const QString& desired) {
  OutputNaming naming{own};
  QString name = planned;
  for (int tried = 0; tried < NamesTried; ++tried) {
    if (FileServices::RenameNoReplace(own, name)) {
      naming.Name = name;
      naming.Named = true;
      return naming;
    }
    // Any rename failure other than a taken name leaves the output under its own name, with Named
    // false.
    if (errno != EEXIST) return naming;
    naming.PlannedTaken = true;
    name = FileServices::UniquePath(desired, false);
  }
  return naming;
}

}  // namespace Conversion
