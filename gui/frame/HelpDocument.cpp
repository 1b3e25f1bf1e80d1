/*
 * Opens the help document and, when that fails, reports its file name as not found.
 */
#include "gui/frame/HelpDocument.h"

#include <QFileInfo>

#include "core/lang/Lang.h"

namespace ProgramHelp {

void ShowProgramHelp() {
  if (!OpenHelpDocument()) Lang::MsgFileNotFound(QFileInfo(HelpDocumentPath()).fileName());
}

}  // namespace ProgramHelp
