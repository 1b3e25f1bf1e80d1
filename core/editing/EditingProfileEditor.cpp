/*
 * Runs the editing profile's life cycle on the shared ProfileEditorState: CurrentProfile is what
 * the window edits, SavedProfile is the copy last opened or saved, and CurrentPath is its file.
 * OpenProfile closes the current profile first (outside scratch mode), reads into a copy, and then
 * sets the records and path. It, CloseProfile and UndoChanges each end by emitting ProfileReplaced
 * through RecordToForm. IsDirty compares the two records, and normalising the equaliser on both
 * keeps the defaults from counting as a change. Filter names are matched against the lists read
 * from the filters folder, and unmatched names can be dropped from the current profile.
 */
#include "core/editing/EditingProfileEditor.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "core/frame/DataFolderManager.h"
#include "core/ground/FileServices.h"
#include "core/ground/FilterDef.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"

namespace EditingProfileEditor {

Notifier& Events() { return State().Events; }

namespace {

// Decimal-point numbers and integers, blanks around them allowed.
bool IsNumber(const QString& text) {
  bool ok = false;
  // Only a finite value counts. The text is tested trimmed, but DefaultIfNotNumber keeps it as
  // typed when it passes.
  const double value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value);
}

void DefaultIfNotNumber(QString& text, const QString& fallback) {
  if (!IsNumber(text)) text = fallback;
}

QString AskProfilePath(DataFolderManager::Mode mode) {
  return DataFolderManager::ShowFileManager(ProfileFolder(), "qep", mode, true);
}

}  // namespace

// The name has no base before its suffix, so OpenProfile opens a missing scratch file as a new
// empty profile instead of reporting it missing.
QString ScratchProfilePath() { return ProgramFolder::AppFiles("editp/.qep"); }
QString ProfileFolder() { return ProgramFolder::AppFiles("editp"); }

QString DefaultBandFrequency(int band) {
  static const int frequencies[] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
  // band runs from 1 to 10: band 1 is 31 Hz, band 10 is 16000 Hz.
  return QString::number(frequencies[band - 1]);
}

void NormalizeEqualizer(EditProfileRec& profile) {
  for (int band = 1; band <= 10; ++band) {
    // Three texts per band, in the order frequency, gain, width; band 2 uses entries 3, 4 and 5.
    DefaultIfNotNumber(profile.Equalizer[band * 3 - 3], DefaultBandFrequency(band));
    DefaultIfNotNumber(profile.Equalizer[band * 3 - 2], "0");
    DefaultIfNotNumber(profile.Equalizer[band * 3 - 1], "1");
  }
}

void NormalizeEqualizer() {
  // Normalising both copies keeps IsDirty from seeing a difference that only the defaults made.
  NormalizeEqualizer(State().CurrentProfile);
  NormalizeEqualizer(State().SavedProfile);
}

void Reset() {
  State().CurrentProfile = EditProfileRec();
  State().SavedProfile = EditProfileRec();
  State().CurrentPath.clear();
  State().Loading = false;
  State().ScratchMode = false;
}

EditorFiles::Outcome OpenProfile(const QString& path, const EditorFiles::AskSave& askSave) {
  // What the close met stays told, whatever the open meets after it.
  EditorFiles::Outcome opened;
  // Scratch mode opens over the current profile without closing it or asking the save question.
  if (!State().ScratchMode) {
    opened = CloseProfile(askSave);
    if (!opened.done) return opened;
    // The close's failures stay in the result, but done goes back to false until the open
    // succeeds.
    opened.done = false;
  }
  QString file = path;
  if (file.isEmpty()) file = AskProfilePath(DataFolderManager::Mode::Open);
  // A cancelled file dialog returns not done, keeping whatever the close reported.
  if (file.isEmpty()) return opened;

  if (FileServices::FileExists(file)) {
    // Read into a copy, so that a damaged file leaves the editor as it was.
    EditProfileRec read;
    if (RecordFile::Read(file, read) != RecordFile::Result::Ok) {
      opened.failures.append({EditorFiles::Failed::ReadFile, file});
      return opened;
    }
    State().CurrentProfile = read;
  } else if (!QFileInfo(file).completeBaseName().isEmpty()) {
    // A missing file that has a base name is a failure; one without a base name (the scratch path)
    // opens as a new empty profile.
    opened.failures.append({EditorFiles::Failed::FindFile, QFileInfo(file).completeBaseName()});
    return opened;
  } else {
    State().CurrentProfile = EditProfileRec();
  }
  // In scratch mode the saved copy and path stay as they were, so the opened profile counts as a
  // change to the scratch profile.
  if (!State().ScratchMode) {
    State().SavedProfile = State().CurrentProfile;
    State().CurrentPath = file;
  }
  NormalizeEqualizer();
  // The window is told only after both records are normalised, so it shows the defaults.
  RecordToForm();
  opened.done = true;
  return opened;
}

