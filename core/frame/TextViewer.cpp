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

void KeptOutput::Add(const QString& chunk) {
  const QString text = BrokenLines(chunk);
  if (headFull_) {
    AddToTail(text);
    return;
  }
  const qsizetype room = HeadChars - headSize_;
  if (text.size() <= room) {
    AddToHead(text);
    return;
  }
  // The start ends at a line end, so that its last line is no part passing
  // for a whole one: a line begun in an earlier chunk, not handed out yet,
  // goes to the end's side with the rest.
  const qsizetype lineEnd = room > 0 ? text.lastIndexOf(u'\n', room - 1) : -1;
  headFull_ = true;
  if (lineEnd >= 0) {
    AddToHead(text.first(lineEnd + 1));
    AddToTail(text.sliced(lineEnd + 1));
    return;
  }
  const qsizetype begun = pending_.size() - (pending_.lastIndexOf(u'\n') + 1);
  AddToTail(pending_.sliced(pending_.size() - begun) + text);
  pending_.chop(begun);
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
  pending_ += text;
  headSize_ += text.size();
}

// Held up to twice TailChars, so that the end is not moved for every chunk.
void KeptOutput::AddToTail(const QString& text) {
  tail_ += text;
  if (tail_.size() <= 2 * TailChars) return;
  const qsizetype drop = tail_.size() - TailChars;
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
  } else {
    // The end starts at a whole line.
    qsizetype drop = tail_.size() - TailChars;
    const qsizetype lineEnd = tail_.indexOf(u'\n', drop);
    if (lineEnd >= 0 && lineEnd + 1 < tail_.size()) drop = lineEnd + 1;
    leftOut_ += drop;
    pending_ += Lang::TxtOutputLeftOut(leftOut_) + u'\n';
    pending_ += QStringView(tail_).sliced(drop);
  }
  tail_.clear();
  tail_.squeeze();
}

// Before the end, whole lines alone: a line is never laid out twice, and
// one still coming may yet be left out.
QString KeptOutput::TakeNew(qsizetype most) {
  if (finished_ && pending_.size() <= most) return std::exchange(pending_, QString());
  const qsizetype lineEnd = pending_.lastIndexOf(u'\n', std::min(most, pending_.size()) - 1);
  if (lineEnd < 0 && !finished_) return {};
  const qsizetype size = lineEnd < 0 ? most : lineEnd + 1;
  QString piece = pending_.first(size);
  pending_.remove(0, size);
  return piece;
}

bool RunCommand(const CommandLine::Command& command, KeptOutput& kept) {
  const ToolRunner::RunOutcome run = ToolRunner::RunCaptured(
      {.pipeline = {command}, .sink = [&kept](const QString& chunk) { kept.Add(chunk); }});
  if (run.result == ToolRunner::RunResult::Busy) return false;
  const QString failure = Lang::TxtToolFailure(command.program, run);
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
