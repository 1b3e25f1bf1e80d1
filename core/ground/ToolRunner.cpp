#include "core/ground/ToolRunner.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace ToolRunner {

using enum RunState;

namespace {

constexpr qint64 ChunkBytes = 10240;

// Every tool leads a process group of its own, so that a stop, a kill, a
// pause or a resume reaches whatever the tool started itself (a shell's
// commands, cdda2wav's reader). Should the program die without closing, the
// tool is asked to end too.
void StartInOwnGroup(QProcess* process) {
  process->setChildProcessModifier([] {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  });
}

// The group a started tool leads: its process id, which QProcess forgets once
// the tool has ended while what the tool started may still run.
pid_t GroupOf(const QProcess& process) { return static_cast<pid_t>(process.processId()); }

// True when some process of the group got the signal. Group 0 (a tool that
// never started) is nobody: kill(0, ...) would reach this program's own group.
bool SignalGroup(pid_t group, int signal) { return group > 0 && ::kill(-group, signal) == 0; }

void AddEnvironment(QProcess& process, const QStringList& entries) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& entry : entries) {
    const qsizetype equals = entry.indexOf('=');
    environment.insert(entry.left(equals), entry.mid(equals + 1));
  }
  process.setProcessEnvironment(environment);
}

// Kills the tool and everything it started, and waits for the tool.
void KillGroup(QProcess* process, pid_t group) {
  SignalGroup(group, SIGKILL);
  if (process->state() != QProcess::NotRunning) process->waitForFinished();
}

// Waits for the tool until the deadline; then whatever is left of its group,
// the tool included, is killed.
void KillAfter(QProcess* process, pid_t group, const QDeadlineTimer& deadline) {
  if (process->state() != QProcess::NotRunning)
    process->waitForFinished(int(deadline.remainingTime()));
  KillGroup(process, group);
}

// One run: its processes, their decoders, and where the output goes.
class Run : public QObject {
 public:
  Run(const RunRequest& request, QString& output) : request_(request), output_(output) {
    follow_.setSingleShot(true);
    connect(&follow_, &QTimer::timeout, this, [this] { Follow(); });
  }

  bool Start() {
    const CommandLine::Pipeline& pipeline = request_.pipeline;
    const QString& workDir = request_.workDir;
    const bool withStdin = request_.withStdin;
    if (pipeline.isEmpty()) return false;
    for (const CommandLine::Command& command : pipeline) {
      if (command.program.isEmpty()) return false;
      auto process = std::make_unique<QProcess>();
      StartInOwnGroup(process.get());
      if (!workDir.isEmpty()) process->setWorkingDirectory(workDir);
      if (!command.environment.isEmpty()) AddEnvironment(*process, command.environment);
      processes_.push_back(std::move(process));
    }
    lastWords_.resize(processes_.size());
    QProcess* first = processes_.front().get();
    QProcess* last = processes_.back().get();
    hasInput_ = withStdin;
    if (!withStdin) first->setStandardInputFile(QProcess::nullDevice());
    for (size_t k = 0; k + 1 < processes_.size(); ++k) {
      processes_[k]->setStandardOutputProcess(processes_[k + 1].get());
      Listen(processes_[k].get(), k, QProcess::StandardError);
    }
    last->setProcessChannelMode(QProcess::MergedChannels);
    Listen(last, processes_.size() - 1, QProcess::StandardOutput);
    for (size_t k = 0; k < processes_.size(); ++k) {
      QProcess* process = processes_[k].get();
      connect(process, &QProcess::finished, this, [this, k] { Finished(k); });
      process->start(pipeline[k].program, pipeline[k].arguments);
      if (!process->waitForStarted()) {
        AbandonStarted();
        return false;
      }
      groups_.push_back(GroupOf(*process));
    }
    ends_.resize(processes_.size());
    if (request_.follow) follow_.start(0);
    return true;
  }

  // Runs the event loop until every process has ended and the work beside
  // the run is done. The loop is left earlier only when the program is
  // closing: the processes then end too.
  void Wait() {
    if (!Done()) loop_.exec();
    follow_.stop();
    if (finishedCount_ < processes_.size()) EndGracefully();
  }

