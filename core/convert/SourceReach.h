#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/frame/FfmpegReport.h"
#include "core/ground/CommandLine.h"

// How far ffmpeg got through a source, against what is known of the source:
// a damaged or cut file ends ffmpeg's reading early, or has it skip what it
// cannot read, and ffmpeg still ends with 0 and writes what it got. What the
// readings make of a source is its verdict (SourceVerdict).
namespace Conversion {

// What a reading took of the streams a join joins, counted by ffmpeg's
// statistics of the streams its output took: moving pictures, and sound.
// A count is the frames decoded where the stream was decoded, else the
// packets read; a stream not taken has none.
struct StreamAmounts {
  std::optional<qint64> Pictures;
  std::optional<qint64> SoundPackets;
  // The seconds of sound decoded, where it was.
  std::optional<double> SoundSeconds;
  // The input is a filter graph, whose packets are frames it made: its
  // sound is counted in seconds, not in its files' packets.
  bool FromGraph = false;
  // The pictures were counted as their decoder made them, not packet by
  // packet.
  bool PicturesDecoded = false;
  bool operator==(const StreamAmounts&) const = default;
};

// What one step, or one reading alone, tells of one source.
struct SourceReading {
  // The seconds the step's output got to from its first moment.
  std::optional<double> Read;
  // The seconds the source's container says it holds.
  std::optional<double> Length;
  // How far short of the length a reading may end and still count as whole:
  // a few pictures or packets of sound.
  double Tolerance = 0;
  // The source holds sound or moving pictures. One that holds none (a
  // picture, subtitles) has no length to fall short of.
  bool Timed = true;
  // The length is a fact about what the output took: the container states it
  // (not estimated, not measured between timestamps that may jump), and the
  // output took every stream of the source that runs for a time.
  bool Stated = true;
  // ffmpeg met damage while reading the source.
  bool Damaged = false;
  // Of that damage only the sound tells: it decoded short of the output's
  // time or of the length its container states.
  bool SoundShort = false;
  // The source's streams that the output took, by index.
  QList<int> Streams;
  // What the output took of them.
  StreamAmounts Took;
  // The packets read of each stream of an AVI that the output took, by
  // index; none for another container.
  QMap<int, qint64> AviPackets;
  // An AVI whose streams of pictures have no bit rate: its index may be gone
  // (see FfmpegReport::IndexInDoubt). Nothing tells it whole until its own
  // header and packets do.
  bool IndexInDoubt = false;
  // A part was asked of the source: from this second, and to this one where
  // the end was asked. Read counts from the start asked.
  double From = 0;
  std::optional<double> Until;
  // The source is a bare stream of pictures (H.264, HEVC, MPEG video...)
  // in no container: nothing states its length, and read without decoding
  // it ends wherever its bytes end, whole or cut; only its decoder tells a
  // picture cut short.
  bool BarePictures = false;
  // The samples of the sound counted in Took decoded, where it was.
  std::optional<qint64> SoundSamples;
  // The samples of sound the source's own bytes count, every block of them
  // walked (a WavPack's): they must hold as many as they state, and its sound
  // decoded must hold them all, to the sample.
  struct CountedSamples {
    qint64 Stated = 0;
    qint64 Held = 0;
    bool operator==(const CountedSamples&) const = default;
  };
  std::optional<CountedSamples> SamplesCounted;
  bool Trimmed() const { return From > 0 || Until.has_value(); }
  bool operator==(const SourceReading&) const = default;
};

// How far short of its source's length an output that holds all of it may
// seem, after the longest time between its pictures and the longest one of
// its packets of sound may last.
double ToleranceFor(std::optional<double> interval, std::optional<double> soundPacket);

// The options ask for a part of the input or a new pace, so that the output
// is meant to be shorter or longer than its source: a start, length, end,
// size or frame count, a shifted or rescaled input or one given a new picture
// rate, the shortest stream, or a filter that cuts (trim, select, silence
// removed) or retimes (setpts, atempo) the streams.
bool AsksPartOrPace(const QStringList& arguments);

// What a reading of a file alone decodes: nothing, its sound (which then
// tells its length in time, and a reader that skipped frames without a
// word), or every stream it takes (whose decoders tell damage).
enum class AloneDecoding { Nothing, Sound, Everything };

// A part asked of an input by a start ("-ss"), a length ("-t") or an end
// ("-to"), before or after the input, in seconds, and nothing else that cuts
// or retimes: the output must then hold the source from that start to that
// end. Options after the input count in the output's clock, which starts
// where the input is read from.
struct AskedPart {
  double From = 0;
  std::optional<double> Length;
  bool operator==(const AskedPart&) const = default;
};
// Nothing when the options ask for no part, or for more than such a part.
std::optional<AskedPart> TrimAsked(const QStringList& arguments);

// ffmpeg reading the file alone to its end, as a conversion of it would,
// writing nothing: these of its streams (by index; none: the ones ffmpeg
// picks) to the null muxer, copied where they are not decoded.
CommandLine::Command ReadAloneCommand(const QString& ffmpeg, const QString& file,
                                      const QList<int>& streams = {},
                                      AloneDecoding decoding = AloneDecoding::Nothing);

// What ffmpeg's report of a step says of its reading of the input at this
// place among its "-i" options: its output's status time, that input's length
// and whether it is stated, whether it holds time, the streams taken, damage
// met, and a tolerance after the step's pictures and sound.
SourceReading ReadingOf(const FfmpegReport::Reading& read, int input);
// The same of a file read alone and whole, its only input: a bare stream of
// pictures of which its decoder made fewer pictures than it read packets
// was met damaged.
SourceReading AloneReadingOf(const FfmpegReport::Reading& read);

// What the ffmpeg steps of one input of a run tell of how far they got.
class StepsReach {
 public:
  // A step ended well. read: its report; sources: the input's own files, by
  // place, when the step read them.
  void Add(const QStringList& arguments, const FfmpegReport::Reading& read,
           const QStringList& sources = {});
  // A step asked for a part or a new pace, or no step wrote sound or moving
  // pictures: the output's length tells nothing of its sources'.
  bool StandsAside() const { return asked_ || !timed_; }
  // What the steps asked was a part of one source alone, a start and a length
  // (TrimAsked): its output is held against that part.
  bool TrimmedOnly() const { return asked_ && !paced_ && timed_; }
  // The part every step that asked anything asked of what it read, as a
  // start and a length (TrimAsked), whatever it read: one source, or the
  // files of a join together; nothing where a step asked more, or another
  // part.
  std::optional<AskedPart> PartAsked() const { return partsAlike_ ? part_ : std::nullopt; }
  // A step reading the source at this place among the input's own files met
  // damage in it.
  bool Damaged(int place) const { return damaged_.contains(place); }
  // The same where ffmpeg's report lays the damage on that source itself;
  // an AVI's index in doubt is none: its header, read alone, tells.
  bool DamageNamed(int place) const { return named_.contains(place); }
  // Damage a demuxer met that ffmpeg's report lays on none of several
  // sources it reads alike: each group of them, by place. A reading of each
  // alone through the same demuxer tells which it was.
  const QList<QList<int>>& DamageUnplaced() const { return unplaced_; }
  // What each step that read the source at this place tells of it: as far
  // as that step got, or a later step made from what it wrote; none when
  // no step named it.
  QList<SourceReading> Source(int place) const;
  // How far the step that got least got; nothing when a step told no time.
  std::optional<double> Reached() const { return unknown_ ? std::nullopt : reached_; }
  // The least that the steps reading the source at this place took of each
  // stream; nothing of a stream none of them took.
  StreamAmounts LeastTaken(int place) const;

 private:
  bool asked_ = false;
  bool paced_ = false;  // asked for more than a part of one source
  std::optional<AskedPart> part_;
  bool partsAlike_ = true;
  bool timed_ = false;
  bool unknown_ = false;
  std::optional<double> reached_;
  // How far the steps that read no source, but what earlier steps wrote, got.
  std::optional<double> derivedReached_;
  QList<int> damaged_;
  QList<int> named_;
  QList<QList<int>> unplaced_;
  QMap<int, QList<SourceReading>> readings_;
};

}  // namespace Conversion
