// Times "Agregar de directorio" on a folder of a million empty files (a count
// on the command line replaces it): the window's longest answer time while
// the folder is listed and its files added (the longest gap between the ticks
// of a timer that wants to run every 20 ms), how long until every file is in
// the list, and the memory above what the program held idle: at the peak,
// once the files are in, and after "Quitar todos". The window is real, on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "core/app/AppState.h"
#include "core/frame/Session.h"
#include "core/ground/Dialogs.h"
#include "core/ground/FileServices.h"
#include "gui/app/MainWindow.h"
#include "gui/ground/AccessibleList.h"
#include "tests/support/ChattyReport.h"

namespace {

// Answers the folder dialog with the bench's folder.
class FolderAnswer : public Dialogs::Responder {
 public:
  explicit FolderAnswer(QString folder) : folder_(std::move(folder)) {}
  Dialogs::Answer Respond(const Dialogs::Request& request) override {
    if (request.kind == Dialogs::Kind::Folder) return folder_;
    return Dialogs::Cancelled(request.kind);
  }

 private:
  QString folder_;
};

bool MakeFiles(const QString& folder, int count) {
  for (int i = 0; i < count; ++i) {
    const QByteArray name =
        QFile::encodeName(QString("%1/clip %2.mp4").arg(folder).arg(i, 7, 10, QChar('0')));
    const int file = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
    if (file < 0) return false;
    ::close(file);
  }
  return true;
}

double Mb(qint64 kb) { return double(kb) / 1024; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AccessibleList::Install();
  const bool onWindowThread = QCoreApplication::arguments().contains("--on-the-window-thread");
  const int count = argc > 1 && argv[1][0] != '-' ? QString(argv[1]).toInt() : 1000000;
  QTemporaryDir dir(QDir::tempPath() + "/quillmoor-folder-bench-XXXXXX");
  const QString folder = dir.path() + "/files";
  if (!QDir().mkpath(folder) || !MakeFiles(folder, count)) {
    std::fprintf(stderr, "the files could not be made\n");
    return 1;
  }
  AppState state;
  MainWindow main;
  main.show();
  QApplication::processEvents();
  FolderAnswer answer(folder);
  Dialogs::SetResponder(&answer);

  const ChattyReport::PeakMemory peak;
  QElapsedTimer sinceTick;
  double longestAnswer = 0;
  int filesAtLongest = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const double gap = double(sinceTick.nsecsElapsed()) / 1e9;
    if (gap > longestAnswer) {
      longestAnswer = gap;
      filesAtLongest = Session::FileCount();
    }
    sinceTick.restart();
  });
  QElapsedTimer clock;
  clock.start();
  sinceTick.start();
  ticks.start(20);
  // Given "--on-the-window-thread", the folder is listed as the window once
  // listed it: sorted by QDir and checked file by file on the window's
  // thread, then added at once.
  if (onWindowThread)
    QTimer::singleShot(0, &main,
                       [&] { Session::AppendFiles(FileServices::ListFiles(folder, {})); });
  else
    QTimer::singleShot(0, &main, [&] { main.AddFolder(); });
  while (Session::FileCount() < count && clock.elapsed() < 600000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  const double added = double(clock.nsecsElapsed()) / 1e9;
  QApplication::processEvents();
  ticks.stop();
  const int listed = Session::FileCount();
  const qint64 held = peak.NowKb() - peak.StartKb();
  const qint64 atPeak = peak.Growth();
  main.RemoveAllFiles();
  QApplication::processEvents();
  const qint64 afterRemoval = peak.NowKb() - peak.StartKb();
  Dialogs::SetResponder(nullptr);
  std::printf(
      "%d files%s: %d added in %.2f s, longest answer %.3f s (at %d files), memory above idle: "
      "peak %s, "
      "with the files +%.1f MB, after \"Quitar todos\" %+.1f MB\n",
      count, onWindowThread ? " listed on the window's thread" : "", listed, added, longestAnswer,
      filesAtLongest,
      peak.Measures() ? QString("+%1 MB").arg(Mb(atPeak), 0, 'f', 1).toUtf8().data()
                      : "not measured",
      Mb(held), Mb(afterRemoval));
  return 0;
}
