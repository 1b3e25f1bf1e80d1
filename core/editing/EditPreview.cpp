/*
 * Builds the ffmpeg and ffplay command lines and option texts of the editing-profile window, and
 * runs some of them through ToolRunner. FrameGrab, Audition, BorderDetection and EqualizerPipeline
 * only assemble arguments. GrabFrame, DetectBorders and PlayEqualized run them with
 * ToolRunner::RunCaptured, map the run to a RunOutcome through OutcomeOf, and turn failures into
 * text through FailureOf or Player::PipeFailure. The preview and explorer options are plain
 * strings built from box texts and fractions, with numbers written through SingleText. Option
 * names come from FfmpegTools' shared state, read on each call.
 */
#include "core/editing/EditPreview.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "core/editing/EditFields.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Player.h"
#include "core/ground/FileArguments.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"

namespace EditPreview {

using EditFields::RoundHalfEven;
using EditFields::SingleText;

namespace {

const FfmpegOptionNames& Opt() { return FfmpegTools::State().OptNames; }

// The raw stream that ffplay reads from the pipe.
QStringList PipeOutputArguments() {
  // Uncompressed 16-bit PCM audio and raw yuv420p video in a Matroska container on standard
  // output: the stream that EqualizerPipeline's ffplay reads from pipe:0.
  return {Opt().Format, "matroska",        Opt().AudioCodec, "pcm_s16le", Opt().VideoCodec,
          "rawvideo",   Opt().PixelFormat, "yuv420p",        "pipe:1"};
}

// What a finished run of the runner came to.
RunOutcome OutcomeOf(ToolRunner::RunResult result, int exitCode) {
  // Busy is checked first because a busy runner ran nothing. Otherwise only a run that ran and
  // exited 0 is Done; a run that never ran, or exited non-zero, is Failed.
  if (result == ToolRunner::RunResult::Busy) return RunOutcome::Busy;
  return result == ToolRunner::RunResult::Ran && exitCode == 0 ? RunOutcome::Done
                                                               : RunOutcome::Failed;
}

// How a run of one tool failed, with what it said last; "" when it did not
// fail, was stopped or never ran for another tool.
QString FailureOf(const QString& program, const ToolRunner::RunOutcome& run) {
  // Only a run that ran, was not stopped, exited non-zero and left at least one end record gets
  // the text built from its first end. Every other case is handed to Lang::TxtToolFailure.
  if (run.result != ToolRunner::RunResult::Ran || run.stopped || run.exitCode == 0 ||
      run.ends.isEmpty())
    return Lang::TxtToolFailure(program, run);
  return Lang::TxtToolEnded(program, run.ends.first());
}

// A grab that ended well without a frame: "" where ffmpeg says that it found
// no picture there (past the file's end), else how it failed to answer.
QString WithoutFrame(const QString& program, const QString& said) {
  // The test matches ffmpeg's own message text, so a grab past the file's end reports no failure.
  if (said.contains(QLatin1String("Output file is empty"))) return {};
  return said.trimmed().isEmpty() ? Lang::TxtToolSaidNothing(program)
                                  : Lang::TxtToolAnswerUnreadable(program, said);
}

}  // namespace

Command FrameGrab(const QString& testFile, const QString& frameFile, const QString& seekText) {
  QStringList args;
  // The seek goes before the input, so ffmpeg seeks in the input file; with no seek, the grab
  // takes the first frame.
  if (!seekText.isEmpty()) args << Opt().Seek << seekText;
  // One MJPEG frame with no audio, written over any existing frameFile.
  args << FileArguments::Input(testFile) << Opt().Format << "mjpeg" << Opt().NoAudio
       << Opt().VideoFrames << "1" << Opt().Overwrite << frameFile;
  return {FfmpegTools::State().FfmpegPath, args};
}

RunOutcome GrabFrame(const QString& testFile, const QString& frameFile, const QString& seekText,
                     QString* failure) {
  const Command grab = FrameGrab(testFile, frameFile, seekText);
  // A busy runner touches nothing: the frame shown stays.
  if (ToolRunner::GetState() == ToolRunner::RunState::Idle) QFile::remove(frameFile);
  const ToolRunner::RunOutcome run = ToolRunner::RunCaptured({.pipeline = {grab}});
  if (failure) *failure = FailureOf(grab.program, run);
  // A grab that exited 0 but left an empty or missing file (QFileInfo reports size 0 for both)
  // replaces the failure text with WithoutFrame's verdict. The outcome is still Done.
  if (failure && run.result == ToolRunner::RunResult::Ran && !run.stopped && run.exitCode == 0 &&
      QFileInfo(frameFile).size() == 0)
    *failure = WithoutFrame(grab.program, run.ends.value(0).lastWords);
  return OutcomeOf(run.result, run.exitCode);
}

Command Audition(const QString& testFile, const QString& posText, const QString& volText) {
  // volText goes straight into the volume filter, so it must already be a factor ffmpeg can read;
  // ffplay closes itself after seven seconds from posText.
  return {FfmpegTools::State().FfplayPath,
          QStringList{Opt().NoDisplay, Opt().AutoExit, Opt().Seek, posText, Opt().Duration, "7",
                      Opt().AudioFilter, "volume=" + volText} +
              FileArguments::Input(testFile)};
}

Command BorderDetection(const QString& testFile, const QString& posText) {
  // Seeks in the input, decodes one second and throws the frames away into the null format. The
  // crop values come back only in ffmpeg's messages, which ParseCropDetect reads.
  return {FfmpegTools::State().FfmpegPath,
          QStringList{Opt().Seek, posText} + FileArguments::Input(testFile) +
              QStringList{Opt().Format, "null", Opt().Duration, "1", Opt().VideoFilter,
                          "cropdetect", "md5:"}};
}

std::optional<Rect> ParseCropDetect(const QString& output, int exitCode, int frameWidth,
                                    int frameHeight) {
  // A zero frame size would divide by zero below; a positive exit code means ffmpeg failed.
  if (exitCode > 0 || frameWidth == 0 || frameHeight == 0) return std::nullopt;
  const qsizetype start = output.indexOf("crop=");
  if (start < 0) return std::nullopt;
  // The crop line must end in a newline, so a last line cut off without one is not read.
  const qsizetype end = output.indexOf('\n', start);
  if (end < 0) return std::nullopt;
  // Skips the five characters of "crop=" and splits W:H:X:Y; any parts after the fourth are
  // ignored.
  const QStringList parts = output.mid(start + 5, end - start - 5).split(':');
  if (parts.size() < 4) return std::nullopt;
  std::array<int, 4> pixels{};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    // toShort refuses numbers outside -32768..32767 as well as text that is not a number.
    pixels[i] = parts[i].trimmed().toShort(&ok);
    if (!ok) return std::nullopt;
  }
  // On an all-black frame cropdetect reports a negative size: no borders found.
  if (pixels[0] <= 0 || pixels[1] <= 0) return std::nullopt;
  // Example: a 720x576 frame with crop=720:560:0:8 gives left 0, top 8/576 ≈ 0.0139, width 1 and
  // height 560/576 ≈ 0.9722.
  return Rect{float(pixels[2]) / float(frameWidth), float(pixels[3]) / float(frameHeight),
              float(pixels[0]) / float(frameWidth), float(pixels[1]) / float(frameHeight)};
}