  // A tool with an input pipe gets "q" (ffmpeg's own way to finish its
  // output), the others SIGTERM; whatever still runs after the grace is killed.
  void EndGracefully() {
    stoppedByUs_ = true;
    if (paused_) SignalAll(SIGCONT);
    paused_ = false;
    for (size_t k = 0; k < processes_.size(); ++k) {
      QProcess* process = processes_[k].get();
      if (k == 0 && hasInput_ && Alive(0)) {
        process->write("q\n");
        process->waitForBytesWritten(EndGraceMs);
      } else {
        SignalGroup(groups_[k], SIGTERM);
      }
    }
    const QDeadlineTimer deadline(EndGraceMs);
    for (size_t k = 0; k < processes_.size(); ++k)
      KillAfter(processes_[k].get(), groups_[k], deadline);
  }

  // What a tool left running in its group when it ended on its own goes with
  // it: nothing the program started outlives the run.
  void SweepGroups() { SignalAll(SIGKILL); }

  int ExitCode() const { return EndCode(stoppedByUs_, ends_); }
  const QList<ProcessEnd>& Ends() const { return ends_; }
  bool StoppedByUs() const { return stoppedByUs_; }
  bool TooLong() const { return tooLong_; }

  void Serve() {
    switch (State().ConsoleState) {
      case StopRequested:
        Stop();
        break;
      case InputPending:
        if (hasInput_ && Alive(0)) processes_.front()->write(State().ConsoleInput.toUtf8());
        State().ConsoleInput.clear();
        State().ConsoleState = Running;
        break;
      case PauseRequested:
        if (!paused_) {
          paused_ = SignalAll(SIGSTOP);
          if (!paused_) State().ConsoleState = Running;
        }
        break;
      case ResumeRequested:
        if (SignalAll(SIGCONT)) {
          paused_ = false;
          State().ConsoleState = Running;
        } else {
          State().ConsoleState = PauseRequested;
        }
        break;
      default:
        break;
    }
  }

 private:
  struct Source {
    QProcess* process;
    size_t place;  // of the process in the pipeline
    QProcess::ProcessChannel channel;
    QStringDecoder decoder{QStringDecoder::Utf8};
  };

  void Listen(QProcess* process, size_t place, QProcess::ProcessChannel channel) {
    sources_.push_back(std::make_unique<Source>(Source{process, place, channel}));
    Source* source = sources_.back().get();
    const auto signal = channel == QProcess::StandardError ? &QProcess::readyReadStandardError
                                                           : &QProcess::readyReadStandardOutput;
    connect(process, signal, this, [this, source] { Drain(*source); });
  }

  void Drain(Source& source) {
    source.process->setReadChannel(source.channel);
    while (source.process->bytesAvailable() > 0) {
      const QByteArray bytes = source.process->read(ChunkBytes);
      if (bytes.isEmpty()) break;
      HandleChunk(source.place, source.decoder.decode(bytes));
    }
  }

  void HandleChunk(size_t place, const QString& decoded) {
    // What a killed tool had still written is no part of an answer.
    if (tooLong_) return;
    const QString chunk = ConsoleText::CleanOutput(decoded);
    ConsoleText::KeepOutput(lastWords_[place], chunk, LastWordsKept);
    ConsoleText::KeepOutput(output_, chunk, request_.maxKeep);
    if (request_.maxKeep < 0 && output_.size() > MostAnswer) {
      tooLong_ = true;
      SignalAll(SIGKILL);
      output_ = QString();
      return;
    }
    if (request_.sink) request_.sink(chunk);
    if (request_.displayMode == ConsoleText::Display::NoDisplay || !request_.show) return;
    // The terminal needs the carriage returns that cleaning makes line ends.
    if (request_.displayMode == ConsoleText::Display::Terminal)
      request_.show(terminal_.Feed(decoded));
    else
      request_.show(ConsoleText::UpdateForChunk(chunk, request_.displayMode, false));
  }

  bool Alive(size_t k) const { return processes_[k]->state() != QProcess::NotRunning; }

  bool SignalAll(int signal) {
    bool any = false;
    for (const pid_t group : groups_) any = SignalGroup(group, signal) || any;
    return any;
  }

  void Stop() {
    stoppedByUs_ = true;
    if (paused_) SignalAll(SIGCONT);
    paused_ = false;
    SignalAll(SIGKILL);
  }