EditorFiles::Outcome SaveProfile(const QString& path) {
  QString file = path;
  if (file.isEmpty()) file = AskProfilePath(DataFolderManager::Mode::SaveAs);
  // A cancelled name returns an empty outcome: not done and no failures.
  if (file.isEmpty()) return {};

  EditorFiles::Outcome saved;
  const QString folder = ProfileFolder();
  if (!QDir().mkpath(folder)) saved.failures.append({EditorFiles::Failed::MakeFolder, folder});
  if (RecordFile::Write(file, State().CurrentProfile) != RecordFile::Result::Ok) {
    saved.failures.append({EditorFiles::Failed::WriteFile, file});
    return saved;
  }
  if (!State().ScratchMode) State().CurrentPath = file;
  // In scratch mode a save to another file is an export: the scratch
  // profile's saved copy stays where it was.
  if (!State().ScratchMode || file == State().CurrentPath)
    State().SavedProfile = State().CurrentProfile;
  saved.done = true;
  return saved;
}

EditorFiles::Outcome CloseProfile(const EditorFiles::AskSave& askSave) {
  // Starts as done, so a close that needs no save, or one where the save is declined, succeeds. A
  // Yes takes SaveProfile's outcome, failures included.
  EditorFiles::Outcome closed{true};
  if (IsDirty()) {
    const Dialogs::Button answer = askSave(QFileInfo(State().CurrentPath).completeBaseName());
    if (answer == Dialogs::Button::Cancel) return {};
    if (answer == Dialogs::Button::Yes) {
      // An empty CurrentPath makes SaveProfile ask for a name; cancelling that leaves the profile
      // open.
      closed = SaveProfile(State().CurrentPath);
      if (!closed.done) return closed;
    }
  }
  State().CurrentProfile = EditProfileRec();
  State().SavedProfile = EditProfileRec();
  State().CurrentPath.clear();
  // Both empty records get the same equaliser defaults here, so the emptied editor is not dirty.
  NormalizeEqualizer();
  RecordToForm();
  return closed;
}

bool IsDirty() {
  // Filter lists count by their names only, whatever their first index.
  EditProfileRec current = State().CurrentProfile;
  current.Filters.LowerBound = State().SavedProfile.Filters.LowerBound;
  return !(current == State().SavedProfile);
}

void UndoChanges() {
  State().CurrentProfile = State().SavedProfile;
  RecordToForm();
}

void RecordToForm() { emit Events().ProfileReplaced(); }

int HexToColor(const QString& text) {
  auto component = [](const QString& pair) {
    int value = 0;
    for (QChar c : pair) {
      bool ok = false;
      const int digit = QString(c).toInt(&ok, 16);
      if (!ok) break;
      value = value * 16 + digit;
    }
    return value;
  };
  // Example: "FF8000" gives red 255, green 128 and blue 0, that is 0x0080FF. A pair whose first
  // character is not hex counts as 0.
  return component(text.left(2)) | component(text.mid(2, 2)) << 8 | component(text.right(2)) << 16;
}

std::array<QStringList, 3> ReadFilterLists() {
  std::array<QStringList, 3> lists;
  for (const QString& file : FileServices::ListFiles(ProgramFolder::AppFiles("filters"), {"qfl"})) {
    FilterDef filter;
    if (RecordFile::Read(file, filter) != RecordFile::Result::Ok) continue;
    // The type's value indexes the three lists; a type above Complex is skipped.
    if (filter.Type <= FilterType::Complex)
      lists[size_t(filter.Type)].append(QFileInfo(file).completeBaseName());
  }
  return lists;
}

FilterMatch MatchProfileFilters(const DynArray<QString>& names,
                                const std::array<QStringList, 3>& lists) {
  FilterMatch match;
  // kept and missing follow the profile's order of names.
  for (const QString& name : names.Items) {
    bool found = false;
    for (int list = 0; list < 3 && !found; ++list) {
      for (int row = 0; row < lists[list].size() && !found; ++row) {
        // The first match in list order wins, so a name found in two lists is ticked once, while a
        // name listed twice in the profile is ticked twice.
        if (lists[list][row].compare(name, Qt::CaseInsensitive) == 0) {
          match.ticks.append({list, row});
          found = true;
        }
      }
    }
    (found ? match.kept : match.missing).append(name);
  }
  return match;
}

void DropMissingFilters(const FilterMatch& match) {
  // When nothing is missing, the filters and their first index stay untouched; otherwise they are
  // rebuilt from kept with a fresh DynArray's defaults.
  if (match.missing.isEmpty()) return;
  State().CurrentProfile.Filters = DynArray<QString>();
  State().CurrentProfile.Filters.Items = match.kept;
}

}  // namespace EditingProfileEditor
