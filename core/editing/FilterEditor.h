#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/ground/CommandLine.h"
#include "core/ground/EditorFiles.h"
#include "core/ground/FilterDef.h"
#include "core/ground/ToolRunner.h"

// The filter being edited in the filter editor, its life cycle, and the
// editor's test bench, which runs the filter through ffmpeg on chosen files
// and plays the result or prints the MD5 of one second of it. Changes the
// window must show are announced through Events().
namespace FilterEditor {

// What the editor window listens to.
class Notifier : public QObject {
  Q_OBJECT

 signals:
  // The current filter was opened, closed or set back: the window shows it.
  void FilterReplaced();
};

// The notifier of the running program's state: a window connects to it when
// it is made, and its connections go with that state.
Notifier& Events();

// Everything empty, as at start-up.
void Reset();

// appfiles/filters under the program folder.
QString FilterFolder();

// Opens a filter by name; "" asks through the file manager. A changed filter
// is closed first (with askSave). A name whose file is missing gives an empty
// file of that name. Done when a filter was put in place; a file that cannot
// be read is a failure by its path and changes nothing.
[[nodiscard]] EditorFiles::Outcome OpenFilter(const QString& name,
                                              const EditorFiles::AskSave& askSave);
bool IsDirty();
// Saves; saveAs always asks for a name. Done when it was written.
[[nodiscard]] EditorFiles::Outcome SaveFilter(bool saveAs);
// When the filter changed, asks askSave with the file's base name whether to
// save it (Cancel keeps it open), then empties the editor. Done unless the
// user cancelled or the save failed.
[[nodiscard]] EditorFiles::Outcome CloseFilter(const EditorFiles::AskSave& askSave);
// Takes what the window's controls say into the current filter unless
// Loading is set.
void TakeControls(const FilterDef& filter);
void UndoChanges();
// Adds test inputs after those already added.
void AddTestFiles(const QStringList& paths);

// What a test run needs from the window.
struct TestSettings {
  QStringList inputs;  // full paths, in list order
  // Where the filter goes; none when the editor shows no type, and then the
  // filter text goes in as bare options.
  std::optional<FilterType> type = FilterType::Audio;
  QString filterText;
  bool multiInput = false;
  bool ffmpegOnly = false;
  bool silence = false;
};
// Why a test cannot run; Ready when it can.
enum class TestRefusal {
  Ready,
  FfplayMissing,
  FfmpegMissing,
  NoParameters,
  NoFiles,
  NeedsTwoFiles
};
// Checks the settings: the tools first (ffplay, then ffmpeg), then the
// filter text, then the inputs.
TestRefusal CheckTest(const TestSettings& settings);
// How a test ended. Busy when another tool held the runner: no test ran and
// show got nothing. failure says how the test went wrong (a tool could not
// start, or ended with a code; in play mode, as Player::PipeFailure tells
// it), "" when it did not; stopped, that the user or the program's closing
// ended it.
struct TestEnd {
  ToolRunner::RunResult result = ToolRunner::RunResult::NotStarted;
  QString failure{};
  bool stopped = false;
};
// Runs the test and returns when ffmpeg (and the player) have ended, the
// output going to show as a terminal shows it. TestRunning is set meanwhile.
TestEnd RunTest(const TestSettings& settings, const ToolRunner::OutputSink& show);

// The test's run: ffmpeg with every input, the raw output format and the
// filter; piped into ffplay (silenced with -an when asked) in play mode, or
// one second to the md5 output when playMode is false.
CommandLine::Pipeline TestCommand(const QStringList& inputs, std::optional<FilterType> type,
                                  const QString& filterText, bool playMode, bool silence);

// The filter being edited, its copy as saved, its file and the test bench.
struct FilterEditorState {
  FilterDef CurrentFilter;
  FilterDef SavedFilter;
  // The .qfl being edited; "" for a new, unnamed filter.
  QString CurrentPath;
  // Set while code fills the window's controls from the current filter.
  bool Loading = false;
  // Set while a test runs.
  bool TestRunning = false;
  // Test inputs added in this visit of the window, after the main window's files.
  QStringList TestFiles;
  // What the module tells the windows made while this state runs.
  Notifier Events;
};

// This module's part of the running program's AppState.
FilterEditorState& State();

}  // namespace FilterEditor
