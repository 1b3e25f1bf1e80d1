/*
 * Shows console output in a one-line or multi-line box. BoxSink returns a callback that applies
 * each update to whichever kind of box it was given, while ShowKeptOutput and ShowNote write whole
 * text or a bracketed note directly.
 */
#include "gui/ground/ConsoleBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"

namespace ToolRunner {

namespace {

// Append chops dropLast characters, capped at the text's length, then adds the new text without
// line breaks; Replace keeps only the last line.
void ShowInLine(QLineEdit* box, const ConsoleText::BoxUpdate& update, bool autoScroll) {
  if (update.action == ConsoleText::BoxUpdate::Append)
    box->setText(box->text().chopped(qMin(update.dropLast, box->text().size())) +
                 QString(update.text).remove('\n'));
  if (update.action == ConsoleText::BoxUpdate::Replace)
    box->setText(ConsoleText::LastLine(update.text));
  if (autoScroll) box->setCursorPosition(box->text().size());
}

void ShowInText(QPlainTextEdit* box, const ConsoleText::BoxUpdate& update, bool autoScroll) {
  if (update.action == ConsoleText::BoxUpdate::Append) {
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    // Selecting dropLast characters back from the end makes insertText overwrite them with the new
    // text.
    end.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(update.dropLast));
    end.insertText(update.text);
  }
  if (update.action == ConsoleText::BoxUpdate::Replace) box->setPlainText(update.text);
  if (autoScroll) box->moveCursor(QTextCursor::End);
}

}  // namespace

void ShowKeptOutput(QPlainTextEdit* box, const QString& output) {
  box->setPlainText(output);
  box->moveCursor(QTextCursor::End);
  box->ensureCursorVisible();
}

void ShowNote(QPlainTextEdit* box, const QString& note) {
  QTextCursor end(box->document());
  end.movePosition(QTextCursor::End);
  // A newline goes before the note only when the last line is not empty, so the note always starts
  // a line of its own.
  end.insertText((end.atBlockStart() ? QStringLiteral("[") : QStringLiteral("\n[")) + note + ']');
  box->moveCursor(QTextCursor::End);
}

OutputSink BoxSink(QWidget* box, bool autoScroll) {
  if (!box) return OutputSink();
  // Because the box is guarded, updates that arrive after it is destroyed cast to null and do
  // nothing.
  return [shown = QPointer<QWidget>(box), autoScroll](const ConsoleText::BoxUpdate& update) {
    if (auto* line = qobject_cast<QLineEdit*>(shown.data())) ShowInLine(line, update, autoScroll);
    if (auto* text = qobject_cast<QPlainTextEdit*>(shown.data()))
      ShowInText(text, update, autoScroll);
  };
}

}  // namespace ToolRunner
