#include "core/frame/TextViewer.h"

#include <limits>
#include <utility>

#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"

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

namespace {

// Where the longest start of text made of whole lines whose size is within
// budget ends: one past its last line end, 0 when the first line is larger.
qsizetype WholeLinesWithin(QStringView text, qsizetype budget) {
  qsizetype end = 0;
  qsizetype size = 0;
  for (;;) {
    const qsizetype lineEnd = text.indexOf(u'\n', end);
    if (lineEnd < 0) return end;
    size += lineEnd + 1 - end + KeptOutput::LineCost;
    if (size > budget) return end;
    end = lineEnd + 1;
  }
}

// The length of the shortest start of text whose size is at least least.
qsizetype StartOfSize(QStringView text, qsizetype least) {
  qsizetype start = 0;
  qsizetype size = 0;
  while (size < least && start < text.size()) {
    const qsizetype lineEnd = text.indexOf(u'\n', start);
    const qsizetype stop = lineEnd < 0 ? text.size() : lineEnd;
    if (size + (stop - start) >= least) return start + (least - size);
    size += stop - start;
    start = stop;
    if (lineEnd < 0) break;
    size += 1 + KeptOutput::LineCost;
    start = lineEnd + 1;
  }
  return start;
}

}  // namespace

qsizetype KeptOutput::Size(QStringView text) { return text.size() + LineCost * text.count(u'\n'); }

void KeptOutput::Add(const QString& chunk) {
  const QString text = BrokenLines(chunk);
  if (headFull_) {
    AddToTail(text);
    return;
  }
  const qsizetype room = HeadSize - headSize_;
  if (Size(text) <= room) {
    AddToHead(text);
    return;
  }
  // The start ends at a line end, so that its last line is no part passing
  // for a whole one: a line begun in an earlier chunk, not handed out yet,
  // goes to the end's side with the rest.
  const qsizetype wholeLines = WholeLinesWithin(text, room);
  headFull_ = true;
  if (wholeLines > 0) {
    AddToHead(text.first(wholeLines));
    AddToTail(text.sliced(wholeLines));
    return;
  }
  const qsizetype begun = pending_.size() - (pending_.lastIndexOf(u'\n') + 1);
  AddToTail(pending_.sliced(pending_.size() - begun) + text);
  pending_.chop(begun);
  pendingSize_ -= begun;
}

QString KeptOutput::BrokenLines(const QString& chunk) {
  QString text;
  text.reserve(chunk.size() + chunk.size() / LineChars + 1);
  qsizetype start = 0;
  while (start < chunk.size()) {
    const qsizetype lineEnd = chunk.indexOf(u'\n', start);
    const qsizetype stop = lineEnd < 0 ? chunk.size() : lineEnd;
    while (stop - start > LineChars - column_) {
      const qsizetype piece = LineChars - column_;
      text += QStringView(chunk).sliced(start, piece);
      text += u'\n';
      start += piece;
      column_ = 0;
    }
    text += QStringView(chunk).sliced(start, stop - start);
    column_ += stop - start;
    start = stop;
    if (lineEnd >= 0) {
      text += u'\n';
      column_ = 0;
      start = lineEnd + 1;
    }
  }
  return text;
}

void KeptOutput::AddToHead(const QString& text) {
  const qsizetype size = Size(text);
  pending_ += text;
  pendingSize_ += size;
  headSize_ += size;
}

// Held up to twice TailSize, so that the end is not moved for every chunk.
void KeptOutput::AddToTail(const QString& text) {
  tail_ += text;
  tailSize_ += Size(text);
  if (tailSize_ <= 2 * TailSize) return;
  const qsizetype drop = StartOfSize(tail_, tailSize_ - TailSize);
  tailSize_ -= Size(QStringView(tail_).first(drop));
  tail_.remove(0, drop);
  leftOut_ += drop;
}

void KeptOutput::AddNote(const QString& note) {
  Add((column_ > 0 ? QStringLiteral("\n[") : QStringLiteral("[")) + note + QStringLiteral("]\n"));
}

void KeptOutput::Finish() {
  if (finished_) return;
  finished_ = true;
  if (leftOut_ == 0) {
    pending_ += tail_;
    pendingSize_ += tailSize_;
  } else {
    // The end starts at a whole line.
    qsizetype drop = StartOfSize(tail_, tailSize_ - TailSize);
    const qsizetype lineEnd = tail_.indexOf(u'\n', drop);
    if (lineEnd >= 0 && lineEnd + 1 < tail_.size()) drop = lineEnd + 1;
    leftOut_ += drop;
    const QString leftOutLine = Lang::TxtOutputLeftOut(leftOut_) + u'\n';
    const QStringView end = QStringView(tail_).sliced(drop);
    pending_ += leftOutLine;
    pending_ += end;
    pendingSize_ += Size(leftOutLine) + Size(end);
  }
  tail_.clear();
  tail_.squeeze();
  tailSize_ = 0;
}

// Before the end, whole lines alone: a line is never laid out twice, and
// one still coming may yet be left out.
QString KeptOutput::TakeNew(qsizetype most) {
  if (finished_ && pendingSize_ <= most) {
    pendingSize_ = 0;
    return std::exchange(pending_, QString());
  }
  qsizetype length = WholeLinesWithin(pending_, most);
  if (length == 0 && !finished_) return {};
  if (length == 0) length = std::min(most, pending_.size());
  QString piece = pending_.first(length);
  pending_.remove(0, length);
  pendingSize_ -= Size(piece);
  return piece;
}

bool RunCommand(const CommandLine::Command& command, KeptOutput& kept) {
  bool saidSomething = false;
  const ToolRunner::RunOutcome run = ToolRunner::RunCaptured(
      {.pipeline = {command}, .sink = [&kept, &saidSomething](const QString& chunk) {
         saidSomething = saidSomething || !chunk.trimmed().isEmpty();
         kept.Add(chunk);
       }});
  if (run.result == ToolRunner::RunResult::Busy) return false;
  QString failure = Lang::TxtToolFailure(command.program, run);
  // The output is the answer: a tool that ended well without one still failed.
  if (failure.isEmpty() && !run.stopped && !saidSomething)
    failure = Lang::TxtToolSaidNothing(command.program);
  if (!failure.isEmpty()) kept.AddNote(failure);
  kept.Finish();
  return true;
}

std::optional<QString> CommandOutput(const CommandLine::Command& command) {
  KeptOutput kept;
  if (!RunCommand(command, kept)) return std::nullopt;
  return kept.TakeNew(std::numeric_limits<qsizetype>::max());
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
