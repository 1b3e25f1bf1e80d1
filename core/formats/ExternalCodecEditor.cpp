/*
 * Keeps the external codec definition being edited in State(), beside a copy as last saved, and
 * carries out the editor window's requests on it. Opening and importing first go through
 * CloseCodec, which asks whether to save when IsDirty finds the two copies differ. On success,
 * opening, importing and closing run MarkSaved and then RecordToControls. RecordToControls decides
 * audio or video from the file suffix, or from ImportedVideo when there is no file, and emits
 * RecordLoaded with the option captions. Parameter rows are edited in two steps: ParamFormFor
 * records EditIndex, and AcceptParameter writes the row back at that index.
 */
#include "core/formats/ExternalCodecEditor.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "core/convert/Conversion.h"
#include "core/frame/DataFolderManager.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/frame/TextViewer.h"
#include "core/ground/CommandLine.h"
#include "core/ground/FileServices.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/ProgramFolder.h"
#include "core/lang/Lang.h"

namespace ExternalCodecEditor {

Notifier& Events() { return State().Events; }

namespace {

// The two placeholder labels are the only labels allowed to contain < or >, and DeleteParameter
// never removes their rows.
const QString kInFile = QStringLiteral("<InFile>");
const QString kOutFile = QStringLiteral("<OutFile>");

// Builds a Required row carrying only a label; EnsureParamArray uses it to seed a definition that
// has no rows.
ExtCodecParam RequiredRow(const QString& label) {
  ExtCodecParam row;
  row.Label = label;
  row.Kind = ParamKind::Required;
  return row;
}

// Exact, case-sensitive match, unlike ParamLabelExists, so a label such as "<infile>" is refused
// as Invalid by AcceptParameter.
bool IsRequiredLabel(const QString& label) { return label == kInFile || label == kOutFile; }

// RecordToControls reads the type back from this suffix, and any suffix other than "qca" counts as
// video.
QString Extension(bool isVideo) { return isVideo ? QStringLiteral("qcv") : QStringLiteral("qca"); }

// The flags keep their values only when they already have the type's bounds.
void SizeFlags(int count) {
  DynArray<bool>& flags = State().CurrentCodec.Editable;
  // For example, an audio definition read with six flags from bound 1 keeps them, while choosing
  // video on it replaces them with ten cleared flags.
  if (flags.LowerBound == 1 && flags.Count() == count) return;
  flags = DynArray<bool>{1, QList<bool>(count, false)};
}

// Compares rows field by field but not their Value, so values filled in elsewhere never make the
// definition dirty; equal upper bounds and counts together imply equal lower bounds.
bool SameRows(const DynArray<ExtCodecParam>& a, const DynArray<ExtCodecParam>& b) {
  if (a.UpperBound() != b.UpperBound() || a.Count() != b.Count()) return false;
  for (qsizetype i = 0; i < a.Count(); ++i) {
    const ExtCodecParam& x = a.Items[i];
    const ExtCodecParam& y = b.Items[i];
    if (x.Label != y.Label || x.Suggested != y.Suggested || x.Switch != y.Switch ||
        x.Default != y.Default || x.Kind != y.Kind || x.OnlySuggested != y.OnlySuggested) {
      return false;
    }
  }
  return true;
}

// Indexes the zero-based Items list; -1, meaning a new row, is never valid.
bool ValidRow(int selected) {
  return selected >= 0 && selected < State().CurrentCodec.Params.Count();
}

}  // namespace

// The closing MarkSaved also seeds the two file rows and six flags before copying, so a fresh
// definition starts clean.
void Reset() {
  State().CurrentCodec = ExtCodecDef();
  State().CurrentPath.clear();
  State().CurrentIsVideo = false;
  State().EditIndex = -1;
  State().ImportedVideo = false;
  MarkSaved();
}

QString CodecFolder() { return ProgramFolder::AppFiles("ecodec"); }

// Record life cycle ---------------------------------------------------------

EditorFiles::Outcome SaveCodec(const QString& path) {
  QString target = path;
  // With no path the user picks a file; cancelling returns an outcome that is not done and has no
  // failures.
  if (target.isEmpty()) {
    target = DataFolderManager::ShowFileManager(CodecFolder(), Extension(State().CurrentIsVideo),
                                                DataFolderManager::Mode::SaveAs, true);
    if (target.isEmpty()) return {};
  }
  // The codec folder is created even when the chosen target lies elsewhere.
  if (!FileServices::FolderExists(CodecFolder()) && !QDir().mkpath(CodecFolder()))
    return {false, {{EditorFiles::Failed::MakeFolder, CodecFolder()}}};
  if (RecordFile::Write(target, State().CurrentCodec) != RecordFile::Result::Ok)
    return {false, {{EditorFiles::Failed::WriteFile, target}}};
  // The saved copy is taken only after a successful write, so a failed save leaves IsDirty true.
  State().SavedCodec = State().CurrentCodec;
  State().CurrentPath = target;
  emit Events().CodecSaved();
  return {true};
}

EditorFiles::Outcome OpenCodec(bool isVideo, const QString& name,
                               const EditorFiles::AskSave& askSave) {
  // A cancelled close stops here, before any file chooser is shown.
  const EditorFiles::Outcome closed = CloseCodec(askSave);
  if (!closed.done) return closed;
  const QString extension = Extension(isVideo);
  const QString path = name.isEmpty()
                           ? DataFolderManager::ShowFileManager(CodecFolder(), extension,
                                                                DataFolderManager::Mode::Open, true)
                           : CodecFolder() + "/" + name + "." + extension;
  if (path.isEmpty()) return {};
  // A named file that is missing opens as a new definition that saves under its name.
  ExtCodecDef read;
  if (FileServices::FileExists(path) && RecordFile::Read(path, read) != RecordFile::Result::Ok)
    return {false, {{EditorFiles::Failed::ReadFile, path}}};
  // MarkSaved right after the move seeds a missing file's empty definition with the file rows and
  // flags, and makes it count as unchanged.
  State().CurrentCodec = std::move(read);
  MarkSaved();
  State().CurrentPath = path;
  RecordToControls();
  return {true};
}

// Compares the text fields, the Editable bound and items, and the rows through SameRows; Values
// and the rows' Value are left out.
bool IsDirty() {
  const ExtCodecDef& c = State().CurrentCodec;
  const ExtCodecDef& s = State().SavedCodec;
  if (c.ExePath != s.ExePath || c.FfmpegExt != s.FfmpegExt || c.OutputExt != s.OutputExt ||
      c.FfmpegParams != s.FfmpegParams || c.About != s.About) {
    return true;
  }
  if (c.Editable.UpperBound() != s.Editable.UpperBound() || c.Editable.Items != s.Editable.Items)
    return true;
  return !SameRows(c.Params, s.Params);
}

EditorFiles::Outcome CloseCodec(const EditorFiles::AskSave& askSave) {
  if (IsDirty()) {
    // A definition never saved has an empty path, so askSave gets an empty name.
    const Dialogs::Button answer = askSave(QFileInfo(State().CurrentPath).completeBaseName());
    // Any other answer, such as a cancel, returns an outcome that is not done and leaves the
    // definition untouched.
    if (answer != Dialogs::Button::Yes && answer != Dialogs::Button::No) return {};
    if (answer == Dialogs::Button::Yes) {
      // With no path yet, SaveCodec asks for a file; cancelling that dialog also stops the close.
      const EditorFiles::Outcome saved = SaveCodec(State().CurrentPath);
      if (!saved.done) return saved;
    }
  }
  // The path is cleared before RecordToControls, so the type comes from ImportedVideo, which was
  // just cleared: the fresh definition shows as audio.
  State().CurrentPath.clear();
  State().CurrentCodec = ExtCodecDef();
  State().ImportedVideo = false;
  MarkSaved();
  RecordToControls();
  emit Events().CodecClosed();
  TextViewer::CloseViewer();
  return {true};
}

void UndoChanges() {
  // SavedCodec already went through MarkSaved, so the restored copy has its file rows and flags.
  State().CurrentCodec = State().SavedCodec;
  RecordToControls();
}

// The arrays are filled before copying, so the saved copy matches what the editor shows.
void MarkSaved() {
  EnsureParamArray();
  EnsureEditableArray();
  State().SavedCodec = State().CurrentCodec;
}

void EnsureParamArray() {
  DynArray<ExtCodecParam>& rows = State().CurrentCodec.Params;
  if (rows.IsEmpty()) rows.Items = {RequiredRow(kInFile), RequiredRow(kOutFile)};
  // Rows are numbered from 0 whatever bound the file gave them.
  rows.LowerBound = 0;
}

void EnsureEditableArray() {
  // Six flags from bound 1 are given even to a video definition; SizeFlags(10) in RecordToControls
  // then replaces them in the current copy only.
  if (State().CurrentCodec.Editable.IsEmpty())
    State().CurrentCodec.Editable = DynArray<bool>{1, QList<bool>(6, false)};
}

void ClearParamValues() {
  // Clears each row's Value, which IsDirty never compares.
  for (ExtCodecParam& row : State().CurrentCodec.Params.Items) row.Value.clear();
}

// What the window shows ----------------------------------------------------------

void RecordToControls() {
  // With a file, for example "x.QCA" is audio and "x.qcv" video; without one, only ImportedVideo
  // makes it video.
  State().CurrentIsVideo = State().CurrentPath.isEmpty()
                               ? State().ImportedVideo
                               : QFileInfo(State().CurrentPath).suffix().toLower() != "qca";
  const QStringList captions =
      State().CurrentIsVideo ? FillVideoEditableParams() : FillAudioEditableParams();
  emit Events().RecordLoaded(captions);
}

QStringList FillAudioEditableParams() {
  const ParamCaptions& c = Lang::GetParamCaptions();
  // The six captions follow the six flags in order, so caption i - 1 belongs to flag i.
  SizeFlags(6);
  return {c.Bitrate, c.BitrateMax, c.BitrateMin, c.Quality, c.Channels, c.SampleRate};
}

QStringList FillVideoEditableParams() {
  const ParamCaptions& c = Lang::GetParamCaptions();
  SizeFlags(10);
  return {c.Bitrate,    c.BitrateMax, c.BitrateMin, c.Quality,     c.QualityMax,
          c.QualityMin, c.FrameRate,  c.FrameSize,  c.AspectRatio, c.PixelFormat};
}

void ChooseType(bool isVideo) {
  // Emits TypeChosen rather than RecordLoaded; the flags are rebuilt only when their count differs
  // from the new type's.
  State().CurrentIsVideo = isVideo;
  const QStringList captions =
      State().CurrentIsVideo ? FillVideoEditableParams() : FillAudioEditableParams();
  emit Events().TypeChosen(captions);
}

void SetEditableFlags(const QList<bool>& selected) {
  DynArray<bool>& flags = State().CurrentCodec.Editable;
  // Only the overlapping prefix is copied: extra selections are ignored, and flags beyond a
  // shorter list keep their values.
  for (qsizetype i = 0; i < flags.Count() && i < selected.size(); ++i) flags.Items[i] = selected[i];
}

// Parameter rows -----------------------------------------------------------------

ParamForm ParamFormFor(int selected) {
  ParamForm form;
  // Reset first, so an invalid selection opens the frame for a new row.
  State().EditIndex = -1;
  if (!ValidRow(selected)) return form;
  State().EditIndex = int(selected);
  const ExtCodecParam& row = State().CurrentCodec.Params.Items[selected];
  form.Label = row.Label;
  // AcceptParameter compares against this, so the row may keep its label or change only its letter
  // case.
  form.LabelBefore = row.Label;
  form.Kind = row.Kind;
  form.Switch = row.Switch;
  form.Default = row.Default;
  form.Suggested = row.Suggested;
  form.OnlySuggested = row.OnlySuggested;
  return form;
}

ParamFields FieldsForKind(ParamKind kind) {
  ParamFields fields;
  // Switch keeps neither field, Required keeps only the default, and Optional keeps both.
  fields.Default = kind != ParamKind::Switch;
  fields.Suggested = kind == ParamKind::Optional;
  return fields;
}

// Checks only the first character, which is looser than IsRequiredLabel.
bool IsFileRow(const QString& label) { return label.startsWith('<'); }

QString SuggestedLines(const QString& stored) { return QString(stored).replace("\r\n", "\n"); }

QString SuggestedToStore(const QString& lines) {
  // Normalises first so that mixed input does not gain a doubled CR: "a\r\nb\nc" becomes
  // "a\r\nb\r\nc".
  return QString(lines).replace("\r\n", "\n").replace('\n', "\r\n");
}

bool ParamLabelExists(const QString& label) {
  for (const ExtCodecParam& row : State().CurrentCodec.Params.Items) {
    if (row.Label.compare(label, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

LabelRefusal AcceptParameter(const ParamForm& form) {
  const QString& label = form.Label;
  if (label.isEmpty() ||
      ((label.contains('<') || label.contains('>')) && !IsRequiredLabel(label))) {
    return LabelRefusal::Invalid;
  }
  // For a new row LabelBefore is empty, so the duplicate check always runs; renaming "Rate" to
  // "rate" skips it.
  if (label.compare(form.LabelBefore, Qt::CaseInsensitive) != 0 && ParamLabelExists(label))
    return LabelRefusal::Taken;
  QList<ExtCodecParam>& rows = State().CurrentCodec.Params.Items;
  // Out of range, including -1, appends a row; EditIndex then points at that row, so a second
  // accept updates it rather than adding another.
  if (State().EditIndex < 0 || State().EditIndex >= rows.size()) {
    rows.append(ExtCodecParam());
    State().EditIndex = int(rows.size() - 1);
  }
  ExtCodecParam& row = rows[State().EditIndex];
  const ParamFields kept = FieldsForKind(form.Kind);
  row.Label = label;
  row.Kind = form.Kind;
  row.Switch = form.Switch;
  // Fields the kind does not keep are blanked, so switching a row to Switch drops its default and
  // suggestions.
  row.Default = kept.Default ? form.Default : QString();
  row.Suggested = kept.Suggested ? form.Suggested : QString();
  row.OnlySuggested = kept.Suggested && form.OnlySuggested;
  emit Events().RowsChanged(State().EditIndex);
  return LabelRefusal::None;
}

int DeleteParameter(int selected) {
  QList<ExtCodecParam>& rows = State().CurrentCodec.Params.Items;
  // A file row or an invalid selection is left alone, and the same selection comes back.
  if (!ValidRow(selected) || IsRequiredLabel(rows[selected].Label)) return selected;
  rows.removeAt(selected);
  // For example, deleting index 3 of four rows leaves three, and KeptSelection(3, 3) gives 2.
  return KeptSelection(selected, int(rows.size()));
}

int MoveParameterUp(int selected) {
  if (!ValidRow(selected) || selected < 1) return selected;
  // Swaps in Items only and emits nothing; the caller selects the returned index.
  State().CurrentCodec.Params.Items.swapItemsAt(selected, selected - 1);
  return selected - 1;
}

int MoveParameterDown(int selected) {
  if (!ValidRow(selected) || selected >= State().CurrentCodec.Params.Count() - 1) return selected;
  State().CurrentCodec.Params.Items.swapItemsAt(selected, selected + 1);
  return selected + 1;
}

QStringList ParamLabels() {
  QStringList labels;
  for (const ExtCodecParam& row : State().CurrentCodec.Params.Items) labels.append(row.Label);
  return labels;
}

int KeptSelection(int selected, int count) {
  if (selected < 0) return -1;
  // A count of 0 yields -1, so nothing is selected in an empty list.
  return selected < count ? selected : count - 1;
}

// Program, import and ffmpeg options -----------------------------------------------

QString SetExecutable(const QString& chosen) {
  // Returns the stored form so the window shows the path as it will be saved.
  State().CurrentCodec.ExePath = Session::StoreAppPath(chosen);
  return State().CurrentCodec.ExePath;
}

EditorFiles::Outcome ImportFromFormat(bool isVideo, const EditorFiles::AskSave& askSave) {
  const EditorFiles::Outcome closed = CloseCodec(askSave);
  if (!closed.done) return closed;
  const QString path = DataFolderManager::ShowFileManager(ProgramFolder::AppFiles("formats"), "qfm",
                                                          DataFolderManager::Mode::Open, true);
  if (path.isEmpty()) return {};
  FormatProfile profile;
  if (RecordFile::Read(path, profile) != RecordFile::Result::Ok)
    return {false, {{EditorFiles::Failed::ReadFile, path}}};
  // ImportedVideo is set before ChooseType and the path is cleared, so later type decisions use
  // the imported type.
  State().ImportedVideo = isVideo;
  ChooseType(isVideo);
  emit Events().TypeImported();
  State().CurrentPath.clear();
  // When the profile names no codec of this type, the failure comes after the type was already
  // chosen and the flags resized, and the closed empty definition stays.
  if ((isVideo ? profile.VideoExtCodecName : profile.AudioExtCodecName).isEmpty())
    return {false, {{EditorFiles::Failed::FindCodec}}};
  State().CurrentCodec = isVideo ? profile.VideoExtCodec : profile.AudioExtCodec;
  // MarkSaved seeds rows and flags; the values are cleared next, and the saved copy is taken again
  // so both copies hold the emptied values.
  MarkSaved();
  for (QString& value : State().CurrentCodec.Values.Items) value.clear();
  ClearParamValues();
  State().SavedCodec = State().CurrentCodec;
  RecordToControls();
  return {true};
}

ExtractRefusal FfmpegOptionsFrom(const QString& path, QString& options, QString& extension) {
  // LoadFormat sets status; each non-compiled state maps to its own refusal.
  Conversion::FormatStatus status = Conversion::FormatStatus::Compiled;
  const CompiledFormat format = Conversion::LoadFormat(path, status);
  switch (status) {
    case Conversion::FormatStatus::Compiled:
      break;
    case Conversion::FormatStatus::FileMissing:
      return ExtractRefusal::ProfileNotFound;
    case Conversion::FormatStatus::ReadError:
      return ExtractRefusal::ProfileUnreadable;
    case Conversion::FormatStatus::AudioEncoderFailed:
      return ExtractRefusal::AudioCommandError;
    case Conversion::FormatStatus::VideoEncoderFailed:
      return ExtractRefusal::VideoCommandError;
  }
  // A non-empty drop option for the current type means the profile removes that track.
  if (!(State().CurrentIsVideo ? format.NoVideoOption : format.NoAudioOption).isEmpty())
    return ExtractRefusal::TrackRemoved;
  if (format.MultipleOutputFiles || !format.AudioExtCodecName.isEmpty() ||
      !format.VideoExtCodecName.isEmpty()) {
    return ExtractRefusal::NotPlainExtraction;
  }
  extension = format.Extension;
  // trimmed removes only outer spaces, so an empty aspect option leaves two spaces between the
  // video and size options.
  const QString trackOptions =
      State().CurrentIsVideo
          ? (format.VideoOptions + " " + format.AspectOption + " " + format.SizeOption).trimmed()
          : format.AudioOptions;
  options = (format.OutputOptions + " " + trackOptions).trimmed();
  return ExtractRefusal::None;
}

ExtractRefusal TakeFfmpegOptions(const QString& path) {
  QString options;
  QString extension;
  const ExtractRefusal refusal = FfmpegOptionsFrom(path, options, extension);
  if (refusal != ExtractRefusal::None) return refusal;
  // An empty extension keeps the previous one, but the options are replaced even when they are
  // empty.
  if (!extension.isEmpty()) State().CurrentCodec.FfmpegExt = extension;
  State().CurrentCodec.FfmpegParams = options;
  return ExtractRefusal::None;
}

DocumentationCommand ProgramDocumentationCommand(const std::function<QString()>& askArguments) {
  // Returns before askArguments is called.
  if (State().CurrentCodec.ExePath.isEmpty()) return {.noProgram = true};
  const QString arguments = askArguments();
  // Empty arguments give a default command with noProgram unset.
  if (arguments.isEmpty()) return {};
  return {.command = {Session::ResolveAppPath(State().CurrentCodec.ExePath),
                      CommandLine::SplitCommandLine(arguments)}};
}

CommandLine::Command FfmpegHelpCommand() {
  // Uses the ffmpeg path held in FfmpegTools' state.
  return {FfmpegTools::State().FfmpegPath, {"-h", "full"}};
}

}  // namespace ExternalCodecEditor
