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
#include "tests/support/ChattyReport.h"

namespace {

constexpr qint64 ReportSize = 100LL << 20;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  const QString path = folder.path() + "/ffmpeg.log";
  if (!ChattyReport::Write(path, ReportSize)) {
    std::fprintf(stderr, "the report could not be written\n");
    return 1;
  }
  // The peak so far was the writing's: bring it down to what is held now.
  const ChattyReport::PeakMemory peak;
  QElapsedTimer clock;
  clock.start();
  const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(path);
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  if (!read || !read->Report.Summarised() || read->Record.Damage.Named != QList<int>{0} ||
      !read->Record.Damage.Unplaced.isEmpty()) {
    std::fprintf(stderr, "the report was not read as written\n");
    return 1;
  }
  std::printf("%lld MB report read in %.2f s (%.1f MB/s)\n", QFile(path).size() >> 20, seconds,
              double(QFile(path).size()) / 1048576 / seconds);
  std::printf("the reading keeps %lld bytes\n",
              static_cast<long long>(ChattyReport::KeptBytes(*read)));
  if (peak.Measures()) {
    std::printf("memory before reading %.1f MB, peak while reading %.1f MB: %.1f MB more\n",
                double(peak.StartKb()) / 1024, double(peak.PeakKb()) / 1024,
                double(peak.Growth()) / 1024);
  } else {
    std::printf("peak memory of the whole run %.1f MB (the peak could not be reset)\n",
                double(usage.ru_maxrss) / 1024);
  }
  return 0;
}