DetectedBorders DetectBorders(const QString& testFile, const QString& posText, int frameWidth,
                              int frameHeight) {
  const Command detection = BorderDetection(testFile, posText);
  const ToolRunner::RunOutcome run =
      ToolRunner::RunCaptured({.pipeline = {detection}, .maxKeep = -1});
  // Busy returns the default rectangle and no failure text. A run that never ran is not parsed and
  // ends as Failed below.
  if (run.result == ToolRunner::RunResult::Busy) return {RunOutcome::Busy};
  const std::optional<Rect> rect =
      run.result == ToolRunner::RunResult::Ran
          ? ParseCropDetect(run.output, run.exitCode, frameWidth, frameHeight)
          : std::nullopt;
  // A failed run and a clean run without a usable crop line both land here; in either case the
  // text comes from FailureOf.
  if (!rect) return {RunOutcome::Failed, {}, FailureOf(detection.program, run)};
  return {RunOutcome::Done, *rect};
}

QString PlayRangeOptions(float rangeLeft, float rangeWidth, float duration) {
  QString params;
  // A start at 0 adds no seek, and a zero width adds no duration. Example: rangeLeft 0.25,
  // rangeWidth 0.5 and duration 120 give a seek of 30 and a duration of 60.
  if (rangeLeft > 0) params = Opt().Seek + " " + SingleText(rangeLeft * duration);
  if (rangeWidth > 0) params += " " + Opt().Duration + " " + SingleText(rangeWidth * duration);
  return params;
}

