#pragma once

// ffmpeg's report of a chatty run (a profile asking for debugging output):
// tens of MB of debugging lines, timestamps and ever new warnings around the
// description, the damage met and the statistics. The report test and its
// benchmark read the same text, and measure what reading it costs in memory.
#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/frame/FfmpegReport.h"

namespace ChattyReport {

// Writes at least `size` bytes of such a report, `closing` just before the
// statistics; false when the file cannot be written.
inline bool Write(const QString& path, qint64 size, const QByteArray& closing = {}) {
  QFile report(path);
  if (!report.open(QIODevice::WriteOnly)) return false;
  qint64 written = report.write(
      "[info] Input #0, matroska,webm, from 'a.mkv':\n"
      "[info]   Duration: 00:00:10.00, start: 0.000000, bitrate: 51 kb/s\n"
      "[info]   Stream #0:0: Video: h264 (High), yuv420p, 160x120, 25 fps, 25 tbr, 1k tbn\n"
      "[info] Stream mapping:\n"
      "[info]   Stream #0:0 -> #0:0 (h264 (native) -> h264 (libx264))\n"
      "[info] Output #0, matroska, to 'out.mkv':\n"
      "[info]   Stream #0:0: Video: h264, yuv420p, 160x120, q=2-31, 25 fps, 1k tbn\n");
  QByteArray block;
  for (qint64 k = 0; written + block.size() < size; ++k) {
    block += "[debug] demuxer -> ist_index:0 type:video next_dts:" + QByteArray::number(k * 40) +
             " pkt_pts:" + QByteArray::number(k) + " pkt_dts:" + QByteArray::number(k) +
             " off:0 off_time:0\n[libx264 @ 0x55d0c] [debug] frame=" + QByteArray::number(k) +
             " QP=23.1 NAL=2 Slice:P Poc:" + QByteArray::number(2 * k) + " size=512 bytes\n";
    if (k % 8 == 0)
      block += "[warning] Past duration 0." + QByteArray::number(900000 + k) + " too large\n";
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
               "headers:0kB muxing overhead: 1.0%\n" +
               closing +
               "[verbose] Input file #0 (a.mkv):\n"
               "[verbose]   Input stream #0:0 (video): 250 packets read (9000 bytes); \n"
               "[verbose]   Total: 250 packets (9000 bytes) demuxed\n");
  return report.error() == QFile::NoError;
}

// The bytes a reading holds when read: itself, its end's text and what its
// record's inputs, outputs and damage hold apart from it.
inline qint64 KeptBytes(const FfmpegReport::Reading& reading) {
  const auto text = [](const QString& s) { return qint64(s.capacity()) * qint64(sizeof(QChar)); };
  qint64 bytes = qint64(sizeof reading) + text(reading.End);
  const FfmpegReport::Record& record = reading.Record;
  for (const FfmpegReport::ReportedInput& input : record.Inputs) {
    bytes += qint64(sizeof input) + text(input.Name) + text(input.Demuxer) +
             qint64(input.Taken.capacity()) * qint64(sizeof(int));
    for (const FfmpegReport::ReportedStream& stream : input.Streams)
      bytes += qint64(sizeof stream) + text(stream.Kind) + text(stream.Codec);
    for (const FfmpegReport::StreamTally& tally : input.Tallies)
      bytes += qint64(sizeof tally) + text(tally.Kind);
  }
  for (const FfmpegReport::ReportedOutput& output : record.Outputs)
    bytes += qint64(sizeof output) + text(output.Name) + text(output.Muxer);
  bytes += qint64(record.Damage.Named.capacity()) * qint64(sizeof(int));
  for (const QList<int>& group : record.Damage.Unplaced)
    bytes += qint64(sizeof group) + qint64(group.capacity()) * qint64(sizeof(int));
  return bytes;
}

// The process's peak memory from now on: the kernel's peak is brought down
// to what is held at the start, where it lets itself be.
// AddressSanitizer holds freed memory back: the process's size then tells nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

class PeakMemory {
 public:
  PeakMemory() {
    QFile marks("/proc/self/clear_refs");
    if (marks.open(QIODevice::WriteOnly)) reset_ = marks.write("5") == 1;
    start_ = Kb("VmRSS:");
  }
  // The peak could be brought down, so that Growth tells of this stretch alone.
  bool Measures() const { return reset_; }
  qint64 StartKb() const { return start_; }
  qint64 PeakKb() const { return Kb("VmHWM:"); }
  qint64 NowKb() const { return Kb("VmRSS:"); }
  qint64 Growth() const { return PeakKb() - start_; }

 private:
  static qint64 Kb(const char* name) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith(name))
        return line.mid(qstrlen(name)).trimmed().split(' ')[0].toLongLong();
    return 0;
  }
  bool reset_ = false;
  qint64 start_ = 0;
};

}  // namespace ChattyReport
