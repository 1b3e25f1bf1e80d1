/*
 * Hands a target to xdg-open in a process whose channels lead to the null device, made a child of
 * the shared Openers object. Each opener deletes itself once it finishes or fails to start, and
 * reports failure through the callback. OpenerState's destructor kills any opener still running.
 */
#include "core/ground/DesktopOpener.h"

#include <QProcess>

namespace DesktopOpener {

namespace {

const char* const kOpener = "xdg-open";

// The opener's channels lead nowhere, so that the program it starts keeps
// writing freely after the opener has gone.
QProcess* NewOpener() {
  auto* opener = new QProcess(&State().Openers);
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  return opener;
}

}  // namespace

void Open(const QString& target, Dialogs::OpenFailed failed) {
  QProcess* opener = NewOpener();
  QObject::connect(opener, &QProcess::errorOccurred, opener,
                   [opener, failed](QProcess::ProcessError error) {
                     // Only a failed start needs handling here, since no finished signal follows
                     // it; other errors end in finished.
                     if (error != QProcess::FailedToStart) return;
                     opener->deleteLater();
                     failed(Dialogs::OpenFailure::NoOpener);
                   });
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, failed](int status, QProcess::ExitStatus exit) {
                     opener->deleteLater();
                     if (exit == QProcess::NormalExit && status != 0)
                       failed(Dialogs::OpenFailure::NoProgram);
                   });
  opener->start(kOpener, {target});
}

OpenerState::~OpenerState() {
  for (QProcess* opener : Openers.findChildren<QProcess*>()) {
    // Disconnects first, so the finished signal from this kill runs no callback while the program
    // shuts down.
    opener->disconnect();
    opener->kill();
    opener->waitForFinished();
  }
}

}  // namespace DesktopOpener