QString PlayCropOptions(float barLeft, float barWidth, float duration, const Rect& crop) {
  QString params;
  // -2 marks "no position"; otherwise playback starts at the bar's right edge, (barLeft +
  // barWidth) × duration.
  if (barLeft > -2) params = Opt().Seek + " " + SingleText((barLeft + barWidth) * duration);
  // A fraction of 1 or more stands for the whole input size, so a full-frame crop adds no filter
  // at all.
  const QString w = crop.width < 1 ? SingleText(crop.width) + "*iw" : QString("iw");
  const QString h = crop.height < 1 ? SingleText(crop.height) + "*ih" : QString("ih");
  if (w != "iw" || h != "ih") {
    // Example: width 0.5, height 1, left 0.25 and top 0 give crop=0.5*iw:ih:0.25*iw:0*ih,setdar.
    params += " " + Opt().VideoFilter + " crop=" + w + ":" + h + ":" + SingleText(crop.left) +
              "*iw:" + SingleText(crop.top) + "*ih,setdar";
  }
  return params;
}

QString UnitTerm(const QString& box, SizeUnit unit, const QStringList& suffixes) {
  if (box.isEmpty()) return QString();
  if (unit == SizeUnit::Pixels) {
    double value = 0;
    // A box that holds no number (a lone ".") counts as empty.
    if (!EditFields::IsNumeric(box, &value)) return QString();
    // The value passes through single precision before the floor, so "12.7" gives "12" and "-3.5"
    // gives "-4".
    return SingleText(float(std::floor(float(value))));
  }
  // A unit outside the list (a damaged file's byte) adds no suffix.
  const int place = int(unit);
  // Unit number n takes suffixes[n - 1]; in CropOptions' width list, the unit numbered 3 gives
  // "*oh".
  if (place - 1 < suffixes.size()) return box + suffixes[place - 1];
  return box;
}

QString CropOptions(const UnitBox& width, const UnitBox& height, const UnitBox& left,
                    const UnitBox& top) {
  // Width may be given as a fraction of the output height and height as a fraction of the output
  // width, which is why the third suffix differs between the two lists. Left and top accept all
  // four suffixes.
  QString w = UnitTerm(width.text, width.unit, {"*iw", "*ih", "*oh"});
  QString h = UnitTerm(height.text, height.unit, {"*iw", "*ih", "*ow"});
  QString x = UnitTerm(left.text, left.unit, {"*iw", "*ih", "*ow", "*oh"});
  QString y = UnitTerm(top.text, top.unit, {"*iw", "*ih", "*ow", "*oh"});
  // An empty or "0" size keeps the whole input dimension, and an empty position centres the crop,
  // but a typed "0" position stays 0. Example: width "640" in pixels with every other box empty
  // gives crop=640:ih:(iw-ow)/2:(ih-oh)/2.
  if (w.isEmpty() || w == "0") w = "iw";
  if (h.isEmpty() || h == "0") h = "ih";
  if (x.isEmpty()) x = "(iw-ow)/2";
  if (y.isEmpty()) y = "(ih-oh)/2";
  return Opt().VideoFilter + " crop=" + w + ":" + h + ":" + x + ":" + y;
}

