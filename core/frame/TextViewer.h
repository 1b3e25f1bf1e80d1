#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "core/ground/CommandLine.h"

class QObject;

// The text viewer's work: what it keeps of a command line's output and the
// searches in it. The viewer window itself is the window side's; it is installed here so
// that any part of the program can ask for it.
namespace TextViewer {

// Shows the output of command and returns when the viewer has closed: closed by
// the user, by CloseViewer, by a newer call, or because owner (the window that
// asks, may be null) was closed or destroyed. An open viewer is replaced by the
// new one. A viewer that goes while its command still runs stops the command.
// Nothing without a viewer installed, nor while a tool runs (the viewer's
// command or another): that one goes on undisturbed. The presses that ask for
// a viewer ask for the runner first, and tell the user.
void ShowCommandOutput(const CommandLine::Command& command, QObject* owner);
// Unloads the viewer when it is open.
void CloseViewer();

// True while the viewer's command, asked for by owner, still runs: a tool of
// owner's own, which its close asks to be stopped first.
bool CommandRunsFor(const QObject* owner);

// The viewer window's entry points, installed by the window side at start-up.
struct Viewer {
  void (*showCommandOutput)(const CommandLine::Command& command, QObject* owner) = nullptr;
  void (*close)() = nullptr;
  bool (*commandRunsFor)(const QObject* owner) = nullptr;
};
void InstallViewer(const Viewer& viewer);

// What the viewer keeps of a command's output, however much it writes: its
// start, where a help or licence text says what matters, up to HeadSize,
// and its end, where a tool says how it ended, up to TailSize, with a line
// between them that tells how many characters were left out (nothing is left
// out of an output that fits in HeadSize and twice TailSize). Sizes are what
// a text box holds for the text: a character counts one, and a line end
// LineCost more, since a box keeps a block and its layout for every line, so
// that a tool printing one letter a line is held no larger than a listing. A
// line longer than LineChars is broken there, since a text box lays out a
// line whole. The start is handed out as it comes, the end once the command
// has ended.
class KeptOutput {
 public:
  static constexpr qsizetype HeadSize = 2 << 20;
  static constexpr qsizetype TailSize = 256 << 10;
  static constexpr qsizetype LineCost = 64;
  static constexpr qsizetype LineChars = 4096;

  // The size text is kept at.
  static qsizetype Size(QStringView text);

  // Takes a cleaned chunk of the output.
  void Add(const QString& chunk);
  // Takes a line of the program's own that follows the output, on a line of
  // its own, in brackets: it is kept with the end.
  void AddNote(const QString& note);
  // The command has ended: the end goes after the start.
  void Finish();
  // What has not been handed out yet, up to a size of most, in whole lines
  // where it can.
  QString TakeNew(qsizetype most);
  // Finished, and everything handed out.
  bool Done() const { return finished_ && pending_.isEmpty(); }
  // The size held now: waiting to be handed out, or kept for the end.
  qsizetype Held() const { return pendingSize_ + tailSize_; }

 private:
  QString BrokenLines(const QString& chunk);
  void AddToHead(const QString& text);
  void AddToTail(const QString& text);

  QString pending_;
  qsizetype pendingSize_ = 0;
  QString tail_;
  qsizetype tailSize_ = 0;
  qsizetype headSize_ = 0;
  bool headFull_ = false;
  qsizetype column_ = 0;
  qint64 leftOut_ = 0;
  bool finished_ = false;
};

// Runs command with kept taking its output, and a note below it when the
// command could not start, failed or ended well without a word, so that a
// failure never passes for an empty output; false, without running it, while another tool runs,
// which the runner does not disturb.
bool RunCommand(const CommandLine::Command& command, KeptOutput& kept);
// Runs command and gives what the viewer keeps of its output, all at once;
// nothing while another tool runs.
std::optional<QString> CommandOutput(const CommandLine::Command& command);

// The searches of the viewer, on the text as shown. position is where the last
// search left off: one past the start of its match, or a click's cursor
// position (0 = nothing searched yet). FindNext gives the first match that
// starts at or after index position, FindPrevious the last match that ends
// before index position - 1 (in the whole text when position is 0). Both give
// the index where the match starts, or -1 when there is none.
int FindNext(const QString& text, const QString& what, int position, bool matchCase);
int FindPrevious(const QString& text, const QString& what, int position, bool matchCase);

// The viewer window, once installed.
struct TextViewerState {
  Viewer Window;
};

// This module's part of the running program's AppState.
TextViewerState& State();

}  // namespace TextViewer
