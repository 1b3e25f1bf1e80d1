/*
 * Builds the text shown when a test run ends, with sizes in units of 1024 × 1024 bytes written in
 * the system locale.
 */
#include "core/convert/TestReport.h"

#include <QLocale>
#include <cmath>

#include "core/lang/Lang.h"

namespace Conversion {

QString MegabytesText(double megabytes) {
  // nearbyint rounds a half to the even neighbour in the default rounding mode.
  const double rounded = std::nearbyint(megabytes * 100.0) / 100.0;
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

QString TestReportText(qint64 bytes, double seconds, const QString& question) {
  const double megabytes = double(bytes) / 1024.0 / 1024.0;
  QString size = Lang::TxtFileSize() + " " + MegabytesText(megabytes) + "MB";
  // Rate per minute: 3MB over 30 seconds gives 3 / 30 * 60 = 6MB/min.
  if (seconds > 0) size += " (" + MegabytesText(megabytes / seconds * 60.0) + "MB/min)";
  return Lang::TxtTestFinished() + '\n' + size + '\n' + question;
}

}  // namespace Conversion
