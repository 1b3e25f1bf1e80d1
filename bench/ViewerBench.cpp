// Times the text viewer showing a tool that prints 5, 50 and 500 MB of a
// listing's lines, then 50 MB of one-letter lines and 50 MB of progress lines
// ending in a carriage return: how long until the whole of what it keeps is
// shown, how much the process's memory rose to meanwhile and how much it
// holds once shown, the window's longest answer time (the longest gap between
// the ticks of a timer that wants to run every 20 ms), a search through all
// it shows for a word it lacks, and everything shown selected and copied. The
// window is real, on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

#include "Measure.h"
#include "core/app/AppState.h"
#include "gui/frame/TextViewerWindow.h"
#include "tests/support/ChattyReport.h"

namespace {

struct Showing {
  double shownSeconds = 0;
  double longestAnswerSeconds = 0;
  double searchSeconds = 0;
  double copySeconds = 0;
  qsizetype shownChars = 0;
  qint64 heldKb = 0;
};

// Opens the viewer on the command and closes it once its output is in.
Showing Show(const CommandLine::Command& command, const ChattyReport::PeakMemory& peak) {
  Showing showing;
  QElapsedTimer clock;
  QElapsedTimer sinceTick;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    showing.longestAnswerSeconds =
        std::max(showing.longestAnswerSeconds, double(sinceTick.nsecsElapsed()) / 1e9);
    sinceTick.restart();
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TextViewerWindow* viewer = TextViewerWindow::Instance();
    if (!viewer || !viewer->waitFrame->isHidden()) return;
    poll.stop();
    showing.shownSeconds = double(clock.nsecsElapsed()) / 1e9;
    showing.shownChars = viewer->outputText->document()->characterCount();
    showing.heldKb = peak.NowKb() - peak.StartKb();
    viewer->searchEdit->setText("a word the listing lacks");
    QElapsedTimer search;
    search.start();
    viewer->FindNext();
    showing.searchSeconds = double(search.nsecsElapsed()) / 1e9;
    QElapsedTimer copy;
    copy.start();
    viewer->outputText->selectAll();
    viewer->outputText->copy();
    showing.copySeconds = double(copy.nsecsElapsed()) / 1e9;
    QApplication::clipboard()->clear();
    viewer->close();
  });
  clock.start();
  sinceTick.start();
  ticks.start(20);
  poll.start(20);
  TextViewerWindow::ShowCommandOutput(command, nullptr);
  return showing;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AppState state;
  const QString line = "  libavfilter   a line of a listing, as long as most lines a tool prints";
  struct Output {
    const char* what;
    QString script;
    int megabytes;
  };
  QList<Output> outputs;
  // Sizes given on the command line replace the listings' three.
  QList<int> sizes = {5, 50, 500};
  if (argc > 1) sizes.clear();
  for (int i = 1; i < argc; ++i) sizes << QString(argv[i]).toInt();
  for (const int megabytes : sizes)
    outputs.append({"listing", QString("yes '%1'").arg(line), megabytes});
  outputs.append({"one-letter lines", "yes", 50});
  outputs.append({"progress lines",
                  "yes 'frame= 1234 fps=250 size= 2048kB time=00:01:02.50\r' "
                  "| tr -d '\\n'",
                  50});
  for (const Output& output : outputs) {
    const CommandLine::Command command{
        "/bin/sh",
        {"-c", QString("%1 | head -c %2").arg(output.script).arg(qint64(output.megabytes) << 20)}};
    const ChattyReport::PeakMemory peak;
    Showing showing;
    const Usage usage = Measure([&] { showing = Show(command, peak); });
    std::printf(
        "%3d MB of %s printed: shown in %.2f s (the tool %.2f s of CPU, ours %.2f s), %lld "
        "characters shown, longest answer %.3f s, search %.3f s, copy %.3f s, held +%.1f MB, "
        "peak memory %s\n",
        output.megabytes, output.what, showing.shownSeconds, usage.toolCpuSeconds,
        usage.ownCpuSeconds, static_cast<long long>(showing.shownChars),
        showing.longestAnswerSeconds, showing.searchSeconds, showing.copySeconds,
        double(showing.heldKb) / 1024,
        peak.Measures()
            ? QString("+%1 MB").arg(double(peak.Growth()) / 1024, 0, 'f', 1).toUtf8().data()
            : "not measured (the peak could not be reset)");
  }
  return 0;
}
