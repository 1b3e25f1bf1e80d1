// Times the main window's file list at 1,000, 10,000 and 100,000 files: the
// files added and shown, and, once every row has been read through the
// accessibility interface as a screen reader reads it, one selected file
// removed and then every file removed. The windows are real, on the platform
// QT_QPA_PLATFORM names (offscreen when unset); where that platform has a
// screen reader's bridge that comes on, the figures are taken with it on.
// Each figure is the median of the rounds.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Measure.h"
#include "core/app/AppState.h"
#include "core/frame/Session.h"
#include "gui/app/MainWindow.h"
#include "gui/ground/AccessibleList.h"

namespace {

QStringList Files(int count) {
  QStringList files;
  for (int i = 0; i < count; ++i) files << QString("/media/a long folder name/file %1.mp4").arg(i);
  return files;
}

// The window shows what changed before the clock stops.
template <typename Change>
Usage Shown(Change change) {
  return Measure([&] {
    change();
    QApplication::processEvents();
  });
}

struct Round {
  Usage added;
  Usage removedOne;
  Usage removedAll;
};

Round Measured(MainWindow& main, const QStringList& files) {
  Round round;
  Session::RemoveAllFiles();
  QApplication::processEvents();
  round.added = Shown([&] { Session::AppendFiles(files); });
  main.fileList->setCurrentIndex(main.fileList->model()->index(int(files.size()) / 2, 0));
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(main.fileList);
  for (int i = 0; list && i < list->childCount(); ++i) list->child(i)->text(QAccessible::Name);
  round.removedOne = Shown([&] { main.RemoveSelectedFile(); });
  round.removedAll = Shown([&] { main.RemoveAllFiles(); });
  return round;
}

double MedianMs(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return 1000 * seconds[seconds.size() / 2];
}

void Print(const char* what, int count, const std::vector<Usage>& usages) {
  std::vector<double> wall;
  std::vector<double> cpu;
  for (const Usage& usage : usages) {
    wall.push_back(usage.wallSeconds);
    cpu.push_back(usage.ownCpuSeconds);
  }
  std::printf("%7d files, %-28s %9.2f ms wall %9.2f ms cpu\n", count, what, MedianMs(wall),
              MedianMs(cpu));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AccessibleList::Install();
  AppState state;
  MainWindow main;
  main.show();
  // The bridge comes on once it has reached the accessibility bus.
  QElapsedTimer waited;
  waited.start();
  while (!QAccessible::isActive() && QGuiApplication::platformName() != "offscreen" &&
         waited.elapsed() < 10000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  QApplication::processEvents();
  std::printf("%s platform, screen reader's bridge %s\n", qPrintable(QGuiApplication::platformName()),
              QAccessible::isActive() ? "on" : "off");

  for (const int count : {1000, 10000, 100000}) {
    const QStringList files = Files(count);
    std::vector<Usage> added;
    std::vector<Usage> removedOne;
    std::vector<Usage> removedAll;
    for (int round = 0; round < (count >= 100000 ? 3 : 5); ++round) {
      const Round measured = Measured(main, files);
      added.push_back(measured.added);
      removedOne.push_back(measured.removedOne);
      removedAll.push_back(measured.removedAll);
      if (Session::FileCount() != 0) {
        std::fprintf(stderr, "the list was not emptied\n");
        return 1;
      }
    }
    Print("added and shown:", count, added);
    Print("one removed, every row read:", count, removedOne);
    Print("all removed, every row read:", count, removedAll);
  }
  return 0;
}
