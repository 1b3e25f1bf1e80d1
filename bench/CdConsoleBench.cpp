// Times the CD window's console while cdda2wav prints its progress: a stand-in
// cdda2wav redraws one progress line with carriage returns for 5, 50 and
// 500 MB, as a long rip does, into the real window on the offscreen platform.
// For each size: the wall and CPU time, the memory the process rose to above
// what it held before (the console keeps its newest lines, so this must not
// grow with the output), and the longest the window went without answering.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>

#include "Measure.h"
#include "core/app/AppState.h"
#include "core/devices/CdRipper.h"
#include "gui/devices/CdRipWindow.h"
#include "tests/support/ChattyReport.h"

namespace {

// One drive with one track; a rip prints MEGABYTES of progress on one line
// redrawn with carriage returns, then ends it and writes the track.
QString WriteFakeCdda2wav(const QString& folder) {
  QFile scan(folder + "/scan.txt");
  if (!scan.open(QIODevice::WriteOnly)) return {};
  scan.write("scsibus1:\n\t1,0,0\t100) 'HL-DT-ST' 'DVDRAM GH24NSD1 ' 'LG00' Removable CD-ROM\n");
  scan.close();
  const QString path = folder + "/cdda2wav";
  QFile script(path);
  if (!script.open(QIODevice::WriteOnly)) return {};
  script.write(
      "#!/bin/sh\n"
      "case \"$1\" in\n"
      "  -scanbus) cat \"$(dirname \"$0\")/scan.txt\"; exit 0 ;;\n"
      "  -N) printf \"Track  1: 'One'\\n\" >&2; exit 0 ;;\n"
      "esac\n"
      "yes \"$(printf '\\r%7s' 42.10%)\" | tr -d '\\n' | head -c $((MEGABYTES * 1048576)) >&2\n"
      "printf '\\r100%%  track 1 recorded successfully\\n' >&2\n"
      ": > audio.wav\n");
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
  return path;
}

struct Outcome {
  Usage usage;
  qint64 growthKb = 0;
  bool growthMeasured = false;
  qint64 longestPauseMs = 0;
  int linesKept = 0;
  int charactersKept = 0;
};

Outcome RipWithProgress(int megabytes, const QString& outFolder) {
  qputenv("MEGABYTES", QByteArray::number(megabytes));
  CdRipWindow::OpenCDRip();
  CdRipWindow* window = CdRipWindow::Instance();
  if (!window || window->trackList->count() != 1) return {};
  window->trackList->item(0)->setCheckState(Qt::Checked);
  CdRipper::State().CDRipOutputDir = outFolder;
  QApplication::processEvents();
  Outcome outcome;
  // The window's answer: the longest stretch between two ticks of a timer.
  QElapsedTimer sinceTick;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    outcome.longestPauseMs = qMax(outcome.longestPauseMs, sinceTick.restart());
  });
  const ChattyReport::PeakMemory peak;
  sinceTick.start();
  ticks.start(10);
  outcome.usage = Measure([&] { window->extractButton->click(); });
  ticks.stop();
  outcome.longestPauseMs = qMax(outcome.longestPauseMs, sinceTick.elapsed());
  outcome.growthMeasured = peak.Measures();
  outcome.growthKb = peak.Growth();
  outcome.linesKept = window->console->document()->blockCount();
  outcome.charactersKept = window->console->document()->characterCount();
  window->close();
  QApplication::processEvents();
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AppState state;
  QTemporaryDir folder;
  CdRipper::State().Cdda2wavPath = WriteFakeCdda2wav(folder.path());
  for (const int megabytes : {5, 50, 500}) {
    const QString out = folder.path() + "/out" + QString::number(megabytes);
    QDir().mkpath(out);
    const Outcome outcome = RipWithProgress(megabytes, out);
    if (outcome.linesKept == 0 || QDir(out + "/CDRip").entryList(QDir::Files).size() != 1) {
      std::fprintf(stderr, "the rip of %d MB did not run through\n", megabytes);
      return 1;
    }
    std::printf(
        "%4d MB of progress: %.2f s wall, %.2f s cpu of our own; console keeps %d lines, "
        "%d characters; longest pause %lld ms; ",
        megabytes, outcome.usage.wallSeconds, outcome.usage.ownCpuSeconds, outcome.linesKept,
        outcome.charactersKept, static_cast<long long>(outcome.longestPauseMs));
    if (outcome.growthMeasured)
      std::printf("peak memory %.1f MB above the program's own\n", double(outcome.growthKb) / 1024);
    else
      std::printf("peak memory not measured (the peak could not be reset)\n");
  }
  return 0;
}
