/*
 * Answers the program's dialog requests with Qt's own dialogs. Respond switches on the request's
 * kind and hands it to one helper per dialog; each helper turns the request's fields into Qt's
 * arguments and turns Qt's result back into an answer. Message boxes map the request's icon and
 * button set to Qt's and back, the file dialogs share one filter converter and one start-path
 * rule, and the colour dialog reads and writes a colour packed into an integer. A kind no helper
 * answers gets the kind's cancelled answer.
 */
#include "gui/ground/WidgetDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "core/ground/DesktopOpener.h"

namespace {

QMessageBox::Icon IconOf(Dialogs::Icon icon) {
  switch (icon) {
    case Dialogs::Icon::Stop:
      return QMessageBox::Critical;
    case Dialogs::Icon::Question:
      return QMessageBox::Question;
    case Dialogs::Icon::Exclamation:
      return QMessageBox::Warning;
    case Dialogs::Icon::Information:
      return QMessageBox::Information;
    case Dialogs::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(Dialogs::Buttons buttons) {
  switch (buttons) {
    case Dialogs::Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Dialogs::Buttons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

// A box closed with the window's X: Cancel where there is one, No on a Yes/No
// box, OK on a box with OK alone.
Dialogs::Button ClosedAnswer(Dialogs::Buttons buttons) {
  switch (buttons) {
    case Dialogs::Buttons::Ok:
      return Dialogs::Button::Ok;
    case Dialogs::Buttons::YesNo:
      return Dialogs::Button::No;
    default:
      return Dialogs::Button::Cancel;
  }
}

Dialogs::Button ShowMessageBox(const Dialogs::Request& request) {
  QMessageBox box(IconOf(request.style.icon), request.title, request.text);
  // A message may name a file or quote a tag: "<b>" or "<!--" in it is shown,
  // never taken for markup that hides the rest.
  box.setTextFormat(Qt::PlainText);
  box.setStandardButtons(ButtonsOf(request.style.buttons));
  // exec returns the standard button pressed; any other result, such as closing the box without
  // one, is mapped by ClosedAnswer to what the box's buttons allow.
  switch (box.exec()) {
    case QMessageBox::Ok:
      return Dialogs::Button::Ok;
    case QMessageBox::Yes:
      return Dialogs::Button::Yes;
    case QMessageBox::No:
      return Dialogs::Button::No;
    case QMessageBox::Cancel:
      return Dialogs::Button::Cancel;
    default:
      return ClosedAnswer(request.style.buttons);
  }
}

QString ShowInputBox(const Dialogs::Request& request) {
  bool ok = false;
  const QString text = QInputDialog::getText(nullptr, request.title, request.text,
                                             QLineEdit::Normal, request.defaultText, &ok);
  // Cancel gives an empty string, the same answer as accepting an empty entry.
  return ok ? text : QString();
}

// "Audio|*.mp3;*.wav|All|*.*" -> "Audio (*.mp3 *.wav);;All (*)"
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList entries;
  // Parts go in name/pattern pairs: an odd last part with no patterns is dropped, and an empty
  // filter gives an empty string.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ').replace("*.*", "*");
    entries << parts[i] + " (" + patterns + ")";
  }
  return entries.join(";;");
}

QString StartPath(const Dialogs::Request& request) {
  // Example: text "C:/music" and defaultText "a.mp3" give "C:/music/a.mp3"; with no default name
  // the start path is the text alone.
  return request.defaultText.isEmpty() ? request.text : request.text + "/" + request.defaultText;
}

QStringList ShowOpenDialog(const Dialogs::Request& request) {
  const QString filter = QtFilter(request.filter);
  if (request.multiSelect)
    return QFileDialog::getOpenFileNames(request.owner, request.title, StartPath(request), filter);
  const QString path =
      QFileDialog::getOpenFileName(request.owner, request.title, StartPath(request), filter);
  // A cancelled single choice comes back as an empty list, like a cancelled multi-select dialog.
  return path.isEmpty() ? QStringList() : QStringList{path};
}

QString ShowSaveDialog(const Dialogs::Request& request) {
  const QFileDialog::Options options =
      request.overwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
  return QFileDialog::getSaveFileName(request.owner, request.title, StartPath(request),
                                      QtFilter(request.filter), nullptr, options);
}

int ShowColorDialog(const Dialogs::Request& request) {
  const int initial = request.text.toInt();
  // The integer holds red in its low byte, green in the next and blue above that: "255" starts on
  // pure red and "65280" on pure green; a text that is no number reads as 0, black.
  const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
  const QColor chosen = QColorDialog::getColor(start, request.owner);
  // A cancelled dialog gives an invalid colour, answered as -1, which no packed colour can equal.
  if (!chosen.isValid()) return -1;
  return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

}  // namespace

Dialogs::Answer WidgetDialogs::Respond(const Dialogs::Request& request) {
  switch (request.kind) {
    case Dialogs::Kind::Message:
      return ShowMessageBox(request);
    case Dialogs::Kind::Input:
      return ShowInputBox(request);
    case Dialogs::Kind::OpenFile:
      return ShowOpenDialog(request);
    case Dialogs::Kind::SaveFile:
      return ShowSaveDialog(request);
    case Dialogs::Kind::Folder:
      // The request's text is the folder the dialog starts in.
      return QFileDialog::getExistingDirectory(request.owner, request.title, request.text);
    case Dialogs::Kind::Color:
      return ShowColorDialog(request);
    case Dialogs::Kind::Open:  // answered by Open, which waits for no answer
      break;
  }
  return Dialogs::Cancelled(request.kind);
}

void WidgetDialogs::Open(const Dialogs::Request& request, Dialogs::OpenFailed failed) {
  DesktopOpener::Open(request.text, std::move(failed));
}
