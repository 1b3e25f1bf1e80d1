// Converts 300 tiny inputs (0.2 s each) from the main window, as a user's
// "Convertir" does, progress window and all, and the same ffmpeg commands from
// a plain shell loop; prints the ratio of the wall times and the program's own
// CPU per input, over the whole batch and over its first and last hundred
// inputs. Run with the screen reader's bridge on (bench/batch starts it, with
// a client reading beside the program), the figures are those of a window
// driven as a user with a screen reader drives it.
// Loop and program alternate, twice each, so that a machine whose load changes
// weighs on both sides alike.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "Measure.h"
#include "ShellLoop.h"
#include "core/app/AppState.h"
#include "core/convert/Conversion.h"
#include "core/convert/ConversionState.h"
#include "core/convert/StepCommand.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/ProgramFolder.h"
#include "gui/app/MainWindow.h"
#include "gui/convert/ProgressWindow.h"
#include "gui/ground/AccessibleList.h"
#include "gui/ground/AccessibleWindows.h"

namespace {

// As many inputs as the second argument asks, 300 unless it does; the first and
// the last third of them are timed apart, a hundred at most.
constexpr int kDefaultInputs = 300;
constexpr int kMostPart = 100;

bool MakeInputs(const QString& ffmpeg, const QString& folder, int inputs) {
  QDir().mkpath(folder);
  const QString first = folder + "/tiny 000.mkv";
  const QStringList args = {"-v",     "error",  "-y", "-f",   "lavfi", "-i",
                            "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i",
                            "sine=sample_rate=44100", "-t", "0.2", "-c:v", "mpeg4", first};
  if (QProcess::execute(ffmpeg, args) != 0) return false;
  QStringList files{first};
  for (int i = 1; i < inputs; ++i) {
    const QString copy = QString("%1/tiny %2.mkv").arg(folder).arg(i, 3, 10, QChar('0'));
    if (!QFile::copy(first, copy)) return false;
    files << copy;
  }
  Session::SetFiles(files);
  return true;
}

// The program's own CPU when each input started, and at the end.
struct Marks {
  QList<double> cpuAtInput;
};

Usage RunFromWindow(MainWindow& main, const QString& outputFolder, Marks& marks) {
  QDir().mkpath(outputFolder);
  Session::State().OutputFolder = outputFolder;
  marks.cpuAtInput.clear();
  // The progress window comes with the run; the first pass of the event loop finds it.
  QTimer::singleShot(0, [&marks] {
    ProgressWindow* progress = ProgressWindow::Instance();
    if (!progress) return;
    marks.cpuAtInput << CpuSeconds(RUSAGE_SELF);
    // The counter is emptied when the run ends: only a count marks an input.
    QObject::connect(progress->fileCounter, &QLineEdit::textChanged, progress,
                     [&marks](const QString& count) {
                       if (!count.isEmpty()) marks.cpuAtInput << CpuSeconds(RUSAGE_SELF);
                     });
  });
  const Usage usage = Measure([&] { main.Convert(); });
  marks.cpuAtInput << CpuSeconds(RUSAGE_SELF);
  if (ProgressWindow* progress = ProgressWindow::Instance()) progress->Done();
  QApplication::processEvents();
  return usage;
}

// The same commands, one after another from a shell script.
Usage RunShell(const QString& outputFolder, const QString& scriptPath) {
  const Conversion::TableBuild build = Conversion::BuildTable(Conversion::State().Choices, "");
  if (build.Failure != Conversion::TableFailure::None) return {};
  if (!WriteShellLoop(build.Table, Session::Files(), outputFolder, scriptPath)) return {};
  return RunShellLoop(scriptPath);
}

int Outputs(const QString& folder) { return QDir(folder).entryList({"*.mkv"}, QDir::Files).size(); }

double MsPerInput(const Marks& marks, int first, int last) {
  return 1000 * (marks.cpuAtInput.value(last) - marks.cpuAtInput.value(first)) / (last - first);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool ffmpegGiven = argc > 1;
  const int inputCount =
      argc > 2 ? qMax(3, QString::fromLocal8Bit(argv[2]).toInt()) : kDefaultInputs;
  const int partCount = qMin(kMostPart, inputCount / 3);
  // A reader sees the windows as the program presents them to assistive tools.
  AccessibleWindows::Install();
  AccessibleList::Install();
  AppState state;
  QTemporaryDir dir;
  ProgramFolder::SetForTests(dir.path());
  FfmpegTools::InitOptionNames();
  FfmpegTools::State().FfmpegPath =
      ffmpegGiven ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr/bin/ffmpeg");
  MainWindow main;
  main.show();
  if (!MakeInputs(FfmpegTools::State().FfmpegPath, dir.path() + "/inputs", inputCount)) {
    std::fprintf(stderr, "could not make the inputs\n");
    return 1;
  }
  Conversion::State().Choices.OutputMode = Conversion::OutputChosenFolder;
  Conversion::State().Choices.ExtensionText = "mkv";
  Usage shell;
  Usage ours;
  Marks first;
  Marks second;
  shell += RunShell(dir.path() + "/shell1", dir.path() + "/loop.sh");
  ours += RunFromWindow(main, dir.path() + "/ours1", first);
  ours += RunFromWindow(main, dir.path() + "/ours2", second);
  shell += RunShell(dir.path() + "/shell2", dir.path() + "/loop.sh");
  const int converted = Outputs(dir.path() + "/ours1") + Outputs(dir.path() + "/ours2");
  const int looped = Outputs(dir.path() + "/shell1") + Outputs(dir.path() + "/shell2");
  if (converted != 2 * inputCount || looped != 2 * inputCount ||
      first.cpuAtInput.size() != inputCount + 1 || second.cpuAtInput.size() != inputCount + 1) {
    std::fprintf(stderr, "outputs: %d from the program, %d from the shell, of %d; %lld marks\n",
                 converted, looped, 2 * inputCount, static_cast<long long>(first.cpuAtInput.size()));
    return 1;
  }
  std::printf("%d tiny inputs, %s, accessibility bridge %s\n", inputCount,
              qPrintable(QGuiApplication::platformName()), QAccessible::isActive() ? "on" : "off");
  std::printf("shell loop, twice: %.2f s wall, tools %.2f s cpu\n", shell.wallSeconds,
              shell.toolCpuSeconds);
  std::printf("program, twice:    %.2f s wall, tools %.2f s cpu, own cpu %.3f s\n",
              ours.wallSeconds, ours.toolCpuSeconds, ours.ownCpuSeconds);
  std::printf("own cpu per input %.2f ms\n", 1000 * ours.ownCpuSeconds / (2 * inputCount));
  for (const Marks* marks : {&first, &second})
    std::printf("own cpu per input: first %d %.2f ms, last %d %.2f ms\n", partCount,
                MsPerInput(*marks, 0, partCount), partCount,
                MsPerInput(*marks, inputCount - partCount, inputCount));
  std::printf("ratio %.3f\n", ours.wallSeconds / shell.wallSeconds);
  return 0;
}
