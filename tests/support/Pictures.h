#pragma once

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Still pictures of one colour made with the real ffmpeg under any name, and
// what a picture holds read back, each name taken as it stands.
namespace Pictures {

// A picture of colour (an ffmpeg colour name) and size ("32x24") written
// under exactly this name; false when ffmpeg failed.
inline bool Make(const QString& path, const QString& colour, const QString& size) {
  QDir().mkpath(QFileInfo(path).path());
  return QProcess::execute("/usr/bin/ffmpeg",
                           {"-v", "error", "-y", "-f", "lavfi", "-i",
                            "color=c=" + colour + ":s=" + size, "-frames:v", "1", "-update", "1",
                            path}) == 0;
}

// The first pixel of the picture file as "r,g,b"; "" when unread.
inline QString FirstPixel(const QString& path) {
  QProcess ffmpeg;
  ffmpeg.start("/usr/bin/ffmpeg", {"-v", "error", "-f", "image2", "-pattern_type", "none", "-i", path, "-frames:v",
                                   "1", "-vf", "format=rgb24,crop=1:1:0:0", "-f",
                                   "rawvideo", "-"});
  if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) return {};
  const QByteArray rgb = ffmpeg.readAllStandardOutput();
  if (rgb.size() != 3) return {};
  return QString("%1,%2,%3").arg(quint8(rgb[0])).arg(quint8(rgb[1])).arg(quint8(rgb[2]));
}

// The width and height of the file's first picture, "32,24"; "" when unread.
inline QString Size(const QString& path) {
  QProcess ffprobe;
  ffprobe.start("/usr/bin/ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                     "stream=width,height", "-of", "csv=p=0", "-pattern_type",
                                     "none", "-i", path});
  if (!ffprobe.waitForFinished(-1) || ffprobe.exitCode() != 0) return {};
  return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

// Whether the pixel "r,g,b" is mostly red (or blue): lossy writers shift colours a little.
inline bool IsRed(const QString& pixel) {
  const QStringList c = pixel.split(',');
  return c.size() == 3 && c[0].toInt() > 200 && c[1].toInt() < 60 && c[2].toInt() < 60;
}
inline bool IsBlue(const QString& pixel) {
  const QStringList c = pixel.split(',');
  return c.size() == 3 && c[0].toInt() < 60 && c[1].toInt() < 60 && c[2].toInt() > 200;
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace Pictures
