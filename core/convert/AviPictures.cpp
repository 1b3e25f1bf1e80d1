/*
 * Builds two ffprobe runs over the file's first stream of moving pictures and reads their output
 * back by its last line that parses as a whole number. The first run's number is the count its
 * header states, and the second run's is the place of the last packet read.
 */
#include "core/convert/AviPictures.h"

#include <QStringList>

#include "core/ground/FileArguments.h"

namespace Conversion::AviPictures {

namespace {

CommandLine::Command FirstPictureStream(const QString& ffprobe, const QString& file,
                                        const QString& entries) {
  // "V:0" takes the first video stream that is not an attached picture, and csv=p=0 leaves each
  // line with only the value asked for.
  return {ffprobe, QStringList{"-v", "quiet", "-select_streams", "V:0", "-show_entries", entries,
                               "-of", "csv=p=0"} +
                       FileArguments::ProbeInput(file)};
}

// The last line of the output that is a whole number.
std::optional<qint64> LastNumber(const QString& output) {
  const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
  // Walked from the end, so trailing lines that do not parse are passed over for the last one that
  // does.
  for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
    bool number = false;
    const qint64 value = line->trimmed().toLongLong(&number);
    if (number) return value;
  }
  return std::nullopt;
}

}  // namespace

CommandLine::Command StatedCommand(const QString& ffprobe, const QString& file) {
  return FirstPictureStream(ffprobe, file, QStringLiteral("stream=nb_frames"));
}

CommandLine::Command PlacesCommand(const QString& ffprobe, const QString& file) {
  return FirstPictureStream(ffprobe, file, QStringLiteral("packet=pts"));
}

std::optional<qint64> StatedCount(const QString& output) {
  const std::optional<qint64> count = LastNumber(output);
  if (!count || *count <= 0) return std::nullopt;
  return count;
}

std::optional<qint64> EndOfPlaces(const QString& output) {
  const std::optional<qint64> last = LastNumber(output);
  if (!last) return std::nullopt;
  // Packets placed at 0 through 99 give 99, and so an end of 100.
  return *last + 1;
}

}  // namespace Conversion::AviPictures
