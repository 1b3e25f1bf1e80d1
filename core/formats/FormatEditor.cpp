/*
 * Keeps the format profile being edited in State() with a copy as last saved, its file and the
 * category shown, and carries out the format editor's file and external-codec requests. Loading
 * and closing ask to save through CloseFormat when ProfilesDiffer finds a change. After a profile
 * change the window is refreshed by emitting ProfileChanged and rebuilding the current category's
 * parameters. In TempFormatMode, LoadFormat skips closing and leaves the file and saved copy
 * alone, and SaveFormat updates the saved copy only when writing the profile's own file. External
 * codecs are read from the ecodec folder, prepared by PrepareExtCodec and stored inside the
 * profile under their file's base name.
 */
#include "core/formats/FormatEditor.h"

#include <QDir>
#include <QFileInfo>
#include <tuple>
#include <type_traits>

#include "core/frame/DataFolderManager.h"
#include "core/frame/Session.h"
#include "core/ground/FileServices.h"
#include "core/ground/ProgramFolder.h"

namespace FormatEditor {

Notifier& Events() { return State().Events; }

// The file name ".qfm" has an empty base name, so LoadFormat reads a missing scratch profile as an
// empty one without creating it or reporting it.
QString ScratchProfilePath() { return ProgramFolder::AppFiles("formats/.qfm"); }

// Resets state only; nothing is emitted and the window is not rebuilt.
void ResetEditState() {
  State().CurrentFormat = FormatProfile();
  State().SavedFormat = FormatProfile();
  State().CurrentFormatFile.clear();
  State().TempFormatMode = false;
  State().CurrentCategory = Category::OutputGeneral;
  State().ParamRowCount = 0;
}

QString FormatsFolder() { return ProgramFolder::AppFiles("formats"); }

// The life cycle of the profile ----------------------------------------------------

namespace {

// The signal goes first, then the current category's parameters are rebuilt from the new profile.
void RefreshWindow() {
  emit Events().ProfileChanged(State().CurrentFormat);
  BuildCategoryParams(State().CurrentCategory);
}

// A text field or flag compared on its own; the embedded codecs separately.
template <class T>
bool FieldDiffers(const T& a, const T& b) {
  // Embedded codecs count as equal here; ProfilesDiffer compares them through CodecValuesDiffer
  // only when they are named.
  if constexpr (std::is_same_v<T, ExtCodecDef>) {
    return false;
  } else {
    return a != b;
  }
}

bool CodecValuesDiffer(const ExtCodecDef& current, const ExtCodecDef& saved) {
  // Compares only what a profile fills in: the text fields, the sizes and bounds of Params and
  // Values, each row's Value and the Values items; row labels and kinds are not compared.
  if (current.About != saved.About || current.ExePath != saved.ExePath ||
      current.FfmpegParams != saved.FfmpegParams || current.FfmpegExt != saved.FfmpegExt ||
      current.OutputExt != saved.OutputExt) {
    return true;
  }
  if (current.Params.Count() != saved.Params.Count() ||
      current.Params.LowerBound != saved.Params.LowerBound ||
      current.Values.Count() != saved.Values.Count() ||
      current.Values.LowerBound != saved.Values.LowerBound) {
    return true;
  }
  for (qsizetype i = 0; i < current.Params.Count(); ++i) {
    // Safe to index saved here because the counts were found equal above.
    if (current.Params.Items[i].Value != saved.Params.Items[i].Value) return true;
  }
  return current.Values.Items != saved.Values.Items;
}

QString ChooseProfile(DataFolderManager::Mode mode);

}  // namespace

bool ProfilesDiffer(const FormatProfile& current, const FormatProfile& saved) {
  // Folds over the member pointers in FormatProfile::Fields and stops at the first differing
  // field.
  const bool plainDiffer = std::apply(
      [&](auto... member) { return (FieldDiffers(current.*member, saved.*member) || ...); },
      FormatProfile::Fields);
  if (plainDiffer) return true;
  // A codec whose name is empty in the current profile is not compared at all.
  if (!current.AudioExtCodecName.isEmpty() &&
      CodecValuesDiffer(current.AudioExtCodec, saved.AudioExtCodec)) {
    return true;
  }
  return !current.VideoExtCodecName.isEmpty() &&
         CodecValuesDiffer(current.VideoExtCodec, saved.VideoExtCodec);
}

void EmptyCodecValues(ExtCodecDef& codec) {
  for (ExtCodecParam& param : codec.Params.Items) {
    // Switches reset to "0" and other rows to empty; Values keeps its size and bound.
    param.Value = param.Kind == ParamKind::Switch ? "0" : "";
  }
  for (QString& value : codec.Values.Items) value.clear();
}

EditorFiles::Outcome SaveFormat(QString& path) {
  // path is taken by reference, so a chosen file is written back to the caller's string.
  if (path.isEmpty()) path = ChooseProfile(DataFolderManager::Mode::SaveAs);
  if (path.isEmpty()) return {};
  if (!FileServices::FolderExists(FormatsFolder()) && !QDir().mkpath(FormatsFolder()))
    return {false, {{EditorFiles::Failed::MakeFolder, FormatsFolder()}}};
  if (RecordFile::Write(path, State().CurrentFormat) != RecordFile::Result::Ok)
    return {false, {{EditorFiles::Failed::WriteFile, path}}};
  // In temp mode the saved copy follows only a write to CurrentFormatFile itself, compared
  // ignoring case; writing elsewhere leaves the profile counting as changed.
  if (!State().TempFormatMode || path.toLower() == State().CurrentFormatFile.toLower()) {
    State().SavedFormat = State().CurrentFormat;
  }
  if (!State().TempFormatMode) State().CurrentFormatFile = path;
  return {true};
}

EditorFiles::Outcome LoadFormat(QString& path, const EditorFiles::AskSave& askSave) {
  // In temp mode the current edits are replaced without asking to save.
  if (!State().TempFormatMode) {
    const EditorFiles::Outcome closed = CloseFormat(askSave);
    if (!closed.done) return closed;
  }
  if (path.isEmpty()) path = ChooseProfile(DataFolderManager::Mode::Open);
  if (path.isEmpty()) return {};
  EditorFiles::Outcome loaded;
  FormatProfile read;
  // Whatever has the name is read, so that a pipe or a device is refused as
  // unreadable rather than taken for a profile that has gone.
  if (QFileInfo::exists(path)) {
    if (RecordFile::Read(path, read) != RecordFile::Result::Ok) {
      loaded.failures.append({EditorFiles::Failed::ReadFile, path});
      return loaded;
    }
  } else if (!QFileInfo(path).completeBaseName().isEmpty()) {
    // A named profile that has gone becomes an empty one of that name.
    loaded.failures.append({EditorFiles::Failed::FindFile, QFileInfo(path).completeBaseName()});
    // The mkpath result is not checked; a folder that cannot be made shows up as the CreateEmpty
    // failure.
    const QString folder = QFileInfo(path).path();
    if (!FileServices::FolderExists(folder)) QDir().mkpath(folder);
    if (RecordFile::CreateEmpty(path) != RecordFile::Result::Ok) {
      loaded.failures.append({EditorFiles::Failed::ReadFile, path});
      return loaded;
    }
  }
  // When the missing path has no base name, neither branch ran and read is an empty profile; after
  // a FindFile entry the outcome can be done and still carry that failure.
  State().CurrentFormat = read;
  if (!State().TempFormatMode) {
    State().CurrentFormatFile = path;
    State().SavedFormat = State().CurrentFormat;
  }
  RefreshWindow();
  loaded.done = true;
  return loaded;
}

EditorFiles::Outcome CloseFormat(const EditorFiles::AskSave& askSave) {
  if (IsFormatChanged()) {
    const QString base = QFileInfo(State().CurrentFormatFile).completeBaseName();
    // The base name is quoted for the question, and an empty one is passed as an empty string.
    const Dialogs::Button answer = askSave(base.isEmpty() ? QString() : "\"" + base + "\"");
    // Only Cancel stops; any answer other than Yes closes without saving.
    if (answer == Dialogs::Button::Cancel) return {};
    if (answer == Dialogs::Button::Yes) {
      // CurrentFormatFile is passed by reference, so a file chosen for an unsaved profile lands
      // there briefly before the clear below.
      const EditorFiles::Outcome saved = SaveFormat(State().CurrentFormatFile);
      if (!saved.done) return saved;
    }
  }
  State().CurrentFormat = FormatProfile();
  State().SavedFormat = FormatProfile();
  State().CurrentFormatFile.clear();
  State().CurrentCategory = Category::OutputGeneral;
  RefreshWindow();
  return {true};
}

bool IsFormatChanged() { return ProfilesDiffer(State().CurrentFormat, State().SavedFormat); }

void UndoChanges() {
  State().CurrentFormat = State().SavedFormat;
  RefreshWindow();
}

void ClearAll() {
  // The loaded codecs stay attached with emptied values, and everything else returns to defaults;
  // only the category parameters are rebuilt.
  FormatProfile cleared;
  if (!State().CurrentFormat.AudioExtCodecName.isEmpty()) {
    cleared.AudioExtCodecName = State().CurrentFormat.AudioExtCodecName;
    cleared.AudioExtCodec = State().CurrentFormat.AudioExtCodec;
    EmptyCodecValues(cleared.AudioExtCodec);
  }
  if (!State().CurrentFormat.VideoExtCodecName.isEmpty()) {
    cleared.VideoExtCodecName = State().CurrentFormat.VideoExtCodecName;
    cleared.VideoExtCodec = State().CurrentFormat.VideoExtCodec;
    EmptyCodecValues(cleared.VideoExtCodec);
  }
  State().CurrentFormat = cleared;
  BuildCategoryParams(State().CurrentCategory);
}

// External codecs ------------------------------------------------------------------

namespace {

ExtCodecDef& CodecOf(FormatProfile& profile, bool isVideo) {
  return isVideo ? profile.VideoExtCodec : profile.AudioExtCodec;
}

QString& CodecNameOf(FormatProfile& profile, bool isVideo) {
  return isVideo ? profile.VideoExtCodecName : profile.AudioExtCodecName;
}

QString CodecExtension(bool isVideo) { return isVideo ? "qcv" : "qca"; }

QString ChooseProfile(DataFolderManager::Mode mode) {
  return DataFolderManager::ShowFileManager(FormatsFolder(), "qfm", mode, true);
}

}  // namespace

// For example, ExtCodecPath(true, "abc") gives the app file "ecodec/abc.qcv".
QString ExtCodecPath(bool isVideo, const QString& name) {
  return ProgramFolder::AppFiles("ecodec/" + name + "." + CodecExtension(isVideo));
}

void PrepareExtCodec(ExtCodecDef& codec) {
  // Values gets one empty entry per Editable flag with the same lower bound: ten flags from bound
  // 1 give ten empty values from bound 1.
  codec.Values = DynArray<QString>();
  codec.Values.LowerBound = codec.Editable.LowerBound;
  codec.Values.Items.resize(codec.Editable.Count());
  for (ExtCodecParam& param : codec.Params.Items) {
    // Switches start at "0"; other rows keep whatever value was read.
    if (param.Kind == ParamKind::Switch) param.Value = "0";
  }
}

EditorFiles::Outcome LoadExternalCodec(bool isVideo, const QString& name) {
  const QString path = name.isEmpty()
                           ? DataFolderManager::ShowFileManager(ProgramFolder::AppFiles("ecodec"),
                                                                CodecExtension(isVideo),
                                                                DataFolderManager::Mode::Open, true)
                           : ExtCodecPath(isVideo, name);
  if (path.isEmpty()) return {};
  // A missing file fails with its full path, while an unreadable one fails with its base name.
  if (!FileServices::FileExists(path)) return {false, {{EditorFiles::Failed::FindFile, path}}};
  ExtCodecDef codec;
  if (RecordFile::Read(path, codec) != RecordFile::Result::Ok)
    return {false, {{EditorFiles::Failed::ReadCodec, QFileInfo(path).completeBaseName()}}};
  PrepareExtCodec(codec);
  CodecOf(State().CurrentFormat, isVideo) = codec;
  // The codec is stored under the file's base name, which HasExternalCodec and UnloadExternalCodec
  // test later.
  CodecNameOf(State().CurrentFormat, isVideo) = QFileInfo(path).completeBaseName();
  RefreshWindow();
  return {true};
}

void UnloadExternalCodec(bool isVideo, const std::function<Dialogs::Button()>& askRemoved) {
  const QString name = CodecNameOf(State().CurrentFormat, isVideo);
  if (name.isEmpty()) return;
  // A codec whose file still exists is removed without asking; askRemoved is called only when the
  // file is gone, and only Yes goes on.
  if (!FileServices::FileExists(ExtCodecPath(isVideo, name)) &&
      askRemoved() != Dialogs::Button::Yes) {
    return;
  }
  CodecNameOf(State().CurrentFormat, isVideo).clear();
  CodecOf(State().CurrentFormat, isVideo) = ExtCodecDef();
  RefreshWindow();
}

bool HasExternalCodec(bool isVideo) {
  return !CodecNameOf(State().CurrentFormat, isVideo).isEmpty();
}

QString CodecExeLocation(bool isVideo) {
  const QString& exePath = CodecOf(State().CurrentFormat, isVideo).ExePath;
  // Empty when no program is set; otherwise the stored path is resolved to a full one.
  return exePath.isEmpty() ? QString() : Session::ResolveAppPath(exePath);
}

void SetCodecExe(bool isVideo, const QString& chosen) {
  CodecOf(State().CurrentFormat, isVideo).ExePath = Session::StoreAppPath(chosen);
}

}  // namespace FormatEditor
