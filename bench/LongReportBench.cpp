// Converts a clip whose ffmpeg writes a report of 1 GB, as a long damaged
// source makes it (a decoder's errors at every picture), with the source to
// be deleted, so that the source's reading is judged too. It times the
// longest stretch in which the event loop, the window's, did not answer, and
// what the program's memory rose to above idle. ffmpeg is stood in for by a
// script that runs the real one, its report aside, while the decoder's
// errors fill the report the program reads, and adds ffmpeg's own report
// after them.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "core/app/AppState.h"
#include "core/convert/Conversion.h"
#include "core/convert/ConversionState.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/ProgramFolder.h"
#include "tests/support/ChattyReport.h"

namespace {

constexpr qint64 ReportSize = qint64(1) << 30;
constexpr int Runs = 3;
constexpr int PingMs = 10;

// The decoder's and the muxer's complaints of a damaged source, picture after picture.
bool WriteDamageLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray block;
  qint64 written = 0;
  for (qint64 k = 0; written < ReportSize; ++k) {
    const QByteArray n = QByteArray::number(k);
    block += "[mpeg4 @ 0x55d0c4a8e240] [error] ac-tex damaged at " + QByteArray::number(k % 20) +
             ' ' + QByteArray::number(k % 15) + "\n[mpeg4 @ 0x55d0c4a8e240] [error] Error at MB: " +
             QByteArray::number(k % 300) +
             "\n[mpeg4 @ 0x55d0c4a8e240] [info] concealing 80 DC, 80 AC, 80 MV errors in P frame\n"
             "[matroska @ 0x55d0c4a90100] [warning] Application provided invalid, non "
             "monotonically increasing dts to muxer in stream 0: " +
             n + " >= " + n + "\n";
    if (k % 16 == 0)
      block += "[info] frame=" + n + " fps=250 q=2.0 size=" + n + "kB time=00:00:0" +
               QByteArray::number(k % 10) + ".00 bitrate=1.0kbits/s speed=10x\r";
    if (block.size() > (1 << 20)) {
      written += file.write(block);
      block.clear();
    }
  }
  return file.write(block) >= 0 && file.flush();
}

bool WriteStandIn(const QString& path, const QString& ffmpeg, const QString& damage) {
  QFile script(path);
  if (!script.open(QIODevice::WriteOnly)) return false;
  script.write(
      "#!/bin/sh\n"
      "report=${FFREPORT#file=\\'}\n"
      "report=${report%\\':level=*}\n"
      "FFREPORT=\"file='$report.own':level=40\" '" +
      ffmpeg.toUtf8() +
      "' \"$@\" <&0 &\n"
      "cat '" +
      damage.toUtf8() +
      "' >\"$report\"\n"
      "wait $!\n"
      "code=$?\n"
      "cat \"$report.own\" >>\"$report\"\n"
      "rm -f \"$report.own\"\n"
      "exit $code\n");
  script.close();
  return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

bool MakeClip(const QString& ffmpeg, const QString& clip) {
  return QProcess::execute(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                                    "testsrc=size=160x120:rate=25", "-t", "2", "-c:v", "mpeg4",
                                    clip}) == 0;
}

struct Figures {
  double longestMs = 0;
  double memoryMb = 0;
  double wallSeconds = 0;
};

// One conversion of a fresh copy of the clip into its own folder, the event
// loop pinged meanwhile.
Figures Convert(const QString& clip, const QString& folder) {
  QDir().mkpath(folder);
  const QString source = folder + "/source.mkv";
  QFile::copy(clip, source);
  Session::SetFiles({source});
  Session::State().OutputFolder = folder + "/out";
  QDir().mkpath(Session::State().OutputFolder);
  const Conversion::TableBuild build = Conversion::BuildTable(Conversion::State().Choices, "");
  if (build.Failure != Conversion::TableFailure::None) return {};
  Conversion::State().Commands = build.Table;
  QElapsedTimer sinceLast;
  qint64 longest = 0;
  QTimer ping;
  QObject::connect(&ping, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceLast.restart());
  });
  const ChattyReport::PeakMemory peak;
  QElapsedTimer wall;
  wall.start();
  sinceLast.start();
  ping.start(PingMs);
  Conversion::ConversionRun run("", {{source}}, {source});
  run.Execute();
  longest = std::max(longest, sinceLast.elapsed());
  ping.stop();
  return {double(longest), double(peak.Growth()) / 1024, double(wall.nsecsElapsed()) / 1e9};
}

double Median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("HOME", dir.path().toUtf8());
  qputenv("XDG_DATA_HOME", (dir.path() + "/share").toUtf8());
  QCoreApplication app(argc, argv);
  AppState state;
  ProgramFolder::SetForTests(dir.path());
  FfmpegTools::InitOptionNames();
  const QString ffmpeg = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "/usr/bin/ffmpeg";
  const QString clip = dir.path() + "/clip.mkv";
  const QString damage = dir.path() + "/damage.log";
  const QString standIn = dir.path() + "/ffmpeg";
  if (!MakeClip(ffmpeg, clip) || !WriteDamageLines(damage) ||
      !WriteStandIn(standIn, ffmpeg, damage)) {
    std::fprintf(stderr, "could not make the clip, the damage lines or the stand-in\n");
    return 1;
  }
  FfmpegTools::State().FfmpegPath = standIn;
  FfmpegTools::State().FfprobePath = QFileInfo(ffmpeg).path() + "/ffprobe";
  Conversion::State().Choices.OutputMode = Conversion::OutputChosenFolder;
  Conversion::State().Choices.ExtensionText = "mkv";
  Conversion::State().Choices.DeleteOriginals = true;
  std::printf("report of each ffmpeg step: %lld MB of damage lines and ffmpeg's own\n",
              QFileInfo(damage).size() >> 20);
  QList<double> longest, memory, wall;
  for (int k = 1; k <= Runs; ++k) {
    const QString folder = dir.path() + "/run" + QString::number(k);
    const Figures figures = Convert(clip, folder);
    const bool output = QFileInfo(folder + "/out/source.mkv").size() > 0;
    const bool sourceKept = QFileInfo::exists(folder + "/source.mkv");
    std::printf("run %d: longest without an answer %.0f ms, memory %.1f MB above idle, %.1f s; "
                "output %s, source %s, %lld errors\n",
                k, figures.longestMs, figures.memoryMb, figures.wallSeconds,
                output ? "written" : "missing", sourceKept ? "kept" : "gone",
                static_cast<long long>(Conversion::State().Errors.size()));
    longest << figures.longestMs;
    memory << figures.memoryMb;
    wall << figures.wallSeconds;
    QDir(folder).removeRecursively();
  }
  std::printf("median: longest without an answer %.0f ms, memory %.1f MB above idle, %.1f s\n",
              Median(longest), Median(memory), Median(wall));
  return 0;
}
