#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "core/convert/SourceReach.h"

// The verdicts on a run's sources and the rules that reach them from what
// ffmpeg's readings tell: a source goes only on a verdict that says whole.
namespace Conversion {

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
  // The gravest verdict of the sources: read short, damaged, unknown, whole;
  // of no sources, unknown.
  ReadVerdict Gravest(const QStringList& sources) const;
};

// What a step's reading tells by itself: where a part was asked, the output
// must reach from its start to its end, or to the source's stated end.
SourceVerdict Judge(const SourceReading& reading);
// What a step's reading tells against a reading of its source alone (the
// same streams copied to nothing): the output holds all of them, or all of
// the part asked, when it got as far as that reading did.
SourceVerdict JudgeAgainst(const SourceReading& step, const SourceReading& alone);
// What a reading of a file alone tells of it, where several files make one
// output: how far it got is how long it is, unless its container states more.
// A file of sound alone whose sound decoded short of the length its
// container states lost what its reader skipped; one whose bytes count its
// samples is held to them (JudgeAgainstCount).
SourceVerdict JudgeAlone(const SourceReading& alone);
// What the samples the source's bytes count (SamplesCounted) tell of a
// reading of it whole: read short where the bytes hold fewer than they state
// or the reading decoded fewer than they hold; whole otherwise.
SourceVerdict JudgeAgainstCount(const SourceReading& reading);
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
// files' same streams hold, and the output must run as long as they do
// together, within what a join loses where one file meets the next (a
// picture or two and a packet or two of sound of that file's own) and at its
// end (as much as the file that may lose most there): no file's loss hides
// under the others' allowances. Of a file whose bytes count its samples, sound
// decoded may lose none. Partly where it holds less; unknown where it
// runs longer (a gap) or a file's reading told no time.
// A file cut short of the length its container states may leave the rest
// of that length empty: it is judged, and listed, on its own. Of a join
// asked for a part (From, Until), only its time compares: it must get from
// that start to that end, or to where its files end first.
JoinVerdict JudgeJoinAgainstFiles(const SourceReading& joined, const QList<SourceReading>& files);
// The join's sound was decoded, and so was every file's that has sound: the
// join's sound compares with theirs in time, each file within its own few
// packets, which tells what a join's sound short of its time tells, and
// more.
bool ComparesSoundInTime(const SourceReading& joined, const QList<SourceReading>& files);

}  // namespace Conversion
