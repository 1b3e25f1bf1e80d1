// Times probing a file whose tags the program never shows run to megabytes
// (lyrics of 0.1, 1 and 10 MB beside a second of sound; Matroska's
// reader drops a tag much longer), and what the
// process's memory rose to meanwhile: the probe asks ffprobe only for what it
// reads, so neither may grow with the tag.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "Measure.h"
#include "core/app/AppState.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "tests/support/ChattyReport.h"

namespace {

// A second of sound with a lyrics tag of kilobytes KB; "" when ffmpeg failed.
QString TaggedSong(const QString& folder, int kilobytes) {
  const QString tags = folder + "/tags.txt";
  const QString path = folder + QString("/song-%1.mkv").arg(kilobytes);
  QFile tagFile(tags);
  if (!tagFile.open(QIODevice::WriteOnly)) return {};
  tagFile.write(";FFMETADATA1\ntitle=Song\nlyrics=");
  const QByteArray line(1 << 10, 'l');
  for (int i = 0; i < kilobytes; ++i) tagFile.write(line);
  tagFile.write("\n");
  tagFile.close();
  const int code =
      QProcess::execute(QStandardPaths::findExecutable("ffmpeg"),
                        {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=1", "-f", "ffmetadata",
                         "-i", tags, "-map", "0", "-map_metadata", "1", "-c:a", "flac", path});
  QFile::remove(tags);
  return code == 0 ? path : QString();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  AppState state;
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  QTemporaryDir folder;
  for (const int kilobytes : {100, 1000, 10000}) {
    const QString path = TaggedSong(folder.path(), kilobytes);
    if (path.isEmpty()) {
      std::fprintf(stderr, "the %d KB file could not be made\n", kilobytes);
      return 1;
    }
    const ChattyReport::PeakMemory peak;
    std::optional<MediaInfo> info;
    const Usage usage = Measure([&] { info = FfmpegProbe::ProbeMedia(path); });
    if (!info || info->Title != "Song" || !info->HasAudio) {
      std::fprintf(stderr, "the %d KB file was not read\n", kilobytes);
      return 1;
    }
    std::printf("%5d KB of tags: %.2f s (ffprobe %.2f s of CPU, ours %.2f s), peak memory %s\n",
                kilobytes, usage.wallSeconds, usage.toolCpuSeconds, usage.ownCpuSeconds,
                peak.Measures()
                    ? QString("+%1 MB").arg(double(peak.Growth()) / 1024, 0, 'f', 1).toUtf8().data()
                    : "not measured (the peak could not be reset)");
    QFile::remove(path);
  }
  return 0;
}
