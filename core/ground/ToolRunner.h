#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"

class QObject;

// Runs the outside tools (ffmpeg, ffprobe, ffplay, cdda2wav, encoders) one
// run at a time, with standard output and standard error read together in
// chunks, while the event loop keeps the windows alive. Event handlers steer a
// run only through the request procedures below.
namespace ToolRunner {

// Values of ConsoleState.
enum class RunState : uint8_t {
  Idle = 0,
  Running = 1,
  StopRequested = 3,
  InputPending = 4,
  PauseRequested = 6,  // stays so while the child is paused
  ResumeRequested = 7,
};

// Shows a run's output: given an empty Replace before the tool starts, then,
// for every chunk, the update its display mode makes of it (a Leave too),
// with its line ends kept.
using OutputSink = std::function<void(const ConsoleText::BoxUpdate& update)>;

// Receives every cleaned chunk of output as it comes, whatever is kept of it.
using ChunkSink = std::function<void(const QString& chunk)>;

// Work done beside a run in pieces (reading a file the tool writes as it
// writes it): each call does one piece and says whether there was any.
using FollowWork = std::function<bool()>;

// What a run is asked to do.
struct RunRequest {
  // Run in workDir ("" = the program's own folder); file names go in as whole
  // arguments. A stop, pause or resume reaches every process of the
  // pipeline; input goes to the first.
  CommandLine::Pipeline pipeline{};
  QString workDir{};
  // Gives the first program an input pipe for SendInput; without it it reads
  // the null device.
  bool withStdin = false;
  // Gets the output as displayMode makes it (see OutputSink); may be empty.
  OutputSink show{};
  ConsoleText::Display displayMode = ConsoleText::Display::NoDisplay;
  // How much of the cleaned output the outcome keeps: 0 nothing, > 0 the last
  // maxKeep characters, < 0 everything, an answer read whole, up to MostAnswer.
  int maxKeep = 0;
  // When set, sees the whole output.
  ChunkSink sink{};
  // When set, called on the event loop while the tool runs, at once again
  // while it finds pieces, and once the tool has ended, until it finds none:
  // the work is done when the run returns, unless the run was stopped or the
  // program is closing (the outcome's stopped), and the windows answer
  // between its pieces meanwhile.
  FollowWork follow{};
  // How long the work waits, while the tool runs, after a piece that found
  // nothing; once the tool has ended it goes on at once.
  int followEveryMs = 100;
};

enum class RunResult : uint8_t {
  Ran,         // the tool started and has ended; exitCode tells how
  NotStarted,  // the program could not be started
  Busy,        // another run is in progress or the program is closing: nothing was touched
};

// More than any answer the program reads whole: a tool that prints more
// (without end, or garbage) is killed there with all it started, so that it
// never fills the memory, and its run ends as killed, with tooLong set and
// nothing kept.
constexpr qsizetype MostAnswer = qsizetype(16) << 20;

// The most characters of a program's last words that a run keeps.
constexpr int LastWordsKept = 2048;

// How one process ended.
struct ProcessEnd {
  bool crashed = false;  // killed by a signal
  int code = 0;          // exit code, or the signal when crashed
  // The end of what it printed, cleaned, at most LastWordsKept characters: an
  // earlier program of a pipeline prints only its error output here (its
  // output feeds the next), the last one both.
  QString lastWords{};
  // As a shell tells it: the code, or 128 + the signal.
  int ExitCode() const { return crashed ? 128 + code : code; }
};

// How a run ended.
struct RunOutcome {
  RunResult result = RunResult::NotStarted;
  // The cleaned output the request asked to keep.
  QString output{};
  // The tool's own code; 128 + the signal when something else killed it; 0
  // when RequestStop ended the run, or when it did not run.
  int exitCode = 0;
  // RequestStop or the program's closing ended the run: what it gave is no answer.
  bool stopped = false;
  // The tool printed more than MostAnswer characters of an answer read whole
  // and was killed: what it gave is no answer, and exitCode tells the kill.
  bool tooLong = false;
  // How each program of the pipeline ended, in its order; empty when none ran.
  QList<ProcessEnd> ends{};
};

// Runs the request's pipeline and returns when it has ended, the event loop
// running meanwhile. Each program runs in a process group of its own: a stop,
// a kill, a pause and a resume reach whatever it started too.
RunOutcome RunCaptured(const RunRequest& request);

RunState GetState();

// What a press that would start a tool does while another tool keeps the
// runner (one tool runs at a time, each on the event loop of the handler that
// started it, so a press made meanwhile comes from inside that run).
enum class WhenBusy : uint8_t {
  // The user is told that another tool runs, and the press does nothing else.
  Tell,
  // The press does nothing, without a word, and is not kept for later (a
  // press cannot wait for a tool whose run lies beneath it): the tool that
  // runs is the window's own short work (a frame being taken, its
  // conversion), which answers for itself, or the user was told already.
  Drop,
};
// Asks for the runner before a press starts a tool. True when no tool runs;
// otherwise false, after telling the user when whenBusy is Tell. Every window
// asks here, so that no press is dropped without a word by accident.
bool Free(WhenBusy whenBusy);
// Ends the run: every process is killed, with all it started (a paused one
// is continued first).
void RequestStop();
// Whether SendInput ends the text with a line end (LF), as typed input ends.
enum class InputEnd : uint8_t { AsIs, LineEnd };
// Queues text for the child's input; ignored while nothing runs, while
// paused, while a resume or a stop is pending.
void SendInput(const QString& text, InputEnd end);
void RequestPause();
void RequestResume();

// How long a child asked to end may take before it is killed.
constexpr int EndGraceMs = 3000;

// Hears how a companion ended of its own accord, not asked to by the program.
using CompanionEnd = std::function<void(const ProcessEnd& end)>;
// Starts a program that runs beside the windows without being waited for (a
// player showing what is being recorded or streamed); only its last words are
// kept, for ended. It ends when it is closed, when EndCompanions is called
// for its owner, when its owner is destroyed, or with the program. False when
// it could not be started.
bool StartCompanion(const CommandLine::Command& command, QObject* owner,
                    const CompanionEnd& ended = {});
// Ends the companions started for owner, with their groups: SIGTERM now, a
// kill after the grace; returns without waiting for them.
void EndCompanions(QObject* owner);

// The program is closing: the running tool ends as its own stop would have
// it (ffmpeg gets "q" on its input, a tool without input SIGTERM), is killed
// if it has not ended after the grace, and every companion ends; what a tool
// started itself and left behind is killed with it. The run then
// reports a stop, not a failure. From then on no tool starts. Children of a
// program that dies without closing get SIGTERM from the system.
void EndAll();
// True once EndAll has run: a run that reported a stop may have been cut short.
bool Closing();

// Back to idle with no pending input, not closing, no tool running and no
// companion known (those still running are asked to end, as EndCompanions
// ends them); for start-up and tests, never during a run.
void Reset();

// The run's exit code. The last process gives it (128 + signal when killed);
// an earlier process of a pipeline that was killed by anything but a broken
// pipe makes a run that would give 0 give its code instead. A run we stopped gives 0.
int EndCode(bool stoppedByUs, const QList<ProcessEnd>& ends);

// The requests that reach the running tool.
struct RunnerState {
  // The request state shared by the runner and the request procedures.
  RunState ConsoleState = RunState::Idle;
  // Input waiting to be written to the child.
  QString ConsoleInput;
  // Set once the program is closing: no tool starts any more.
  bool ProgramClosing = false;
  // Tells the user that another tool runs. The runner has no words of its
  // own: the window side gives it this; without it a refused press is quiet.
  std::function<void()> TellBusy;
};

// This module's part of the running program's AppState.
RunnerState& State();

}  // namespace ToolRunner
