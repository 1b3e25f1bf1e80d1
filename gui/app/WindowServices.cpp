/*
 * Hands the core modules the windows they call. The modules hold responders and function pointers,
 * and Install fills them with the widget dialogs, the main window's translator, the file manager
 * and one editor per data file extension, the text viewer's calls, the player and the busy
 * message. Each core module reaches its window only through the hook set here.
 */
#include "gui/app/WindowServices.h"

#include <memory>

#include "core/frame/DataFolderManager.h"
#include "core/frame/Player.h"
#include "core/frame/TextViewer.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/editing/EditingProfileWindow.h"
#include "gui/editing/FilterEditorWindow.h"
#include "gui/formats/CodecEditorWindow.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/FileManagerWindow.h"
#include "gui/frame/PlayerWindow.h"
#include "gui/frame/TextViewerWindow.h"
#include "gui/ground/WidgetDialogs.h"
#include "gui/lang/Translators.h"

namespace WindowServices {

void Install() {
  Dialogs::SetDefaultResponder(std::make_unique<WidgetDialogs>());
  Lang::InstallWindowTranslator(&Lang::TranslateMainWindow);
  DataFolderManager::InstallManagerWindow(&FileManagerWindow::ShowFileManager);
  // The second argument to ShowEditor is false for qfm, qca and qep and true for qcv, the only
  // difference between the two codec extensions.
  DataFolderManager::InstallEditor(
      "qfm", [](const QString& name) { FormatEditorWindow::ShowEditor(name, false); });
  DataFolderManager::InstallEditor(
      "qca", [](const QString& name) { CodecEditorWindow::ShowEditor(name, false); });
  DataFolderManager::InstallEditor(
      "qcv", [](const QString& name) { CodecEditorWindow::ShowEditor(name, true); });
  DataFolderManager::InstallEditor(
      "qep", [](const QString& name) { EditingProfileWindow::ShowEditor(name, false); });
  // The filter editor's ShowEditor already takes just the name, so it is passed directly, with no
  // lambda.
  DataFolderManager::InstallEditor("qfl", &FilterEditorWindow::ShowEditor);
  // The viewer takes three calls together: showing a command's output, closing the viewer and
  // CommandRunsFor.
  TextViewer::InstallViewer({&TextViewerWindow::ShowCommandOutput, &TextViewerWindow::CloseViewer,
                             &TextViewerWindow::CommandRunsFor});
  Player::InstallPlayerWindow(&PlayerWindow::Play);
  // The runner has no words of its own: a press refused while another tool
  // runs is told in the language in force.
  ToolRunner::State().TellBusy = &Lang::MsgAnotherToolRunning;
}

}  // namespace WindowServices
