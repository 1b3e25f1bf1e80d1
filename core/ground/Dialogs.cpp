/*
 * Each dialog call below builds a Request of its kind, hands it through Ask to the current
 * responder, and takes the expected alternative out of the Answer variant. An answer of any other
 * type counts as cancelled, and so does every call when no responder is installed. Open goes
 * through Responder::Open instead, so that a responder can hand the target to the desktop itself;
 * the base version decides from the answer alone.
 */
#include "core/ground/Dialogs.h"

#include <utility>

namespace Dialogs {

namespace {

// Takes the alternative the caller expects; an answer holding another type gives the fallback, so
// a message box answered with a QString reads as Cancel.
template <class T>
T Get(const Answer& answer, T fallback) {
  if (const T* value = std::get_if<T>(&answer)) return *value;
  return fallback;
}

Responder* Current() {
  const ResponderState& state = State();
  return state.StandIn ? state.StandIn : state.DefaultResponder.get();
}

Answer Ask(const Request& request) {
  if (Responder* responder = Current()) return responder->Respond(request);
  return Cancelled(request.kind);
}

}  // namespace

// An answer that is not a bool counts as false, so failed is called at once with NoProgram, before
// Open returns.
void Responder::Open(const Request& request, OpenFailed failed) {
  if (!Get<bool>(Respond(request), false)) failed(OpenFailure::NoProgram);
}

void SetDefaultResponder(std::unique_ptr<Responder> responder) {
  State().DefaultResponder = std::move(responder);
}

void SetResponder(Responder* responder) { State().StandIn = responder; }

Answer Cancelled(Kind kind) {
  switch (kind) {
    case Kind::Message:
      return Button::Cancel;
    case Kind::Color:
      return -1;
    case Kind::Open:
      return false;
    case Kind::OpenFile:
      return QStringList();
    default:
      return QString();
  }
}

Button MsgBox(const QString& text, MessageStyle style, const QString& title) {
  return Get<Button>(Ask({Kind::Message, style, title, text, {}, {}, false}), Button::Cancel);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return Get<QString>(Ask({Kind::Input, {}, title, prompt, defaultText, {}, false}), {});
}

QStringList OpenFiles(QWidget* owner, const QString& title, const QString& folder,
                      const QString& fileName, const QString& filter, bool multiSelect) {
  return Get<QStringList>(
      Ask({Kind::OpenFile, {}, title, folder, fileName, filter, multiSelect, true, owner}), {});
}

QString SaveFile(QWidget* owner, const QString& title, const QString& folder,
                 const QString& fileName, const QString& filter, bool overwritePrompt) {
  return Get<QString>(
      Ask({Kind::SaveFile, {}, title, folder, fileName, filter, false, overwritePrompt, owner}),
      {});
}

QString Folder(QWidget* owner, const QString& title, const QString& folder) {
  return Get<QString>(Ask({Kind::Folder, {}, title, folder, {}, {}, false, true, owner}), {});
}

// The starting colour travels as decimal text in Request::text, so 255 arrives as "255".
int Color(QWidget* owner, int initial) {
  return Get<int>(Ask({Kind::Color, {}, {}, QString::number(initial), {}, {}, false, true, owner}),
                  -1);
}

void Open(const QString& target, OpenFailed failed) {
  const Request request{Kind::Open, {}, {}, target, {}, {}, false};
  if (Responder* responder = Current()) {
    responder->Open(request, std::move(failed));
  } else {
    // With no responder at all, failed runs synchronously, inside this call.
    failed(OpenFailure::NoProgram);
  }
}

}  // namespace Dialogs
