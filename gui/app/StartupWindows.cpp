/*
 * Runs the program's startup steps in order: the configuration is loaded and any failure shown,
 * then, if no language is set, the language window opens, and on a first run the tools are
 * searched for, and the tool paths window and about box follow. Session's FirstRunUnfinished stays
 * true through these first-run steps and is cleared at the end.
 */
#include "gui/app/StartupWindows.h"

#include <QWidget>

#include "core/app/Lifecycle.h"
#include "core/devices/CdRipper.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/lang/Lang.h"
#include "gui/app/LifecycleFailures.h"
#include "gui/app/ToolPathsWindow.h"
#include "gui/frame/AboutBox.h"
#include "gui/frame/LanguageWindow.h"

namespace StartupWindows {

void FindToolsOnFirstRun() {
  QString& ffmpeg = FfmpegTools::State().FfmpegPath;
  QString& ffplay = FfmpegTools::State().FfplayPath;
  QString& ffprobe = FfmpegTools::State().FfprobePath;
  QString& cdda2wav = CdRipper::State().Cdda2wavPath;
  // found is read back by position, so this list and the indexes 0 to 3 below must stay in the
  // same order.
  const QStringList found = FfmpegTools::WithMissingToolsFound({ffmpeg, ffplay, ffprobe, cdda2wav});
  ffmpeg = found[0];
  ffplay = found[1];
  ffprobe = found[2];
  cdda2wav = found[3];
  Lifecycle::ShowMissingTools(Lifecycle::FindMissingTools());
}

void Run(QWidget* main) {
  Lifecycle::ShowConfigFailure(Lifecycle::Startup());
  const bool firstRun = Lifecycle::IsFirstRun();
  Session::State().FirstRunUnfinished = firstRun;
  if (Lang::State().LanguageName.isEmpty()) {
    // main may be null; the modal windows then open with no owner shown.
    if (main) main->show();
    LanguageWindow::ShowModal(main);
  }
  if (firstRun) {
    if (main) main->show();
    FindToolsOnFirstRun();
    ToolPathsWindow::ShowModal(main);
    AboutBox::ShowModal(main);
    // The tool paths may have just changed, so the format editor's ffmpeg lists are marked to be
    // read again.
    FormatEditor::State().FfmpegListsStale = true;
  }
  Session::State().FirstRunUnfinished = false;
}

}  // namespace StartupWindows