  void Finished(size_t k) {
    QProcess* process = processes_[k].get();
    for (auto& source : sources_) {
      if (source->process == process) Drain(*source);
    }
    ends_[k] = {process->exitStatus() == QProcess::CrashExit, process->exitCode(), lastWords_[k]};
    ++finishedCount_;
    if (Done()) {
      loop_.quit();
    } else if (request_.follow && finishedCount_ == processes_.size() && !followDone_) {
      // The rest of the work is done now, not after the wait meant for a
      // tool still writing: in a batch of short files that wait was most
      // of the time between one file and the next.
      follow_.start(0);
    }
  }

  // Every process has ended and the work beside the run is done, or is to
  // be left: the run was stopped, or the program is closing.
  bool Done() const {
    return finishedCount_ == processes_.size() &&
           (!request_.follow || followDone_ || stoppedByUs_ || State().ProgramClosing);
  }

  // One piece of the work beside the run; the next at once while pieces
  // come, or later while the tool runs.
  void Follow() {
    const bool ended = finishedCount_ == processes_.size();
    const bool found = request_.follow();
    followDone_ = ended && !found;
    if (Done()) {
      loop_.quit();
      return;
    }
    follow_.start(found || ended ? 0 : request_.followEveryMs);
  }

  // A pipeline whose later program cannot start: the ones already started go.
  void AbandonStarted() {
    for (size_t k = 0; k < groups_.size(); ++k) KillGroup(processes_[k].get(), groups_[k]);
  }

  const RunRequest& request_;
  QString& output_;
  ConsoleText::Terminal terminal_;
  bool hasInput_ = false;
  bool paused_ = false;
  bool stoppedByUs_ = false;
  bool tooLong_ = false;
  std::vector<std::unique_ptr<QProcess>> processes_;
  std::vector<pid_t> groups_;  // the group each started process leads
  std::vector<std::unique_ptr<Source>> sources_;
  QList<ProcessEnd> ends_;
  std::vector<QString> lastWords_;  // of each process, as they come
  size_t finishedCount_ = 0;
  QTimer follow_;  // the next piece of the work beside the run
  bool followDone_ = false;
  QEventLoop loop_;
};

Run* active = nullptr;

// Programs that run beside the windows, each with the object it belongs to.
struct Companion {
  QProcess* process;
  pid_t group;
  QPointer<QObject> owner;
  // Asked to end: how it ends then is no failure of its own.
  bool askedToEnd = false;
};
QList<Companion> companions;

// The chosen companions, each marked as asked to end.
QList<Companion> AskToEnd(const std::function<bool(const Companion&)>& chosen) {
  QList<Companion> found;
  for (Companion& companion : companions) {
    if (!chosen(companion)) continue;
    companion.askedToEnd = true;
    found << companion;
  }
  return found;
}

// What a companion printed, as it comes: only its last words are kept.
struct CompanionWords {
  QStringDecoder decoder{QStringDecoder::Utf8};
  QString last;
  void Take(const QByteArray& bytes) {
    ConsoleText::KeepOutput(last, ConsoleText::CleanOutput(decoder.decode(bytes)), LastWordsKept);
  }
};

// Asks the chosen companions to end and returns at once: a window that closes
// never waits on a player deaf to SIGTERM. Whatever still runs after the
// grace is killed then, with its group.
void EndCompanionsWhere(const std::function<bool(const Companion&)>& chosen) {
  for (const Companion& companion : AskToEnd(chosen)) {
    SignalGroup(companion.group, SIGTERM);
    QTimer::singleShot(EndGraceMs, companion.process,
                       [group = companion.group] { SignalGroup(group, SIGKILL); });
  }
}

// The program is closing: every companion is asked to end, and all are waited
// for once, for one grace at most, before what is left is killed.
void EndEveryCompanion() {
  const QList<Companion> ending = AskToEnd([](const Companion&) { return true; });
  for (const Companion& companion : ending) SignalGroup(companion.group, SIGTERM);
  const QDeadlineTimer deadline(EndGraceMs);
  for (const Companion& companion : ending) KillAfter(companion.process, companion.group, deadline);
}

// Requests are served on the next pass of the event loop, so that the last of
// several requests made in one handler is the one that counts.
void Wake() {
  if (active)
    QMetaObject::invokeMethod(
        active,
        [] {
          if (active) active->Serve();
        },
        Qt::QueuedConnection);
}

}  // namespace

