#pragma once

#include <QString>
#include <optional>

#include "core/ground/CommandLine.h"

// An AVI's moving pictures, one packet each, against the count its header
// states. Its demuxer reads the packets in the order they lie and times them
// by counting: where noise hides one, it finds its way to the next without a
// word, and those after move up, so that only the count shows the loss.
namespace Conversion::AviPictures {

// ffprobe telling how many pictures the header states of the file's first
// stream of moving pictures, reading nothing past the header.
CommandLine::Command StatedCommand(const QString& ffprobe, const QString& file);
// ffprobe reading the packets of that stream to the end, each by the picture
// it stands at.
CommandLine::Command PlacesCommand(const QString& ffprobe, const QString& file);

// The count of the first command's output; nothing when it gives none (a
// header that states no count).
std::optional<qint64> StatedCount(const QString& output);
// The place after the last packet the second command's output names:
// where the pictures read end. A header counts the empty packets that stand
// for pictures shown again (a recording's dropped ones, a codec's delay),
// which the demuxer skips; the pictures after them keep their places, so
// that only a lost packet ends them early.
std::optional<qint64> EndOfPlaces(const QString& output);

}  // namespace Conversion::AviPictures
