#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "core/frame/FfmpegProbe.h"
#include "core/ground/CommandLine.h"

// An AVI's streams of pictures and sound, packet by packet, against what its
// header states of each. Its demuxer times the packets by counting them:
// where a packet's chunk header is lost, it finds its way to the next without
// a word, and those after move up, so that only where a stream's packets end
// shows the loss.
namespace Conversion::AviStreams {

// What the header states of one stream, in the stream's own ticks.
struct Stated {
  int Index = -1;
  bool Pictures = false;  // moving pictures
  bool Sound = false;
  double Tick = 0;  // seconds
  // The ticks the stream's header counts (pictures, packets or samples).
  std::optional<qint64> Count;
  // The same as the demuxer reckons it for the file's size: fewer where the
  // file ends before its header says it does.
  std::optional<qint64> Reckoned;
  bool operator==(const Stated&) const = default;
};

// Where the packets of one stream, as read, end.
struct Ends {
  qint64 End = 0;       // the tick after the last packet's
  qint64 LastStep = 1;  // the ticks between the last two packets' starts
  bool operator==(const Ends&) const = default;
};

enum class Verdict {
  Whole,
  Lacking,  // cut short, or a stream lost packets
  Unknown,  // the header states no count
};

// What the header states of each stream, as ffprobe's probe of the file tells it.
QList<Stated> StatedStreams(const FfmpegProbe::ProbedFile& probed);

// ffprobe reading every packet to the end, each by the tick it stands at.
CommandLine::Command PacketsCommand(const QString& ffprobe, const QString& file);
// Where each stream's packets end, as that command's output comes, in pieces
// of any size.
class PacketEnds {
 public:
  void Add(const QString& piece);
  QMap<int, Ends> Finish();

 private:
  void AddLine(const QString& line);
  QString line_;
  QMap<int, Ends> ends_;
  QMap<int, qint64> lastStart_;
};

// What the header alone tells of the streams of pictures and sound taken
// (by index): unknown where one of them has no count, lacking where the file
// is cut short; else whole, as far as the header can tell.
Verdict HeaderVerdict(const QList<Stated>& stated, const QList<int>& taken);
// Every stream taken holds as many packets as its header counts.
bool CountsMet(const QList<Stated>& stated, const QMap<int, qint64>& packets);
// The header's verdict, then each stream taken against where its packets
// end. The muxer writes empty packets, which the demuxer skips: for pictures
// shown again (they keep their places, the last picture's time after it
// included), and for sound that starts late beside pictures a decoder holds
// back (these the header counts, and the sound read moves up by them).
Verdict Judge(const QList<Stated>& stated, const QMap<int, Ends>& ends, const QList<int>& taken);
// The seconds between the last two pictures of the first stream of pictures
// taken: a file whose pictures stand further apart than its nominal rate says
// (most packets empty) has them written that far behind.
std::optional<double> PictureInterval(const QList<Stated>& stated, const QMap<int, Ends>& ends,
                                      const QList<int>& taken);

}  // namespace Conversion::AviStreams
