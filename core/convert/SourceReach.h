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
// cannot read, and ffmpeg still ends with 0 and writes what it got. Only a
// source whose output holds all of it goes.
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
  // The packets of moving pictures read from an AVI, each one picture,
  // where the output took them.
  std::optional<qint64> AviPictures;
  // Where the source starts on its clock; the output's time counts from 0.
  std::optional<double> Start;
  bool operator==(const SourceReading&) const = default;
};

enum class ReadVerdict {
  Whole,    // read to within the tolerance of its length, or holding no time
  Partly,   // read short of a length its container states
  Damaged,  // ffmpeg met damage on the way: getting to the end shows nothing whole
  Unknown,  // nothing known tells whether it was read whole
};

// A verdict with the seconds that a reading short of its source names.
struct SourceVerdict {
  ReadVerdict Kind = ReadVerdict::Whole;
  double Read = 0;
  double Length = 0;
  bool operator==(const SourceVerdict&) const = default;
};

// The verdicts on the sources of one input: each source judged, by its path
// in the list, and the verdict on all the sources that were joined.
struct SourceVerdicts {
  QMap<QString, ReadVerdict> Each;
  ReadVerdict Joined = ReadVerdict::Whole;
  // A source that nothing judged is not known to be whole.
  ReadVerdict Of(const QString& source) const;
  // The gravest verdict of the sources: read short, damaged, unknown, whole.
  ReadVerdict Least(const QStringList& sources) const;
};

// What a step's reading tells by itself.
SourceVerdict Judge(const SourceReading& reading);
// What a step's reading tells against a reading of its source alone (the
// same streams copied to nothing): the output holds all of them when it got
// as far as that reading did.
SourceVerdict JudgeAgainst(const SourceReading& step, const SourceReading& alone);
// What a reading of a file alone tells of it, where several files make one
// output: how far it got is how long it is, unless its container states more.
// A file of sound alone whose sound decoded short of the length its
// container states lost what its reader skipped.
SourceVerdict JudgeAlone(const SourceReading& alone);
// The graver of two verdicts: read short, then damaged, then unknown.
SourceVerdict Graver(const SourceVerdict& a, const SourceVerdict& b);

// What a joined output lacks of its files, or holds beyond them.
enum class JoinLack {
  None,
  Time,          // it got less far than its files together
  Pictures,      // it holds fewer pictures than they do
  SoundPackets,  // it holds fewer packets of sound than they do
  SoundSeconds,  // it holds less sound than they run for
  Gap,           // it runs longer than they do: a file put at a place it does not hold
};
// The verdict on a join, with what the lack names: pictures, packets or seconds.
struct JoinVerdict {
  ReadVerdict Kind = ReadVerdict::Whole;
  JoinLack Lack = JoinLack::None;
  double Got = 0;
  double Held = 0;
  bool operator==(const JoinVerdict&) const = default;
};
// What the steps that read a join took of it (Read: how far its output
// got; Took: the least they took of each stream), against what each of its
// files holds, read alone: each stream the output took must hold what the
// files' same streams hold, within a few pictures or packets of each file,
// and the output must run as long as they do together. Partly where it holds
// less; unknown where it runs longer (a gap) or a file's reading told no time.
// A file cut short of the length its container states may leave the rest
// of that length empty: it is judged, and listed, on its own.
JoinVerdict JudgeJoined(const SourceReading& joined, const QList<SourceReading>& files);
// The join's sound was decoded, and so was every file's that has sound: the
// join's sound compares with theirs in time, each file within its own few
// packets, which tells what a join's sound short of its time tells, and
// more.
bool ComparesSoundInTime(const SourceReading& joined, const QList<SourceReading>& files);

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
  // A step reading the source at this place among the input's own files met
  // damage in it.
  bool Damaged(int place) const { return damaged_.contains(place); }
  // The same where ffmpeg's report lays the damage on that source itself.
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