RunOutcome RunCaptured(const RunRequest& request) {
  RunOutcome outcome;
  if (active || State().ConsoleState != Idle || State().ProgramClosing) {
    outcome.result = RunResult::Busy;
    return outcome;
  }
  State().ConsoleInput.clear();
  if (request.displayMode != ConsoleText::Display::NoDisplay && request.show)
    request.show({ConsoleText::BoxUpdate::Replace, QString()});
  Run run(request, outcome.output);
  if (!run.Start()) return outcome;
  active = &run;
  State().ConsoleState = Running;
  run.Wait();
  run.SweepGroups();
  active = nullptr;
  outcome.result = RunResult::Ran;
  outcome.exitCode = run.ExitCode();
  outcome.stopped = run.StoppedByUs();
  outcome.tooLong = run.TooLong();
  outcome.ends = run.Ends();
  State().ConsoleState = Idle;
  State().ConsoleInput.clear();
  return outcome;
}

RunState GetState() { return State().ConsoleState; }

bool Free(WhenBusy whenBusy) {
  if (State().ConsoleState == Idle) return true;
  if (whenBusy == WhenBusy::Tell && State().TellBusy) State().TellBusy();
  return false;
}

bool StartCompanion(const CommandLine::Command& command, QObject* owner,
                    const CompanionEnd& ended) {
  if (State().ProgramClosing) return false;
  // Owned by the application, so that a companion whose end is still on its way
  // when the program leaves its event loop is not lost with it.
  auto* process = new QProcess(QCoreApplication::instance());
  StartInOwnGroup(process);
  process->setStandardInputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::MergedChannels);
  auto words = std::make_shared<CompanionWords>();
  QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                   [process, words] { words->Take(process->readAll()); });
  process->start(command.program, command.arguments);
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  const pid_t group = GroupOf(*process);
  companions.append({process, group, owner});
  QObject::connect(process, &QProcess::finished, [process, group, words, ended] {
    SignalGroup(group, SIGKILL);
    words->Take(process->readAll());
    const ProcessEnd end{process->exitStatus() == QProcess::CrashExit, process->exitCode(),
                         words->last};
    bool asked = true;
    for (const Companion& c : companions) {
      if (c.process == process) asked = c.askedToEnd;
    }
    companions.removeIf([process](const Companion& c) { return c.process == process; });
    process->deleteLater();
    if (!asked && ended) ended(end);
  });
  if (owner) {
    QObject::connect(owner, &QObject::destroyed, process, [process] {
      EndCompanionsWhere([process](const Companion& c) { return c.process == process; });
    });
  }
  return true;
}

void EndCompanions(QObject* owner) {
  EndCompanionsWhere([owner](const Companion& c) { return c.owner == owner; });
}

bool Closing() { return State().ProgramClosing; }

void EndAll() {
  State().ProgramClosing = true;
  if (active) active->EndGracefully();
  EndEveryCompanion();
}

void RequestStop() {
  if (State().ConsoleState == Idle) return;
  State().ConsoleState = StopRequested;
  Wake();
}

void SendInput(const QString& text, InputEnd end) {
  if (State().ConsoleState == Idle || State().ConsoleState == PauseRequested ||
      State().ConsoleState == ResumeRequested || State().ConsoleState == StopRequested)
    return;
  State().ConsoleInput = end == InputEnd::LineEnd ? text + '\n' : text;
  State().ConsoleState = InputPending;
  Wake();
}

void RequestPause() {
  if (State().ConsoleState == Idle || State().ConsoleState == StopRequested) return;
  State().ConsoleState = PauseRequested;
  Wake();
}

void RequestResume() {
  if (State().ConsoleState == Idle || State().ConsoleState == StopRequested) return;
  State().ConsoleState = ResumeRequested;
  Wake();
}

void Reset() {
  EndCompanionsWhere([](const Companion&) { return true; });
  companions.clear();
  active = nullptr;
  State().ProgramClosing = false;
  State().ConsoleState = Idle;
  State().ConsoleInput.clear();
}

int EndCode(bool stoppedByUs, const QList<ProcessEnd>& ends) {
  if (stoppedByUs || ends.isEmpty()) return 0;
  if (const int last = ends.last().ExitCode(); last != 0) return last;
  for (qsizetype k = 0; k + 1 < ends.size(); ++k) {
    if (ends[k].crashed && ends[k].code != SIGPIPE) return ends[k].ExitCode();
  }
  return 0;
}

}  // namespace ToolRunner
