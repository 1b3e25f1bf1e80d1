#include "core/ground/FileArguments.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <algorithm>

namespace FileArguments {

namespace {

// The bytes of a name that the picture reader and writer hold.
constexpr qsizetype PictureNameRoom = 1023;

bool TooLongForPictures(const QString& file) {
  return QFile::encodeName(file).size() > PictureNameRoom;
}

// The extensions by which ffmpeg 5.1's picture reader claims a name.
const QSet<QString>& PictureExtensions() {
  static const QSet<QString> extensions{
      "jpeg", "jpg",   "jps",      "mpo",      "ljpg",     "jls",  "png",  "pns",    "mng",
      "ppm",  "pnm",   "pgm",      "pgmyuv",   "pbm",      "pam",  "pfm",  "phm",    "cri",
      "pix",  "dds",   "mpg1-img", "mpg2-img", "mpg4-img", "y",    "raw",  "bmp",    "tga",
      "tiff", "tif",   "dng",      "sgi",      "ptx",      "pcd",  "pcx",  "pic",    "pct",
      "pict", "sun",   "ras",      "rs",       "im1",      "im8",  "im24", "im32",   "sunras",
      "svg",  "svgz",  "j2c",      "jp2",      "jpc",      "j2k",  "dpx",  "exr",    "yuv10",
      "webp", "xbm",   "xpm",      "xface",    "xwd",      "img",  "ximg", "timg",   "vbn",
      "jxl",  "qoi"};
  return extensions;
}

// ffmpeg looks at what follows the last dot of the whole name, folders included.
bool HasPictureExtension(const QString& file) {
  const qsizetype dot = file.lastIndexOf('.');
  return dot >= 0 && PictureExtensions().contains(file.mid(dot + 1).toLower());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A '%' that neither doubles another nor numbers is followed by a glob character.
bool HoldsPercentGlob(const QByteArray& name) {
  for (qsizetype k = name.indexOf('%'); k >= 0 && k + 1 < name.size();
       k = name.indexOf('%', k + 1)) {
    if (name[k + 1] == '%') {
      ++k;
      continue;
    }
    if (QByteArray("*?[]{}").contains(name[k + 1])) return true;
  }
  return false;
}

// The last "-f" among the options: the reader they choose, "" for none.
QString ChosenReader(const QStringList& options) {
  QString reader;
  for (qsizetype k = 0; k + 1 < options.size(); ++k)
    if (options[k] == QLatin1String("-f")) reader = options[++k];
  return reader;
}

}  // namespace

// ffmpeg expands the name into a buffer of 1024 bytes with the number 1 and
// gives up where the number would not fit; a longer plain part is cut quietly.
// It writes the number into 20 bytes first, so that whatever the width asked
// the number takes at most 19 of them.
bool IsSeriesPattern(const QString& file) {
  const QByteArray name = file.toUtf8();
  constexpr qsizetype room = PictureNameRoom;
  constexpr int digitsLimit = 2147483647 / 10 - 255;
  constexpr int mostDigits = 19;
  qsizetype written = 0;
  bool numbered = false;
  for (qsizetype k = 0; k < name.size(); ++k) {
    if (name[k] != '%') {
      written = std::min(written + 1, room);
      continue;
    }
    int width = 0;
    while (k + 1 < name.size() && IsDigit(name[k + 1])) {
      if (width >= digitsLimit) return false;
      width = width * 10 + (name[++k] - '0');
    }
    if (k + 1 >= name.size()) return false;
    const char kind = name[++k];
    if (kind == '%') {
      written = std::min(written + 1, room);
    } else if (kind == 'd' && !numbered) {
      numbered = true;
      written += std::clamp(width, 1, mostDigits);
      if (written > room) return false;
    } else {
      return false;
    }
  }
  return numbered;
}

bool PictureReaderTakes(const QString& file) {
  if (!HasPictureExtension(file)) return false;
  return IsSeriesPattern(file) || HoldsPercentGlob(file.toUtf8()) || file.contains('*') ||
         file.contains('?') || file.contains('{');
}

bool PictureReaderCuts(const QString& file) {
  return TooLongForPictures(file) && PictureReaderTakes(file);
}

bool PictureWriterCuts(const QString& file) {
  return TooLongForPictures(file) && HasPictureExtension(file);
}

QStringList Input(const QString& file, const QStringList& optionsBefore) {
  const QString reader = ChosenReader(optionsBefore);
  const bool pictureReader = reader.isEmpty() ? PictureReaderTakes(file)
                                              : reader == QLatin1String("image2") &&
                                                    file.contains('%');
  if (pictureReader) return {"-pattern_type", "none", "-i", file};
  return {"-i", file};
}

QStringList AfterInputOptions(const QStringList& options, const QString& file) {
  if (options.isEmpty() || options.last() != QLatin1String("-i")) return options + QStringList{file};
  const QStringList before = options.first(options.size() - 1);
  return before + Input(file, before);
}

QStringList ProbeInput(const QString& file) {
  if (file.contains('%')) return {"-pattern_type", "none", "-i", file};
  return {"-i", file};
}

QStringList SingleOutput(const QString& file) {
  if (file.contains('%')) return {"-update", "1", file};
  return {file};
}

// Inside the demuxer's single quotes only a quote is special: close, escape, reopen.
QString ConcatEntry(const QString& file) {
  const QString entry = "file '" + QString(file).replace("'", "'\\''") + "'\n";
  return PictureReaderTakes(file) ? entry + "option pattern_type none\n" : entry;
}

QString NumberedOutput(const QString& folder, const QString& numberedName) {
  return QString(folder).replace("%", "%%") + "/" + numberedName;
}

// ffmpeg reads a leading run of letters, digits, '+', '-' and '.' followed
// by ':' as a protocol's name, and "subfile," with a ':' after it too.
bool TakenAsFile(const QString& file) {
  if (file.isEmpty() || file.startsWith('-')) return false;
  qsizetype scheme = 0;
  while (scheme < file.size() &&
         ((file[scheme].unicode() < 128 && file[scheme].isLetterOrNumber()) ||
          QStringLiteral("+-.").contains(file[scheme])))
    ++scheme;
  if (scheme < file.size() && file[scheme] == ':') return false;
  return !(file.startsWith(QLatin1String("subfile,")) && file.indexOf(':', 8) >= 0);
}

}  // namespace FileArguments
