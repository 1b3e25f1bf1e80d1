// The format editor's imports: an ffmpeg command line and the values probed from a file.
#include <QFileInfo>
#include <array>
#include <utility>

#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/CommandLine.h"

namespace FormatEditor {

namespace {

using P = FormatProfile;

// Typed options word by word: each word as typed (quotes included) and the
// argument it makes.
struct TypedOptions {
  // typed and arguments are parallel lists: index i in both is the same word. Every removal goes
  // through RemoveWords so that the two stay aligned.
  QStringList typed;
  QStringList arguments;
};

// Each word's start and length cut the raw text, so typed keeps quotes and escapes as written,
// while arguments holds the value the word stands for.
TypedOptions ScanOptions(const QString& text) {
  TypedOptions options;
  for (const CommandLine::TypedWord& word : CommandLine::ScanWords(text)) {
    options.typed << text.mid(word.start, word.length);
    options.arguments << word.value;
  }
  return options;
}

void RemoveWords(TypedOptions& work, qsizetype at, qsizetype count) {
  work.typed.remove(at, count);
  work.arguments.remove(at, count);
}

// The word after the first option word, as typed; nothing when the option is
// absent or is the last word. Every "option value" pair is taken out.
void TakeValue(TypedOptions& work, const QString& option, QString& field) {
  // The search matches the unquoted argument, but the field gets the typed form. With "-x 128k -x
  // 128k" both pairs go; with "-x 128k -x 192k" only the first is taken and removed, and the
  // second is left for the extra parameters.
  const qsizetype at = work.arguments.indexOf(option);
  // An option that is the last word leaves the field unchanged, and the word itself stays to end
  // up in the extra parameters.
  if (at < 0 || at + 1 >= work.arguments.size()) return;
  field = work.typed[at + 1];
  // i is not advanced after a removal, because the next word has moved into position i and still
  // has to be checked.
  for (qsizetype i = 0; i + 1 < work.arguments.size();) {
    if (work.arguments[i] == option && work.typed[i + 1] == field) {
      RemoveWords(work, i, 2);
    } else {
      ++i;
    }
  }
}

// Every occurrence of the flag is removed. The field is only ever set to true, so a flag missing
// from the text leaves it as it was.
void TakeFlag(TypedOptions& work, const QString& option, bool& field) {
  if (!work.arguments.contains(option)) return;
  field = true;
  for (qsizetype at = work.arguments.indexOf(option); at >= 0; at = work.arguments.indexOf(option))
    RemoveWords(work, at, 1);
}

void KeepRest(const TypedOptions& work, QString& extraParams) {
  // Leaving extraParams alone when no words are left keeps "absent changes nothing". The words
  // that remain are joined with single blanks, so the original spacing is lost.
  if (!work.typed.isEmpty()) extraParams = work.typed.join(' ');
}

}  // namespace

void ImportOptions(FormatProfile& profile, const QString& outputText, const QString& inputText) {
  const FfmpegOptionNames& o = FfmpegTools::State().OptNames;
  TypedOptions outputOptions = ScanOptions(outputText);
  // The order matters: each TakeValue removes its pair, so a value word that is itself an option
  // name is taken by whichever option comes first in this list.
  const std::array<std::pair<const QString*, QString P::*>, 21> outputValues = {{
      {&o.AudioQuality, &P::AudioQuality},
      {&o.AudioBitrate, &P::AudioBitrate},
      {&o.AudioMaxRate, &P::AudioMaxRate},
      {&o.VideoMaxRate, &P::VideoMaxRate},
      {&o.AudioMinRate, &P::AudioMinRate},
      {&o.VideoMinRate, &P::VideoMinRate},
      {&o.VideoBitrate, &P::VideoBitrate},
      {&o.Channels, &P::Channels},
      {&o.VideoQMax, &P::VideoQMax},
      {&o.VideoQMin, &P::VideoQMin},
      {&o.AudioCodec, &P::AudioCodec},
      {&o.SubtitleCodec, &P::SubtitleCodec},
      {&o.VideoCodec, &P::VideoCodec},
      {&o.Format, &P::OutputContainer},
      {&o.Target, &P::Target},
      {&o.PixelFormat, &P::PixelFormat},
      {&o.Aspect, &P::AspectRatio},
      {&o.SampleRate, &P::SampleRate},
      {&o.Size, &P::FrameSize},
      {&o.VideoQuality, &P::VideoQuality},
      {&o.FrameRate, &P::FrameRate},
  }};
  // The flags come between "-f" and "-target" in the order options are taken.
  for (qsizetype i = 0; i < qsizetype(outputValues.size()); ++i) {
    // The flags are taken just before Target. A flag written after Target or any later option is
    // therefore a flag and not that option's value, while a flag written after an earlier option,
    // such as a codec, becomes that option's value.
    if (outputValues[i].first == &o.Target) {
      TakeFlag(outputOptions, o.NoAudio, profile.RemoveAudio);
      TakeFlag(outputOptions, o.NoSubtitles, profile.RemoveSubtitles);
      TakeFlag(outputOptions, o.NoVideo, profile.RemoveVideo);
    }
    TakeValue(outputOptions, *outputValues[i].first, profile.*outputValues[i].second);
  }
  KeepRest(outputOptions, profile.OutputExtraParams);

  // The input text reads only these five options and no flags. Everything else goes to
  // InputExtraParams.
  TypedOptions inputOptions = ScanOptions(inputText);
  const std::array<std::pair<const QString*, QString P::*>, 5> inputValues = {{
      {&o.AudioCodec, &P::InputAudioCodec},
      {&o.SubtitleCodec, &P::InputSubtitleCodec},
      {&o.VideoCodec, &P::InputVideoCodec},
      {&o.Format, &P::InputContainer},
      {&o.PixelFormat, &P::InputPixelFormat},
  }};
  for (const auto& [option, field] : inputValues) TakeValue(inputOptions, *option, profile.*field);
  KeepRest(inputOptions, profile.InputExtraParams);
}

void ImportCommandLine(const QString& outputOptions, const QString& inputOptions) {
  ImportOptions(State().CurrentFormat, outputOptions, inputOptions);
  // The rows of the current category are rebuilt so that the window, through Events(), shows the
  // imported values.
  BuildCategoryParams(State().CurrentCategory);
}

namespace {

// A line of the probe list: its label, what it shows after it, and where a
// ticked value goes: a field of the profile, or a codec tag's option.
struct ProbeLine {
  const char* label;
  QString MediaInfo::*value;  // nullptr: the file's extension
  QString P::*field;
  QString FfmpegOptionNames::*tagOption;
};

// This order is the order of ProbedValues, and so the index that ticked refers to in
// CopyProbedValues. Each line sets exactly one of field and tagOption.
const std::array<ProbeLine, 15> kProbeLines = {{
    {"Container: ", &MediaInfo::Container, &P::OutputContainer, nullptr},
    {"Audio codec: ", &MediaInfo::AudioCodec, &P::AudioCodec, nullptr},
    {"Audio bitrate (bits/s): ", &MediaInfo::AudioBitrate, &P::AudioBitrate, nullptr},
    {"Audio channels: ", &MediaInfo::AudioChannels, &P::Channels, nullptr},
    {"Audio sample rate (hz): ", &MediaInfo::AudioSampleRate, &P::SampleRate, nullptr},
    {"Video codec: ", &MediaInfo::VideoCodec, &P::VideoCodec, nullptr},
    {"Video bitrate (bits/s): ", &MediaInfo::VideoBitrate, &P::VideoBitrate, nullptr},
    {"Video size (width x height, pixels): ", &MediaInfo::VideoSize, &P::FrameSize, nullptr},
    {"Video fps: ", &MediaInfo::VideoFrameRate, &P::FrameRate, nullptr},
    {"Video pixel format: ", &MediaInfo::VideoPixelFormat, &P::PixelFormat, nullptr},
    {"Subtitle codec: ", &MediaInfo::SubtitleCodec, &P::SubtitleCodec, nullptr},
    {"File extension: ", nullptr, &P::Extension, nullptr},
    {"Aspect ratio: ", &MediaInfo::AspectRatio, &P::AspectRatio, nullptr},
    {"Audio codec tag: ", &MediaInfo::AudioCodecTag, nullptr, &FfmpegOptionNames::AudioTag},
    {"Video codec tag: ", &MediaInfo::VideoCodecTag, nullptr, &FfmpegOptionNames::VideoTag},
}};

}  // namespace

QList<ProbedValue> ProbedValues(const MediaInfo& info, const QString& path) {
  QList<ProbedValue> values;
  for (const ProbeLine& line : kProbeLines) {
    // suffix() is the text after the last dot: "clip.tar.mp4" gives "mp4", and a name with no dot
    // gives "", which CopyProbedValues skips.
    const QString value = line.value ? info.*line.value : QFileInfo(path).suffix();
    // ffprobe's header prints the demuxer's name after a blank, and the list
    // has always shown it so.
    const bool blankBefore = line.value == &MediaInfo::Container && !value.isEmpty();
    values << ProbedValue{
        .line = QString::fromLatin1(line.label) + (blankBefore ? " " : "") + value,
        .value = value,
        .field = line.field,
        .tagOption = line.tagOption};
  }
  return values;
}

QString SetTagOption(const QString& extraParams, const QString& option, const QString& tag) {
  // The tag is quoted once up front. The replacement uses the old word's typed start and length,
  // so an old value in quotes is swapped as a whole. Only the first occurrence of the option that
  // has a word after it is replaced.
  const QString word = CommandLine::QuoteArgument(tag);
  const QList<CommandLine::TypedWord> words = CommandLine::ScanWords(extraParams);
  for (qsizetype i = 0; i + 1 < words.size(); ++i) {
    if (words[i].value != option) continue;
    QString replaced = extraParams;
    return replaced.replace(words[i + 1].start, words[i + 1].length, word);
  }
  // trimmed() drops the leading blank when extraParams is empty, so "" becomes "option tag".
  return (extraParams + " " + option + " " + word).trimmed();
}

QStringList CopyProbedValues(FormatProfile& profile, const QList<ProbedValue>& values,
                             const QList<bool>& ticked) {
  QStringList refused;
  // The loop stops at the shorter list, so extra ticks or extra values are ignored.
  for (qsizetype i = 0; i < values.size() && i < ticked.size(); ++i) {
    const ProbedValue& probed = values[i];
    if (!ticked[i] || probed.value.isEmpty()) continue;
    // Tags skip the plain-word test because SetTagOption quotes them into one word.
    if (probed.tagOption) {
      const QString& option = FfmpegTools::State().OptNames.*probed.tagOption;
      profile.OutputExtraParams = SetTagOption(profile.OutputExtraParams, option, probed.value);
    } else if (!CommandLine::IsPlainWord(probed.value)) {
      refused << probed.line;
    } else {
      profile.*probed.field = probed.value;
    }
  }
  return refused;
}

ProbedImport ImportProbedValues(const QList<ProbedValue>& values, const QList<bool>& ticked) {
  // Returns before anything changes, so the rows are not rebuilt either.
  if (!ticked.contains(true)) return {.NothingTicked = true};
  const QStringList refused = CopyProbedValues(State().CurrentFormat, values, ticked);
  BuildCategoryParams(State().CurrentCategory);
  return {.Refused = refused};
}

}  // namespace FormatEditor
