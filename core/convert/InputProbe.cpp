/*
 * Builds the text shown for an analysed input: a fixed table of labels paired with pointers into
 * the MediaInfo, each value shortened and then flattened onto its label's line.
 */
#include "core/convert/InputProbe.h"

#include <utility>

#include "core/frame/MediaInfo.h"
#include "core/ground/MessageFit.h"

namespace InputProbe {

namespace {

// Every control character, such as a line break, carriage return or tab, becomes one space, so the
// text keeps its length.
QString OneLine(QString text) {
  for (QChar& character : text)
    if (character.category() == QChar::Other_Control) character = ' ';
  return text;
}

}  // namespace

QString Report(const MediaInfo& info) {
  // Pointers, not copies: the report reads each field of info as it stands when it is built, in
  // this order.
  const std::pair<const char*, const QString*> lines[] = {
      {"Track: ", &info.Track},
      {"Artist: ", &info.Artist},
      {"Title: ", &info.Title},
      {"Album: ", &info.Album},
      {"Genre: ", &info.Genre},
      {"Duration (s): ", &info.Duration},
      {"Format: ", &info.Container},
      {"Bitrate: ", &info.Bitrate},
      {"Audio codec: ", &info.AudioCodec},
      {"Audio codec tag: ", &info.AudioCodecTag},
      {"Audio bitrate (bits/s): ", &info.AudioBitrate},
      {"Audio channels: ", &info.AudioChannels},
      {"Audio sample rate (hz): ", &info.AudioSampleRate},
      {"Video codec: ", &info.VideoCodec},
      {"Video codec tag: ", &info.VideoCodecTag},
      {"Video bitrate (bits/s): ", &info.VideoBitrate},
      {"Video size (width x height, pixels): ", &info.VideoSize},
      {"Video fps: ", &info.VideoFrameRate},
      {"Aspect ratio: ", &info.AspectRatio},
      {"Video pixel format: ", &info.VideoPixelFormat},
      {"Subtitle codec: ", &info.SubtitleCodec},
  };
  // An empty field still gives its line, as the label followed by nothing.
  QString report;
  // A tag over several lines is shown on its label's line, so that no line of
  // it reads as another field.
  for (const auto& [label, value] : lines)
    report += label + OneLine(MessageFit::Shortened(*value)) + "\n";
  return report;
}

}  // namespace InputProbe
