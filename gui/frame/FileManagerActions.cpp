/*
 * Connects the file manager's buttons to DataFolderManager's actions. Each action passes the
 * selected entry and a question callback (a name prompt or a yes/no box). Told then turns the
 * returned change's failure into at most one message and passes on its Refresh flag, so the window
 * knows whether to refill its list. Acceptance results are reported the same way, except those the
 * window handles itself.
 */
#include "gui/frame/FileManagerActions.h"

#include "core/lang/Lang.h"

namespace FileManagerActions {

using DataFolderManager::Acceptance;
using DataFolderManager::FileChange;
using DataFolderManager::FileFailure;

namespace {

// The name callback shared by new, rename and copy, given the proposal to show.
QString AskName(const QString& proposal) { return Lang::InputValidFileName(proposal); }

// Says what fell short, if anything, and passes on whether to refresh.
bool Told(const FileChange& change) {
  // None gives no message; each other failure names change.File, except NameTaken.
  switch (change.Failure) {
    case FileFailure::None:
      break;
    case FileFailure::NameTaken:
      Lang::MsgFileExists();
      break;
    case FileFailure::FolderNotMade:
      Lang::MsgCannotCreateDir(change.File);
      break;
    case FileFailure::FileNotMade:
      Lang::MsgCannotCreateFile(change.File);
      break;
    case FileFailure::NotRenamed:
      Lang::MsgCannotRenameFile(change.File);
      break;
    case FileFailure::NotCopied:
      Lang::MsgCannotCopyFile(change.File);
      break;
    case FileFailure::NotDeleted:
      Lang::MsgCannotDeleteFile(change.File);
      break;
  }
  // Refresh is returned whatever the failure, so a partly done change can still refill the list.
  return change.Refresh;
}

}  // namespace

bool NewFile(const QString& selected) {
  return Told(DataFolderManager::NewFile(selected, AskName));
}

bool RenameFile(const QString& selected) {
  return Told(DataFolderManager::RenameFile(selected, AskName));
}

bool CopyFile(const QString& selected) {
  return Told(DataFolderManager::CopyFile(selected, AskName));
}

bool DeleteFile(const QString& selected) {
  return Told(DataFolderManager::DeleteFile(selected, [](const QString& name) {
    // True only on Yes, so closing the question keeps the file.
    return Lang::AskSendToTrash(name) == Dialogs::Button::Yes;
  }));
}

// Only FileMissing and NameInvalid get a message here. Other results, such as NameMissing, are
// left to the caller.
Acceptance AcceptSelection(const QString& text) {
  const Acceptance result = DataFolderManager::AcceptSelection(
      text, [](const QString&) { return Lang::AskReplaceFile() == Dialogs::Button::Yes; });
  if (result == Acceptance::FileMissing) Lang::MsgFileNotFound(QString());
  if (result == Acceptance::NameInvalid) Lang::MsgInvalidFileName(text);
  return result;
}

}  // namespace FileManagerActions
