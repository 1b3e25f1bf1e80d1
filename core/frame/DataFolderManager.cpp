/*
 * Keeps the state of one file manager opening and carries out its buttons. Prepare fills State()
 * with the folder, extension and mode, so it has to run before ListEntries, EntryPath and the
 * button actions, which all build paths from FmFolder and FmExtension. The actions return a
 * FileChange saying whether to refill the list or which failure to show, and AcceptSelection
 * stores the chosen path in FmResult. The window and the editors are plain function pointers that
 * the window side installs, so this code shows nothing itself.
 */
#include "core/frame/DataFolderManager.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "core/frame/DesktopServices.h"
#include "core/ground/EditProfileRec.h"
#include "core/ground/ExtCodecDef.h"
#include "core/ground/FileServices.h"
#include "core/ground/FilterDef.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/RecordFile.h"
#include "core/lang/Lang.h"

namespace DataFolderManager {

namespace {

// The name is used as given: folder "/d", name "a" and extension "qfm" give "/d/a.qfm".
QString PathOf(const QString& name) {
  return State().FmFolder + "/" + name + "." + State().FmExtension;
}

// Every special entry maps to this one file, e.g. "/d/.qfm".
QString NamelessPath() { return State().FmFolder + "/." + State().FmExtension; }

bool BeginsSpecial(const QString& text) { return text.startsWith('<'); }

// Whether the name is in use: by a file, and also by a folder or a link, which
// a copy would go into or a new file could not replace.
bool NameTaken(const QString& name) { return FileServices::NameTaken(PathOf(name)); }

// The name left when the copies' counter rule is applied to base.
QString FreeName(const QString& base) {
  // Only the base name comes back, so callers join it to the folder again through PathOf.
  return QFileInfo(FileServices::UniquePath(PathOf(base), false)).completeBaseName();
}

template <class R>
RecordFile::Result WriteEmpty(const QString& path) {
  return RecordFile::Write(path, R{});
}

RecordFile::Result WriteEmptyRecord(const QString& path, const QString& extension) {
  // Case is ignored, so "QFM" also writes a profile. An unknown kind gets a zero-byte file.
  const QString kind = extension.toLower();
  if (kind == "qfm") return WriteEmpty<FormatProfile>(path);
  if (kind == "qfl") return WriteEmpty<FilterDef>(path);
  if (kind == "qca" || kind == "qcv") return WriteEmpty<ExtCodecDef>(path);
  if (kind == "qep") return WriteEmpty<EditProfileRec>(path);
  return RecordFile::WriteBytes(path, QByteArray());
}

}  // namespace

// InitSpecialEntries reads FmExtension, so it has to come after FmExtension is set.
// FmEditRequested is cleared at each opening.
void Prepare(const QString& folder, const QString& extension, Mode mode) {
  State().FmResult.clear();
  State().FmMode = mode;
  State().FmFolder = folder;
  State().FmExtension = extension;
  State().FmEditRequested = false;
  InitSpecialEntries();
}

QString ShowFileManager(const QString& folder, const QString& extension, Mode mode, bool wait) {
  const ManagerWindow window = State().Window;
  // Without an installed window the result is "", the same as a cancel.
  return window ? window(folder, extension, mode, wait) : QString();
}

void InstallManagerWindow(ManagerWindow show) { State().Window = show; }

void InitSpecialEntries() {
  State().FmSpecialEntries.clear();
  const QString kind = State().FmExtension.toLower();
  // Only profiles and edit profiles get a special entry; every other kind has none.
  if (kind == "qfm" || kind == "qep") State().FmSpecialEntries << Lang::TxtManual();
}

bool IsSpecialEntry(const QString& text) {
  for (const QString& entry : State().FmSpecialEntries) {
    // The brackets are required and case is ignored: "<manual>" matches the entry, a bare "Manual"
    // does not.
    if (text.compare("<" + entry + ">", Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

namespace {

// Orders names as people read them: letter case aside, numbers by their value.
// The C locale collates by character codes alone, so it gives way to English.
QCollator NameCollator() {
  QLocale locale;
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Numeric mode puts "file2" before "file10".
  collator.setNumericMode(true);
  return collator;
}

}  // namespace

QStringList ListEntries() {
  QStringList names;
  for (const QString& file : FileServices::ListFiles(State().FmFolder, {State().FmExtension})) {
    // Names are case-sensitive here: a.QFM is not the a.qfm that the editors would open.
    if (QFileInfo(file).suffix() != State().FmExtension) continue;
    const QString base = QFileInfo(file).completeBaseName();
    // An empty base is the nameless file, which is shown only through its special entry.
    if (!base.isEmpty()) names << base;
  }
  // stable_sort keeps ListFiles' order for names the collator finds equal, such as "A" and "a".
  std::stable_sort(names.begin(), names.end(), NameCollator());
  QStringList entries;
  for (const QString& entry : State().FmSpecialEntries) entries << "<" + entry + ">";
  // Special entries always come first, outside the sort.
  return entries + names;
}

QString EntryPath(const QString& text) {
  return IsSpecialEntry(text) ? NamelessPath() : PathOf(text);
}

namespace {

FileChange Changed() { return {.Refresh = true}; }

FileChange Failed(FileFailure failure, const QString& file = QString()) {
  return {.Failure = failure, .File = file};
}

}  // namespace

FileChange NewFile(const QString& selected, const NameAsker& askName) {
  QString proposal;
  // Every bracket is stripped, so "<Manual>" proposes a free name built on "Manual". With nothing
  // selected the proposal is empty.
  if (!selected.isEmpty()) proposal = FreeName(QString(selected).remove('<').remove('>'));
  const QString name = askName(proposal);
  // An empty name is a cancel: the default FileChange refreshes nothing and reports no failure.
  if (name.isEmpty()) return {};
  if (NameTaken(name)) return Failed(FileFailure::NameTaken);
  return CreateEmptyFile(name);
}

FileChange CreateEmptyFile(const QString& name) {
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(State().FmFolder)) return Failed(FileFailure::FolderNotMade, State().FmFolder);
  if (WriteEmptyRecord(PathOf(name), State().FmExtension) != RecordFile::Result::Ok)
    return Failed(FileFailure::FileNotMade, name);
  return Changed();
}

FileChange RenameFile(const QString& selected, const NameAsker& askName) {
  // Special entries cannot be renamed, and keeping the same name does nothing.
  if (selected.isEmpty() || BeginsSpecial(selected)) return {};
  const QString name = askName(selected);
  if (name.isEmpty() || name == selected) return {};
  if (NameTaken(name)) return Failed(FileFailure::NameTaken);
  if (!FileServices::RenameFileKeepExtension(PathOf(selected), name))
    return Failed(FileFailure::NotRenamed);
  return Changed();
}

FileChange CopyFile(const QString& selected, const NameAsker& askName) {
  if (selected.isEmpty()) return {};
  const bool special = BeginsSpecial(selected);
  const QString source = special ? NamelessPath() : PathOf(selected);
  // The first and last characters are dropped: "<Manual>" becomes "Manual".
  const QString base = special ? selected.mid(1, selected.size() - 2) : selected;
  const QString name = askName(FreeName(base));
  if (name.isEmpty()) return {};
  if (NameTaken(name)) return Failed(FileFailure::NameTaken);
  // A nameless file that was never written has nothing to copy, so the copy becomes a new empty
  // record.
  if (special && !FileServices::FileExists(source)) return CreateEmptyFile(name);
  if (!FileServices::CopyFile(source, PathOf(name), false)) return Failed(FileFailure::NotCopied);
  return Changed();
}

FileChange DeleteFile(const QString& selected, const Confirmation& sendToTrash) {
  if (selected.isEmpty() || BeginsSpecial(selected)) return {};
  const QString path = PathOf(selected);
  // Declining is the user's choice, not a failure to report.
  if (FileServices::NameTaken(path) && !sendToTrash(QFileInfo(path).fileName())) return Changed();
  if (DesktopServices::ShellDeleteFile(path, DesktopServices::DeleteMode::Trash)) return Changed();
  return Failed(FileFailure::NotDeleted);
}

Acceptance AcceptSelection(const QString& text, const Confirmation& replace) {
  const QString path = EntryPath(text);
  // Nothing chosen is no file, not the nameless one that an empty name would make.
  const bool missing = text.isEmpty() || (!BeginsSpecial(text) && !FileServices::FileExists(path));
  // A special entry is never missing here, so it is accepted for opening even when the nameless
  // file does not exist.
  if (State().FmMode == Mode::Open && missing) return Acceptance::FileMissing;
  if (State().FmMode == Mode::SaveAs || State().FmMode == Mode::SaveAsNoQuestion) {
    if (text.isEmpty()) return Acceptance::NameMissing;
    // A special entry passes even though its brackets may make no valid file name; the result is
    // the nameless path.
    if (!FileServices::IsValidFileName(text) && !IsSpecialEntry(text))
      return Acceptance::NameInvalid;
  }
  // SaveAsNoQuestion skips the replace question, and Open or Administer never ask it.
  if (State().FmMode == Mode::SaveAs && FileServices::FileExists(path) && !replace(text))
    return Acceptance::ReplaceDeclined;
  // FmResult is set only on Accepted, and only Prepare clears it again.
  State().FmResult = path;
  return Acceptance::Accepted;
}

// QHash::value gives nullptr for an extension with no editor installed.
Editor EditorFor(const QString& extension) { return State().Editors.value(extension.toLower()); }

void InstallEditor(const QString& extension, Editor editor) {
  if (editor) {
    State().Editors.insert(extension.toLower(), editor);
  } else {
    State().Editors.remove(extension.toLower());
  }
}

bool EditAvailable() {
  return State().FmMode == Mode::Administer && EditorFor(State().FmExtension) != nullptr;
}

void EditSelected(const QString& selected) {
  // Only the request flag is set here, and it stays set until the next Prepare.
  if (!selected.isEmpty() && EditorFor(State().FmExtension)) State().FmEditRequested = true;
}

QString EditorName(const QString& entry) {
  // Every special entry maps to "*", as every special entry maps to the nameless path.
  return IsSpecialEntry(entry) ? QStringLiteral("*") : entry;
}

}  // namespace DataFolderManager
