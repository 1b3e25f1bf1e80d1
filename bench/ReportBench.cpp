// Times reading ffmpeg's report file of a chatty run, 100 MB of debugging
// lines, timestamps and ever new warnings around the description, the damage
// met and the statistics, and what the process's memory rose to meanwhile:
// the report is read as it comes, so neither may grow with it beyond its
// reading time.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "core/frame/FfmpegReport.h"

namespace {

constexpr qint64 ReportSize = 100LL << 20;

// A value of /proc/self/status, in KB.
qint64 StatusKb(const char* name) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed().split(' ')[0].toLongLong();
  return -1;
}

bool WriteReport(const QString& path) {
  QFile report(path);
  if (!report.open(QIODevice::WriteOnly)) return false;
  report.write(
      "[info] Input #0, matroska,webm, from 'a.mkv':\n"
      "[info]   Duration: 00:00:10.00, start: 0.000000, bitrate: 51 kb/s\n"
      "[info]   Stream #0:0: Video: h264 (High), yuv420p, 160x120, 25 fps, 25 tbr, 1k tbn\n"
      "[info] Stream mapping:\n"
      "[info]   Stream #0:0 -> #0:0 (h264 (native) -> h264 (libx264))\n"
      "[info] Output #0, matroska, to 'out.mkv':\n"
      "[info]   Stream #0:0: Video: h264, yuv420p, 160x120, q=2-31, 25 fps, 1k tbn\n");
  QByteArray block;
  qint64 written = 0;
  for (qint64 k = 0; written + block.size() < ReportSize; ++k) {
    block += "[debug] demuxer -> ist_index:0 type:video next_dts:" + QByteArray::number(k * 40) +
             " pkt_pts:" + QByteArray::number(k) + " pkt_dts:" + QByteArray::number(k) +
             " off:0 off_time:0\n[libx264 @ 0x55d0c] [debug] frame=" + QByteArray::number(k) +
             " QP=23.1 NAL=2 Slice:P Poc:" + QByteArray::number(2 * k) + " size=512 bytes\n";
    if (k % 8 == 0) block += "[warning] Past duration 0." + QByteArray::number(k) + " too large\n";
    if (k % 4 == 0)
      block += "[info] frame=" + QByteArray::number(k) +
               " fps=25 q=28.0 size=" + QByteArray::number(k) +
               "kB time=00:00:01.00 bitrate=1.0kbits/s speed=1x\r";
    if (block.size() > (1 << 20)) {
      written += report.write(block);
      block.clear();
    }
  }
  report.write(block +
               "[h264 @ 0x55d0d] [error] error while decoding MB 6 5, bytestream -6\n"
               "[info] video:300kB audio:0kB subtitle:0kB other streams:0kB global "
               "headers:0kB muxing overhead: 1.0%\n"
               "[verbose] Input file #0 (a.mkv):\n"
               "[verbose]   Input stream #0:0 (video): 250 packets read (9000 bytes); \n"
               "[verbose]   Total: 250 packets (9000 bytes) demuxed\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  const QString path = folder.path() + "/ffmpeg.log";
  if (!WriteReport(path)) {
    std::fprintf(stderr, "the report could not be written\n");
    return 1;
  }
  // The peak so far was the writing's: bring it down to what is held now.
  QFile marks("/proc/self/clear_refs");
  const bool reset = marks.open(QIODevice::WriteOnly) && marks.write("5") == 1;
  marks.close();
  const qint64 before = StatusKb("VmRSS:");
  QElapsedTimer clock;
  clock.start();
  const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(path);
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  const qint64 peak = StatusKb("VmHWM:");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  if (!read || !read->Report.Summarised() ||
      FfmpegReport::DamagedInputs(read->Tagged) != QList<int>{0}) {
    std::fprintf(stderr, "the report was not read as written\n");
    return 1;
  }
  std::printf("%lld MB report read in %.2f s (%.1f MB/s)\n", QFile(path).size() >> 20, seconds,
              double(QFile(path).size()) / 1048576 / seconds);
  std::printf("kept %lld characters of its lines\n",
              static_cast<long long>(read->Text.size() + read->Tagged.size()));
  if (reset) {
    std::printf("memory before reading %.1f MB, peak while reading %.1f MB: %.1f MB more\n",
                double(before) / 1024, double(peak) / 1024, double(peak - before) / 1024);
  } else {
    std::printf("peak memory of the whole run %.1f MB (the peak could not be reset)\n",
                double(usage.ru_maxrss) / 1024);
  }
  return 0;
}