QString ResizeOptions(const UnitBox& width, const UnitBox& height, AspectSetting aspectMode,
                      const QString& ratio) {
  QString w = UnitTerm(width.text, width.unit, {"*iw", "*ih", "*oh"});
  QString h = UnitTerm(height.text, height.unit, {"*iw", "*ih", "*ow"});
  if (w.isEmpty() || w == "0") w = "iw";
  if (h.isEmpty() || h == "0") h = "ih";
  QString aspect;
  // FromRatio adds the typed ratio only when one is given, FitFinalSize adds a bare setdar, and
  // any other mode adds nothing.
  if (aspectMode == AspectSetting::FromRatio && !ratio.isEmpty()) aspect = ",setdar=" + ratio;
  if (aspectMode == AspectSetting::FitFinalSize) aspect = ",setdar";
  return Opt().VideoFilter + " scale=" + w + ":" + h + aspect;
}

QString VolumeOptions(const QString& percent) {
  double value = 0;
  QString factor = "1";
  // The box holds a percentage: "150" gives volume=1.5. A box that is not a number gives the
  // neutral factor 1.
  if (EditFields::IsNumeric(percent, &value)) factor = SingleText(float(value / 100.0));
  return Opt().AudioFilter + " volume=" + factor;
}

QString BorderOptions(const UnitBox& left, const UnitBox& right, const UnitBox& top,
                      const UnitBox& bottom, const QString& color) {
  // Only the two input-size units get a suffix. Every other unit, pixels included, uses the box
  // text as typed, without the rounding UnitTerm applies.
  auto suffix = [](SizeUnit unit) {
    return unit == SizeUnit::InputWidth    ? QString("*iw")
           : unit == SizeUnit::InputHeight ? "*ih"
                                           : "";
  };
  QString e = "iw";
  QString l;
  QString t;
  if (!left.text.isEmpty()) {
    l = left.text + suffix(left.unit);
    e += "+" + l;
  }
  if (!right.text.isEmpty()) e += "+" + right.text + suffix(right.unit);
  // The padded size adds both borders to each dimension, while the picture's offset is just the
  // left and top borders. Example: left "10" in pixels, right "0.1" in input widths and bottom
  // "20" give pad=iw+10+0.1*iw:ih+20:10:0 followed by the colour.
  e += ":ih";
  if (!top.text.isEmpty()) {
    t = top.text + suffix(top.unit);
    e += "+" + t;
  }
  if (!bottom.text.isEmpty()) e += "+" + bottom.text + suffix(bottom.unit);
  if (l.isEmpty()) l = "0";
  if (t.isEmpty()) t = "0";
  // An empty colour is black, as in the conversion.
  return Opt().VideoFilter + " pad=" + e + ":" + l + ":" + t + ":" +
         (color.isEmpty() ? QString("000000") : color);
}

QString RemoveTrackOptions(bool audio, bool video, bool subtitles) {
  QString options;
  if (audio) options = Opt().NoAudio;
  if (video) options += " " + Opt().NoVideo;
  if (subtitles) options += " " + Opt().NoSubtitles;
  return options;
}

QString EqualizerChain(const std::array<QString, 10>& frequencies,
                       const std::array<QString, 10>& widths,
                       const std::array<QString, 10>& gains) {
  QStringList bands;
  for (int i = 0; i < 10; ++i) {
    // The test compares text, so a gain of "0" skips the band but "0.0" does not. width_type=o
    // gives each band's width in octaves.
    if (gains[i] == "0") continue;
    bands << "equalizer=f=" + frequencies[i] + ":width_type=o:width=" + widths[i] +
                 ":gain=" + gains[i];
  }
  return bands.join(',');
}

Pipeline EqualizerPipeline(const QString& testFile, const QString& chain) {
  QStringList args = FileArguments::Input(testFile);
  if (!chain.isEmpty()) args << Opt().AudioFilter << chain;
  args << PipeOutputArguments();
  // Two commands: ffmpeg filters the test file and writes to its standard output, and ffplay reads
  // that stream from pipe:0.
  return {{FfmpegTools::State().FfmpegPath, args}, {FfmpegTools::State().FfplayPath, {"pipe:0"}}};
}

