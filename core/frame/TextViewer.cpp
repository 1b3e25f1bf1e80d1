#include "core/frame/TextViewer.h"

#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/ToolRunner.h"

namespace TextViewer {

void InstallViewer(const Viewer& viewer) { State().Window = viewer; }

void ShowCommandOutput(const CommandLine::Command& command, QObject* owner) {
  // The runner takes one tool at a time: a viewer opened now would stop the
  // running viewer's command and then show nothing of its own. The press that
  // asked has told the user already.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Drop)) return;
  const Viewer& viewer = State().Window;
  if (viewer.showCommandOutput) viewer.showCommandOutput(command, owner);
}

void CloseViewer() {
  const Viewer& viewer = State().Window;
  if (viewer.close) viewer.close();
}

bool CommandRunsFor(const QObject* owner) {
  const Viewer& viewer = State().Window;
  return viewer.commandRunsFor && viewer.commandRunsFor(owner);
}

std::optional<QString> CommandOutput(const CommandLine::Command& command) {
  ToolRunner::RunOutcome run = ToolRunner::RunCaptured({.pipeline = {command}, .maxKeep = -1});
  if (run.result == ToolRunner::RunResult::Busy) return std::nullopt;
  return std::move(run.output);
}

int FindNext(const QString& text, const QString& what, int position, bool matchCase) {
  if (text.isEmpty() || what.isEmpty()) return -1;
  return static_cast<int>(
      text.indexOf(what, position, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive));
}

int FindPrevious(const QString& text, const QString& what, int position, bool matchCase) {
  if (what.isEmpty()) return -1;
  const qsizetype lastStart =
      position == 0 ? text.size() - what.size() : position - 1 - what.size();
  if (lastStart < 0) return -1;
  return static_cast<int>(
      text.lastIndexOf(what, lastStart, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive));
}

}  // namespace TextViewer
