/*
 * Makes a working folder and, when creation fails, names the folder that was not made.
 */
#include "gui/frame/WorkingFolders.h"

#include "core/frame/Session.h"
#include "core/lang/Lang.h"

namespace Session {

QString CreateTempFolderOrSay() {
  const NewTempFolder folder = CreateTempFolder();
  if (folder.Path.isEmpty()) Lang::MsgCannotCreateDir(folder.Unmade);
  return folder.Path;
}

}  // namespace Session