RunOutcome PlayEqualized(const QString& testFile, const QString& chain, QString* failure) {
  const Pipeline pipeline = EqualizerPipeline(testFile, chain);
  const ToolRunner::RunOutcome run = ToolRunner::RunCaptured(
      {.pipeline = pipeline, .workDir = QFileInfo(FfmpegTools::State().FfmpegPath).path()});
  const QString failed = Player::PipeFailure(pipeline, run);
  if (failure) *failure = failed;
  // A failure that Player::PipeFailure finds in either tool overrides the runner's result; with
  // none, the result and exit code decide.
  if (failed.isEmpty()) return OutcomeOf(run.result, run.exitCode);
  return RunOutcome::Failed;
}

TrimTimes RangeTrimTimes(double rangeLeft, double rangeWidth, bool endMarked, float duration) {
  // A start at or below 0 is 0. The length counts only when the end was marked and the range
  // covers part, but not all, of the file.
  const float start = rangeLeft > 0 ? float(rangeLeft) * duration : 0.0f;
  const float length =
      endMarked && rangeWidth > 0 && rangeWidth < 1 ? float(rangeWidth) * duration : 0.0f;
  // The start is rounded half-even to two decimals, but the end is built from the unrounded start.
  // Example: duration 100, rangeLeft 0.125, rangeWidth 0.5 with the end marked give start "12.5"
  // and end "62.5"; rangeWidth 1 gives end "".
  return {start == 0 ? QString() : SingleText(float(RoundHalfEven(start, 2))),
          length == 0 ? QString() : SingleText(start + length)};
}

namespace {

// Whole pixels of a fraction of a size. The fractions are singles, so a
// detected 560 of 576 lines comes back as 559.99998; the small margin keeps
// such a value whole instead of losing a pixel.
QString WholePixels(int size, double fraction) {
  return QString::number(qint64(std::floor(size * fraction + 1e-3)));
}

}  // namespace

CropPixels RectPixels(const QRectF& crop, int frameWidth, int frameHeight) {
  // Width and left scale by the frame width, height and top by the frame height; each is floored
  // separately.
  return {WholePixels(frameWidth, crop.width()), WholePixels(frameHeight, crop.height()),
          WholePixels(frameWidth, crop.left()), WholePixels(frameHeight, crop.top())};
}

TestFileFacts FactsOf(const MediaInfo& info) {
  TestFileFacts facts;
  facts.hasVideo = info.HasVideo;
  facts.hasAudio = info.HasAudio;
  bool ok = false;
  // The duration is kept only when it parses and is finite, so an unreadable text leaves 0.
  const float duration = info.Duration.toFloat(&ok);
  if (ok && std::isfinite(duration)) facts.duration = duration;
  if (facts.hasVideo && !info.VideoSize.isEmpty()) {
    const QStringList parts = info.VideoSize.split('x');
    // No picture is wider or taller than 32767 pixels: a larger number is a misreading.
    const int width = parts.first().toShort(&ok);
    if (ok) facts.width = width;
    const int height = parts.last().toShort(&ok);
    // With no "x", the list holds one part and first equals last, so the height is taken only when
    // there were at least two parts. Example: "1920x1080" gives 1920 and 1080.
    if (ok && parts.size() >= 2) facts.height = height;
  }
  if (!info.AspectRatio.isEmpty()) {
    const QStringList parts = info.AspectRatio.split(':');
    bool okLast = false;
    const float first = parts.first().toFloat(&ok);
    const float last = parts.last().toFloat(&okLast);
    // Both parts must parse and the divisor must not be zero: "16:9" gives 1.7778, while "4:0"
    // leaves 0.
    if (ok && okLast && parts.size() >= 2 && last != 0) facts.aspect = first / last;
  }
  return facts;
}

}  // namespace EditPreview
