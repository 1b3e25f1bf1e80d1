/*
 * Builds the table of command rows a conversion runs: ffmpeg rows, rows for external encoder
 * programs, and a last row that writes the output. Build loads the format profile, finds the
 * encoder programs, picks the output's extension and adds the concat options. It then loads the
 * editing profile, merges the removals of tracks, applies a test duration and appends size and
 * aspect, and only then fills the cells. Any step can stop the build with a TableFailure, and
 * BuildTable then hands back an empty table. Options are matched and written by the names in
 * FfmpegTools' state.
 */
#include "core/convert/CommandTable.h"

#include <QFileInfo>
#include <optional>

#include "core/convert/ProfileCompiler.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/FfmpegValues.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"

namespace Conversion {

namespace {

const FfmpegOptionNames& Opt() { return FfmpegTools::State().OptNames; }

// Column 2 of an ffmpeg row: each piece after a blank, then " -i ".
QString BeforeInput(std::initializer_list<QString> pieces) {
  // BeforeInput({"-a", ""}) gives " -a  -i ": each blank piece still adds a blank, and FillTable's
  // CollapseSpaces removes the doubled one.
  QString text;
  for (const QString& piece : pieces) text += " " + piece;
  return text + " -i ";
}

// Column 3 of an ffmpeg row: each piece after a blank, then a blank.
QString BeforeOutput(std::initializer_list<QString> pieces) {
  QString text;
  for (const QString& piece : pieces) text += " " + piece;
  return text + " ";
}

// Everything a build gathers before it writes the cells.
struct BuildState {
  ConversionChoices choices;
  CompiledFormat format;
  CompiledEdit edit;
  QString extension;
  // The duration option for a test run, or empty. Build puts it in place of the edit's duration
  // only after the editing profile is loaded, so it wins over the profile's.
  QString testOption;
};

TableFailure LoadFormatProfile(BuildState& b) {
  // With no format profile chosen, the format stays default-built and the build goes on.
  if (Session::State().FormatProfilePath.isEmpty()) return TableFailure::None;
  FormatStatus status = FormatStatus::Compiled;
  b.format = LoadFormat(Session::State().FormatProfilePath, status);
  switch (status) {
    case FormatStatus::Compiled:
      return TableFailure::None;
    case FormatStatus::FileMissing:
      return TableFailure::FormatProfileMissing;
    case FormatStatus::ReadError:
      return TableFailure::FormatProfileUnreadable;
    case FormatStatus::AudioEncoderFailed:
      return TableFailure::AudioEncoderUnusable;
    case FormatStatus::VideoEncoderFailed:
      return TableFailure::VideoEncoderUnusable;
  }
  // Reached only for a status that none of the cases above names.
  return TableFailure::VideoEncoderUnusable;
}

// The encoder program, found on disk or located by the user. False when the
// user agreed to look for it and then chose nothing.
bool FindEncoderProgram(const QString& name, CompiledCodec& codec, bool isVideo,
                        const EncoderLocator& locate) {
  // No external encoder is named, so there is no program to find.
  if (name.isEmpty()) return true;
  codec.ExePath = ResolveCodecExecutable(codec.ExePath, name, isVideo);
  // Found, or no one to ask: the build goes on, and with no locator an empty path is kept as it
  // is.
  if (!codec.ExePath.isEmpty() || !locate) return true;
  const std::optional<QString> located = locate(isVideo);
  if (!located) return false;
  codec.ExePath = *located;  // "": the run fails at that stage instead
  return true;
}

bool IsAutomaticEntry(const QString& text) {
  // Matched without regard to case against the automatic entry's text in angle brackets.
  return text.toLower() == ("<" + Lang::TxtAutomatic() + ">").toLower();
}

// A typed ".mp4" means "mp4": the output name gets its own dot.
QString WithoutLeadingDots(const QString& extension) {
  QString text = extension.trimmed();
  while (text.startsWith('.')) text.remove(0, 1);
  return text;
}

TableFailure ChooseExtension(BuildState& b, QString& ffmpegFailure) {
  QString extension;
  // A joined or single output takes its extension first from the output file's name. After that
  // come a typed extension (unless it is the automatic entry), then the format profile's, and last
  // the one ffmpeg names for the container.
  if (b.choices.OutputMode == OutputJoined || b.choices.OutputMode == OutputOneFile) {
    extension = WithoutLeadingDots(QFileInfo(Session::State().OutputFile).suffix());
  }
  if (extension.isEmpty() && !IsAutomaticEntry(b.choices.ExtensionText)) {
    extension = WithoutLeadingDots(b.choices.ExtensionText);
  }
  if (extension.isEmpty()) extension = WithoutLeadingDots(b.format.Extension);
  if (extension.isEmpty()) {
    bool stopped = false;
    const std::optional<QString> told =
        GetMuxerExtension(GetFormatOption(b.format.OutputOptions), &stopped, &ffmpegFailure);
    // Stopping is checked before the failure text, and that before the lack of an answer, since
    // GetMuxerExtension gives nothing in all three cases.
    if (stopped) return TableFailure::Stopped;
    if (!ffmpegFailure.isEmpty()) return TableFailure::FfmpegFailed;
    if (!told) return TableFailure::FfmpegNotFound;
    extension = *told;
  }
  // A container that ffmpeg knows but names no extension for, or one it does not know, ends up
  // here empty.
  if (extension.isEmpty()) return TableFailure::NoFileExtension;
  b.format.Extension = extension;
  return TableFailure::None;
}

// The concat demuxer refuses absolute paths in its list unless told it is safe.
// Its own clock already starts each file at its first picture shown, but the
// start it reports counts the packets an MP4's edit list hides, and ffmpeg
// would move everything that much later: "-seek_timestamp" keeps the clock,
// and a start is then taken on it.
void AddConcatInput(BuildState& b) {
  if (b.choices.OutputMode != OutputJoined) return;
  CompiledFormat& format = b.format;
  // Padded with blanks and lowered so that an option at either end is matched whole, and one the
  // profile already gives, in any case, is not added again.
  const QString options = (" " + format.InputOptions + " ").toLower();
  if (!options.contains(" " + Opt().Format + " concat "))
    format.InputOptions += " " + Opt().Format + " concat ";
  if (!options.contains(" -safe ")) format.InputOptions += " -safe 0 ";
  if (!options.contains(" -seek_timestamp ")) format.InputOptions += " -seek_timestamp 1 ";
}

TableFailure LoadEditingProfile(BuildState& b, QString& filterPath) {
  if (Session::State().EditProfilePath.isEmpty()) return TableFailure::None;
  EditStatus status = EditStatus::Compiled;
  b.edit = LoadEditProfile(Session::State().EditProfilePath, status, filterPath);
  switch (status) {
    case EditStatus::Compiled:
      break;
    case EditStatus::FileMissing:
      return TableFailure::EditProfileMissing;
    case EditStatus::ReadError:
      return TableFailure::EditProfileUnreadable;
    case EditStatus::AllTracksRemoved:
      return TableFailure::AllTracksRemoved;
    case EditStatus::FilterUnreadable:
      return TableFailure::FilterUnreadable;
    case EditStatus::AudioFailed:
      return TableFailure::AudioEditUnusable;
    case EditStatus::TrimFailed:
      return TableFailure::TrimUnusable;
  }
  // An edit that needs several inputs is refused in every output mode except a single output file.
  if (b.edit.NeedsMultipleInputs && b.choices.OutputMode != OutputOneFile)
    return TableFailure::FiltersNeedOneFile;
  return TableFailure::None;
}

bool MergeRemovals(BuildState& b) {
  CompiledEdit& e = b.edit;
  CompiledFormat& f = b.format;
  // The editing profile's removals win; the format profile's only fill those the edit leaves
  // empty.
  if (e.NoAudioOption.isEmpty()) e.NoAudioOption = f.NoAudioOption;
  if (e.NoVideoOption.isEmpty()) e.NoVideoOption = f.NoVideoOption;
  if (e.NoSubtitlesOption.isEmpty()) e.NoSubtitlesOption = f.NoSubtitlesOption;
  // Removing audio, video and subtitles together leaves nothing to write, and Build reports that
  // all tracks are removed.
  if (!e.NoAudioOption.isEmpty() && !e.NoVideoOption.isEmpty() && !e.NoSubtitlesOption.isEmpty())
    return false;
  if (!e.NoAudioOption.isEmpty()) {
    // A removed track loses its filters, options and external encoder name, so FillTable neither
    // extracts, encodes nor filters it.
    e.AudioFilterOptions.clear();
    f.AudioOptions.clear();
    f.AudioExtCodecName.clear();
  }
  if (!e.NoVideoOption.isEmpty()) {
    e.VideoFilterOptions.clear();
    f.VideoOptions.clear();
    f.VideoExtCodecName.clear();
    f.AspectOption.clear();
    f.SizeOption.clear();
    e.OwnSize = false;
    e.OwnAspect = false;
  }
  if (!e.NoSubtitlesOption.isEmpty()) f.SubtitleCodecOption.clear();
  return true;
}

// "-s" and "-aspect" follow the "-vf" chain, unless the editing profile sizes
// or shapes the picture itself.
void AppendSizeAndAspect(BuildState& b) {
  // With the video removed there is no filter chain to add to.
  if (!b.edit.NoVideoOption.isEmpty()) return;
  const bool external = !b.format.VideoExtCodecName.isEmpty();
  const CompiledCodec& codec = b.format.VideoCodec;
  if (!b.edit.OwnSize) {
    // With an external video encoder, the codec's own size and aspect options are used; otherwise
    // the format's are.
    const QString& size = external ? codec.SizeOption : b.format.SizeOption;
    b.edit.VideoFilterOptions = TrimSpaces(b.edit.VideoFilterOptions) + " " + size;
  }
  if (!b.edit.OwnAspect) {
    const QString& aspect = external ? codec.AspectOption : b.format.AspectOption;
    b.edit.VideoFilterOptions = TrimSpaces(b.edit.VideoFilterOptions) + " " + aspect;
  }
}

void SetRow(CommandTable& t, int row, StageKind kind, const QString& program, const QString& before,
            const QString& after, const QString& extension) {
  // Rows are numbered from 1, while the lists behind them start at 0.
  t.Kinds[row - 1] = kind;
  t.Programs[row - 1] = program;
  // A row that moves tracks has an empty program, and its cell shows "<copy>" in place of a quoted
  // path.
  t.At(row, TableColumn::Program) = kind == StageKind::MoveTracks
                                        ? QStringLiteral("<copy>")
                                        : CommandLine::QuoteArgument(program);
  t.At(row, TableColumn::BeforeInput) = before;
  t.At(row, TableColumn::BeforeOutput) = after;
  t.At(row, TableColumn::Extension) = extension;
}

// Each ffmpeg encoding row gets a second pass in the row below it.
void AddSecondPass(CommandTable& t, int row) {
  const int copy = row + 1;
  // Whatever the row below held is overwritten by a copy of this row. The two then differ only in
  // the pass number appended, 1 above and 2 below.
  t.Cells[copy - 1] = t.Cells[row - 1];
  t.Kinds[copy - 1] = t.Kinds[row - 1];
  t.Programs[copy - 1] = t.Programs[row - 1];
  t.At(row, TableColumn::BeforeOutput) += " " + Opt().Pass + " 1 ";
  t.At(copy, TableColumn::BeforeOutput) += " " + Opt().Pass + " 2 ";
}

CommandTable FillTable(const BuildState& b) {
  const CompiledFormat& f = b.format;
  const CompiledEdit& e = b.edit;
  const CompiledCodec& ac = f.AudioCodec;
  const CompiledCodec& vc = f.VideoCodec;
  const QString& ff = FfmpegTools::State().FfmpegPath;
  const QString& fx = f.Extension;
  const bool audioExternal = !f.AudioExtCodecName.isEmpty();
  const bool videoExternal = !f.VideoExtCodecName.isEmpty();
  const FfmpegOptionNames& o = Opt();
  const QString container = GetFormatOption(f.OutputOptions);
  const bool copyTracks = container.toLower() == o.Format + " <copy>";
  // "<copy>" orders the tracks moved rather than muxed; it is no container
  // ffmpeg knows, so a track that ffmpeg encodes alone is written without it.
  QString trackOptions = f.OutputOptions;
  if (copyTracks) trackOptions.replace(" " + container, QString());
  QList<int> passRows;
  CommandTable t;

  // An external audio encoder gets two rows. In the first, ffmpeg extracts the sound alone, with
  // no video or subtitles, into the codec's ffmpeg extension. In the second, the encoder runs the
  // codec's template into the codec's output extension.
  if (audioExternal) {
    SetRow(t, TableRow::AudioExtraction, StageKind::Ffmpeg, ff,
           BeforeInput({f.InputOptions, e.InputOptions, e.SeekOption}),
           BeforeOutput({ac.FfmpegOptions, e.DurationOption, e.AudioFilterOptions, e.OutputOptions,
                         o.Overwrite, o.NoVideo, o.NoSubtitles}),
           ac.FfmpegExt);
    SetRow(t, TableRow::AudioEncoding, StageKind::Encoder, ac.ExePath, " " + ac.CommandTemplate,
           QString(), ac.OutputExt);
  } else if (videoExternal && e.NoAudioOption.isEmpty()) {
    // Only the video is external, so ffmpeg encodes the sound and subtitles itself into the
    // output's extension. This row is the one that takes a second pass.
    SetRow(t, TableRow::AudioEncoding, StageKind::Ffmpeg, ff,
           BeforeInput({f.InputOptions, e.SeekOption, e.InputOptions}),
           BeforeOutput({trackOptions, f.AudioOptions, f.SubtitleCodecOption, e.AudioFilterOptions,
                         e.DurationOption, e.OutputOptions, o.Overwrite, o.NoVideo,
                         e.NoSubtitlesOption}),
           fx);
    passRows << TableRow::AudioEncoding;
  }
  if (videoExternal) {
    SetRow(t, TableRow::VideoExtraction, StageKind::Ffmpeg, ff,
           BeforeInput({f.InputOptions, e.InputOptions, e.SeekOption}),
           BeforeOutput({vc.FfmpegOptions, e.DurationOption, e.OutputOptions, e.VideoFilterOptions,
                         o.Overwrite, o.NoAudio, o.NoSubtitles}),
           vc.FfmpegExt);
    SetRow(t, TableRow::VideoEncoding, StageKind::Encoder, vc.ExePath, " " + vc.CommandTemplate,
           QString(), vc.OutputExt);
  } else if (audioExternal && e.NoVideoOption.isEmpty()) {
    SetRow(t, TableRow::VideoEncoding, StageKind::Ffmpeg, ff,
           BeforeInput({f.InputOptions, e.SeekOption, e.InputOptions}),
           BeforeOutput({trackOptions, f.VideoOptions, f.SubtitleCodecOption, e.VideoFilterOptions,
                         e.DurationOption, e.OutputOptions, o.Overwrite, o.NoAudio,
                         e.NoSubtitlesOption}),
           fx);
    passRows << TableRow::VideoEncoding;
  }
  // With any external encoder, the last row puts the pieces together: it moves the tracks with no
  // program when the container is "<copy>", and otherwise copies every codec with ffmpeg.
  if ((audioExternal || videoExternal) && copyTracks) {
    SetRow(t, TableRow::Output, StageKind::MoveTracks, QString(), QString(), QString(), fx);
  } else if (audioExternal || videoExternal) {
    SetRow(t, TableRow::Output, StageKind::Ffmpeg, ff, " -i ",
           BeforeOutput({container, o.AudioCodec, "copy", o.VideoCodec, "copy", o.SubtitleCodec,
                         "copy", o.Overwrite}),
           fx);
  } else {
    // With no external encoder, one ffmpeg row converts everything, and it is the only row that
    // takes a second pass.
    SetRow(
        t, TableRow::Output, StageKind::Ffmpeg, ff,
        BeforeInput({f.InputOptions, e.SeekOption, e.InputOptions}),
        BeforeOutput({f.OutputOptions, f.AudioOptions, f.SubtitleCodecOption, f.VideoOptions,
                      e.AudioFilterOptions, e.DurationOption, e.OutputOptions, e.VideoFilterOptions,
                      o.Overwrite, e.NoAudioOption, e.NoSubtitlesOption, e.NoVideoOption}),
        fx);
    passRows << TableRow::Output;
  }
  // Only ffmpeg encoding rows get a second pass; extraction rows, encoder rows and the row that
  // joins the pieces never do.
  if (b.choices.TwoPass) {
    for (int row : passRows) AddSecondPass(t, row);
  }
  for (auto& row : t.Cells) {
    // Empty pieces leave runs of blanks in every cell, and these are collapsed here, once the
    // cells are final.
    for (QString& cell : row) cell = CollapseSpaces(cell);
  }
  return t;
}

// The build up to its failure, or the whole of it.
TableFailure Build(const ConversionChoices& choices, const QString& testTime,
                   const EncoderLocator& locate, TableBuild& result) {
  BuildState b;
  b.choices = choices;
  if (!testTime.isEmpty()) {
    // A test of no time would write an output that holds nothing.
    const QString seconds = FfmpegValues::TimeToSeconds(testTime);
    if (seconds.isEmpty() || seconds.toDouble() <= 0) return TableFailure::InvalidTestDuration;
    b.testOption = Opt().Duration + " " + seconds;
  }
  if (const TableFailure failure = LoadFormatProfile(b); failure != TableFailure::None)
    return failure;
  // The audio program is sought before the video one, so a user who gives up on the audio program
  // is not asked for the video one.
  if (!FindEncoderProgram(b.format.AudioExtCodecName, b.format.AudioCodec, false, locate) ||
      !FindEncoderProgram(b.format.VideoExtCodecName, b.format.VideoCodec, true, locate))
    return TableFailure::EncoderNotLocated;
  // Set before the extension is chosen, so it is kept even when a later step fails.
  result.MultiOutput = b.format.MultipleOutputFiles;
  if (const TableFailure failure = ChooseExtension(b, result.FfmpegFailure);
      failure != TableFailure::None)
    return failure;
  AddConcatInput(b);
  if (const TableFailure failure = LoadEditingProfile(b, result.FilterPath);
      failure != TableFailure::None)
    return failure;
  if (!MergeRemovals(b)) return TableFailure::AllTracksRemoved;
  // A test duration replaces any duration the editing profile set.
  if (!b.testOption.isEmpty()) b.edit.DurationOption = b.testOption;
  // Runs after MergeRemovals, so a removed video gets no size or aspect options.
  AppendSizeAndAspect(b);
  result.Table = FillTable(b);
  return TableFailure::None;
}

}  // namespace

TableBuild BuildTable(const ConversionChoices& choices, const QString& testTime,
                      const EncoderLocator& locate) {
  TableBuild result;
  result.Failure = Build(choices, testTime, locate, result);
  // On failure only the table is emptied; MultiOutput, the ffmpeg failure text and the filter
  // path, where already set, are kept.
  if (result.Failure != TableFailure::None) result.Table = CommandTable();
  return result;
}

QString GetFormatOption(const QString& options) {
  // Padding with blanks lets the option be found at either end. With a format option named "-f",
  // "-y -f mp4 -c copy" gives "-f mp4", while "-f" with nothing after it gives empty text.
  const QString text = " " + options + " ";
  const QString key = " " + Opt().Format + " ";
  const qsizetype found = text.indexOf(key);
  if (found < 0) return QString();
  const qsizetype start = found + key.size();
  const qsizetype end = text.indexOf(' ', start);
  if (end < 0) return QString();
  return Opt().Format + " " + text.mid(start, end - start);
}

// Each word that ScanWords finds is copied exactly as it stands, blanks within it included. Only
// the gaps between words, and at either end, shrink each run of blanks to one.
QString CollapseSpaces(const QString& text) {
  QString result;
  qsizetype gapStart = 0;
  const auto addGap = [&](qsizetype end) {
    QString gap = text.mid(gapStart, end - gapStart);
    while (gap.contains("  ")) gap.replace("  ", " ");
    result += gap;
  };
  for (const CommandLine::TypedWord& word : CommandLine::ScanWords(text)) {
    addGap(word.start);
    result += text.mid(word.start, word.length);
    gapStart = word.start + word.length;
  }
  addGap(text.size());
  return result;
}

std::optional<QString> GetMuxerExtension(const QString& formatOption, bool* stopped,
                                         QString* failure) {
  // The first three characters are dropped as the option's name and its blank. With nothing after
  // them there is no muxer to ask, and the extension is empty.
  if (formatOption.size() <= 3) return QString();
  const QString name = formatOption.mid(3);
  const CommandLine::Pipeline help{{FfmpegTools::State().FfmpegPath, {"-h", "muxer=" + name}}};
  const ToolRunner::RunOutcome run = ToolRunner::RunCaptured({.pipeline = help, .maxKeep = -1});
  if (stopped) *stopped = run.stopped;
  // When ffmpeg did not run, or was stopped, no failure text is set; ChooseExtension then reports
  // this as stopped or as ffmpeg not found.
  if (run.result != ToolRunner::RunResult::Ran || run.stopped) return std::nullopt;
  // ffmpeg tells an unknown muxer with code 0: any other code is a failure,
  // never a container without an extension.
  const QString& program = help.front().program;
  if (run.exitCode != 0) {
    if (failure)
      *failure = run.ends.isEmpty() ? Lang::TxtToolFailure(program, run)
                                    : Lang::TxtToolEnded(program, run.ends.last());
    return std::nullopt;
  }
  const QString& output = run.output;
  // Its help heads a muxer it knows with "Muxer <name> [...]:" and names one
  // it does not: anything else is no answer, never a container without an
  // extension.
  if (!output.startsWith("Muxer " + name + " ") && !output.contains("\nMuxer " + name + " ") &&
      !output.contains("Unknown format '" + name + "'")) {
    if (failure)
      *failure = output.trimmed().isEmpty()
                     ? Lang::TxtToolSaidNothing(program)
                     : Lang::TxtToolAnswerUnreadable(program, run.ends.value(0).lastWords);
    return std::nullopt;
  }
  const QString marker = QStringLiteral("\n    Common extensions: ");
  const qsizetype found = output.indexOf(marker);
  // A muxer that ffmpeg does not know has no such line, so it ends with an empty extension, which
  // ChooseExtension reports as having no file extension.
  if (found < 0) return QString();
  const qsizetype start = found + marker.size();
  const qsizetype end = output.indexOf('\n', start);
  if (end < 0) return QString();
  const QString list = output.mid(start, end - start);
  qsizetype stop = list.indexOf(',');
  if (stop < 0) stop = list.indexOf('.');
  // A list of "mkv." gives "mkv" and "mov,qt." gives "mov": the first one listed, up to the first
  // comma, or up to the dot where there is no comma.
  if (stop < 0) return QString();
  return list.left(stop).trimmed();
}

}  // namespace Conversion
