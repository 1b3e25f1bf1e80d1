#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "core/frame/FileListModel.h"

// The session: what the user has chosen for the next conversion, the input
// list's changes, paths stored relative to the program folder, and this
// copy's working folders.
namespace Session {

// A path inside the program folder is kept relative to it: only a leading
// program folder and its '/' are removed; any other path stays as it is.
QString StoreAppPath(const QString& path);
// An absolute path stays; a relative one is joined to the program folder.
QString ResolveAppPath(const QString& path);

// What the application's state tells the windows that show it.
class SessionEvents : public QObject {
  Q_OBJECT

 signals:
  // A configuration was read; the main window shows its run options.
  void ConfigApplied();
};
// The running program's state's events: a window connects to them when it is
// made, and its connections go with that state.
SessionEvents& Events();

// The input files as full paths, in the order the main window shows them.
const QStringList& Files();
int FileCount();
// Replaces the whole list at once.
void SetFiles(const QStringList& files);

// Appends the files in their order; duplicates are kept.
void AppendFiles(const QStringList& files);
// Removes entry row; nothing for a row outside the list (-1 = no selection).
void RemoveFile(int row);
// Empties the list.
void RemoveAllFiles();
// Swaps entry row with its neighbour row + step (-1 up, +1 down) and returns
// the entry's new row; -1, changing nothing, when either row is outside the list.
int MoveFile(int row, int step);
// A part of what was dropped on the list: files to append at once, or a
// folder whose own files are to be listed aside and appended in their order.
struct DroppedPiece {
  QStringList files{};
  QString folder{};
  bool operator==(const DroppedPiece&) const = default;
};
// The dropped paths in their order as pieces to add: each run of files one
// piece, each folder one. A path that names nothing is skipped; a named pipe,
// a device or a socket dropped is refused with a message naming it.
QList<DroppedPiece> DroppedPieces(const QStringList& paths);
// The folder of the last file in the list, where picking more files starts;
// "" for an empty list.
QString LastFileFolder();

// A new working folder, or the one that could not be made.
struct NewTempFolder {
  QString Path;    // "" when it could not be made
  QString Unmade;  // then the folder that could not be made
  bool operator==(const NewTempFolder&) const = default;
};
// Makes a new empty working folder in this copy's own folder below
// appfiles/temp (see TempFolders): ".../temp", ".../temp (2)", ...
NewTempFolder CreateTempFolder();
// Removes this copy's own folder with every working folder in it; the
// folders of other running copies stay. Called when the main window closes.
void RemoveOwnTempFolder();
// Whether what is written at path would go when a copy of the program
// closes: it lies in a copy's own folder below appfiles/temp, this copy's
// working folders (and the CD tracks ripped for the list) among them.
bool LiesInWorkingFolders(const QString& path);
// Start-up: removes what copies that are gone left behind below appfiles/temp
// and claims this copy's own folder there.
void ClaimOwnTempFolder();

// What the user has chosen for the next conversion: the input list, where the
// output goes and the format and editing profiles; and the events that tell
// the windows of it.
struct SessionState {
  // The conversion's output and profile choices, written by the main window;
  // "" until chosen and never stored in config.qcf.
  QString OutputFile;         // output modes 0 and 1
  QString OutputFolder;       // output mode 3
  QString FormatProfilePath;  // "" = no profile; appfiles/formats/.qfm = "<Manual>"
  QString EditProfilePath;    // "" = no editing; appfiles/editp/.qep = "<Manual>"
  // The input files, which the main window's list shows as they are. Changed
  // only through the functions above.
  FileListModel FileList;
  // True from the start of a first run until its windows are through: a
  // program ended meanwhile writes no config.qcf, so its next start is a
  // first run again.
  bool FirstRunUnfinished = false;
  // What the session tells the windows made while this state runs.
  SessionEvents Events;
};

// This module's part of the running program's AppState.
SessionState& State();

}  // namespace Session
