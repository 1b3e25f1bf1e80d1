#include "core/convert/SourceJudgement.h"

#include <algorithm>

#include "core/convert/CutShort.h"
#include "core/convert/WavPackBytes.h"
#include "core/frame/FfmpegTools.h"
#include "core/lang/Lang.h"

namespace Conversion {

namespace {

// The mean time between the pictures a step took of the part it read.
std::optional<double> MeanPictureInterval(const SourceReading& reading) {
  if (!reading.Length || !reading.Took.Pictures || *reading.Took.Pictures <= 0)
    return std::nullopt;
  const double end = reading.Until ? std::min(*reading.Until, *reading.Length) : *reading.Length;
  return (end - reading.From) / double(*reading.Took.Pictures);
}

}  // namespace

// A source went whole into the output when ffmpeg got to its end: what the
// steps themselves got through for a file converted alone, a reading of each
// file alone where several make one output (the steps' time tells of their
// sum, and the concat demuxer counts a cut file at the length its container
// claims). A source read short of what its container states is listed with
// what was read; the output stays, as ffmpeg wrote it. A part asked of one
// source is held against that part; where the options ask for a new pace,
// only damage met on the way tells of a file converted alone; the files of a
// join are still read alone.
void SourceJudgement::Judge() {
  bool readShort = false;
  if (input_.Reach.StandsAside() && scope_.Joined) {
    readShort = JudgeTrimmedJoin();
    if (run_.StopRequested()) return;
  } else if (input_.Reach.StandsAside() && !input_.Reach.TrimmedOnly()) {
    JudgeDamageOnly();
  } else if (!scope_.Sources.isEmpty()) {
    readShort = JudgeReach();
    if (run_.StopRequested()) return;
  }
  readShort = JudgeEnds() || readShort;
  // A cut source is why ffmpeg could not read on; without one the step failed.
  if (input_.Unread && !readShort) {
    input_.Failure = InputFailure::StepFailed;
    input_.FailedCommand = input_.Unread->Command;
    input_.Capture = input_.Unread->Console;
    input_.Stage = input_.Unread->Stage;
  }
}

// The output's length tells nothing of its sources': only damage met in them does.
void SourceJudgement::JudgeDamageOnly() {
  for (const QString& source : scope_.Sources)
    input_.Verdicts.Each.insert(source, input_.Reach.Damaged(int(input_.Files.indexOf(source)))
                                            ? ReadVerdict::Damaged
                                            : ReadVerdict::Whole);
}

// A source that stops short of its own end (EndsCutShort) holds less than it
// was meant to, whatever ffmpeg made of it, unless it holds all of the part
// asked of it; one that cannot be read for it is not known whole. True when
// one is cut. Only where a verdict is needed.
bool SourceJudgement::JudgeEnds() {
  if (!scope_.VerdictNeeded) return false;
  bool cut = false;
  for (const QString& source : scope_.Sources) {
    const ReadVerdict own = input_.Verdicts.Each.value(source, ReadVerdict::Unknown);
    if (own == ReadVerdict::Partly) continue;
    const std::optional<bool> endsCut = EndsCut(source);
    if (!endsCut) {
      if (own == ReadVerdict::Whole) input_.Verdicts.Each.insert(source, ReadVerdict::Unknown);
    } else if (*endsCut && !HoldsPastTheEndAsked(source)) {
      input_.Verdicts.Each.insert(source, ReadVerdict::Partly);
      ReportLack(source, Lang::TxtKeptCutShort());
      cut = true;
    }
  }
  return cut;
}

// Every step that read the source, converted alone, was asked to end it
// somewhere, and read alone it runs clearly past the latest of those ends:
// the part asked is whole wherever the file stops after it.
bool SourceJudgement::HoldsPastTheEndAsked(const QString& source) {
  if (scope_.Joined) return false;
  const QList<SourceReading> readings = input_.Reach.Source(int(input_.Files.indexOf(source)));
  if (readings.isEmpty()) return false;
  double end = 0, tolerance = 0;
  for (const SourceReading& reading : readings) {
    if (!reading.Until) return false;
    end = std::max(end, *reading.Until);
    tolerance = std::max(tolerance, reading.Tolerance);
  }
  if (run_.StopRequested()) return false;
  const SourceReading alone = ReadAlone(source);
  return alone.Read && *alone.Read >= end + std::max(tolerance, alone.Tolerance);
}

// Whether the source stops short of its own end, its bytes read once for
// the whole judgement.
std::optional<bool> SourceJudgement::EndsCut(const QString& source) {
  const auto known = endsCut_.constFind(source);
  if (known != endsCut_.constEnd()) return *known;
  return *endsCut_.insert(source, EndsCutShort(source));
}

// A join asked for a part or a new pace holds less or more than its files by
// intent, so what it took of them no longer compares; but each file is still
// read alone, and one cut or damaged stays. Then what the join took of the
// others is not known either: ffmpeg may have stopped taking pictures at
// the cut. Only where a verdict is needed is anything read.
bool SourceJudgement::JudgeTrimmedJoin() {
  const QStringList& sources = scope_.Sources;
  if (!scope_.VerdictNeeded) {
    for (const QString& source : sources) input_.Verdicts.Each.insert(source, ReadVerdict::Unknown);
    return false;
  }
  QList<SourceReading> readings;
  const QList<SourceVerdict> judged = JudgeSources(readings);
  if (run_.StopRequested()) return false;
  bool readShort = false, allWhole = true;
  for (int k = 0; k < sources.size(); ++k) {
    input_.Verdicts.Each.insert(sources[k], judged[k].Kind);
    readShort = readShort || judged[k].Kind == ReadVerdict::Partly;
    allWhole = allWhole && judged[k].Kind == ReadVerdict::Whole;
  }
  if (JoinMetDamageOfNoFile(false))
    input_.Verdicts.Joined = ReadVerdict::Damaged;
  else if (!allWhole)
    input_.Verdicts.Joined = ReadVerdict::Unknown;
  else
    JudgeTrimmedJoinedOutput(readings);
  for (int k = 0; k < sources.size(); ++k)
    if (judged[k].Kind == ReadVerdict::Partly)
      ReportLack(sources[k], Lang::TxtPartlyRead(judged[k].Read, judged[k].Length));
  return readShort;
}

// A join asked for a part must get from its start to its end, or to where
// its files, read alone, end together first; it is listed with how far it
// got where it does not. And the concat demuxer puts each file where the one
// before ends by its container's word, over the tail of one that holds more
// (a header that states less): wherever the part ends, such a file read
// through the list may have lost its tail while the others fill the part,
// and nothing tells.
void SourceJudgement::JudgeTrimmedJoinedOutput(const QList<SourceReading>& readings) {
  if (const std::optional<AskedPart> part = input_.Reach.PartAsked()) {
    SourceReading joined;
    joined.Read = input_.Reach.Reached();
    joined.From = part->From;
    if (part->Length) joined.Until = part->From + *part->Length;
    const JoinVerdict verdict = JudgeJoinAgainstFiles(joined, readings);
    input_.Verdicts.Joined = verdict.Kind;
    ReportJoinLack(input_.File, verdict);
    if (verdict.Kind == ReadVerdict::Partly) return;
  }
  const bool throughList = input_.Files != scope_.Sources;
  const bool runsPastStatedEnd =
      std::any_of(readings.begin(), readings.end(), [](const SourceReading& file) {
        return file.Stated && file.Length && file.Read &&
               *file.Read > *file.Length + file.Tolerance;
      });
  if (throughList && runsPastStatedEnd) input_.Verdicts.Joined = ReadVerdict::Unknown;
}

// The join met damage at an input that is no file of its own (the concat
// list, a graph): which file it lay in, nothing tells. soundJudged: the
// join's sound was held against each file's own, so that sound short of the
// join's time tells nothing more.
bool SourceJudgement::JoinMetDamageOfNoFile(bool soundJudged) const {
  for (int place = 0; place < input_.Files.size(); ++place) {
    if (scope_.Sources.contains(input_.Files[place])) continue;
    for (const SourceReading& reading : input_.Reach.Source(place))
      if (reading.Damaged && !(soundJudged && reading.SoundShort)) return true;
  }
  return false;
}

// Each source judged by how far it was read, and a join by what it took of
// them all; true when one was read short. Where ffmpeg could not read on and
// no source was read short, the step failed and nothing more is told.
bool SourceJudgement::JudgeReach() {
  const QStringList& sources = scope_.Sources;
  QList<SourceReading> readings;
  const QList<SourceVerdict> judged = JudgeSources(readings);
  if (run_.StopRequested()) return false;
  bool readShort = false;
  for (int k = 0; k < sources.size(); ++k) {
    input_.Verdicts.Each.insert(sources[k], judged[k].Kind);
    readShort = readShort || judged[k].Kind == ReadVerdict::Partly;
  }
  if (input_.Unread && !readShort) return false;
  if (scope_.Joined) JudgeJoinedOutput(readings);
  for (int k = 0; k < sources.size(); ++k)
    if (judged[k].Kind == ReadVerdict::Partly)
      ReportLack(sources[k], Lang::TxtPartlyRead(judged[k].Read, judged[k].Length));
  return readShort;
}

// One file made the output: the steps tell how far they got through it.
// Several: each is read alone (its reading goes into readings), and a join
// must hold what they hold.
QList<SourceVerdict> SourceJudgement::JudgeSources(QList<SourceReading>& readings) {
  const QStringList& sources = scope_.Sources;
  if (!scope_.Joined && sources.size() == 1)
    return {JudgeSteps(input_.Files.size() == 1 ? 0 : int(input_.Files.indexOf(sources.first())))};
  for (const QString& source : sources) {
    if (run_.StopRequested()) return {};
    readings << ReadAlone(source, {}, AloneDecoding::Sound);
    if (scope_.VerdictNeeded) HoldToSamplesCounted(source, readings.last());
  }
  QList<SourceVerdict> judged;
  for (int k = 0; k < sources.size(); ++k) {
    // An AVI's demuxer skips a lost chunk without a word, and the join's
    // allowance hides one; and ffmpeg gives a short AVI's pictures no bit
    // rate, which leaves its index in doubt. Its own header tells, as for
    // one converted alone.
    std::optional<AviCheck> avi;
    if (scope_.VerdictNeeded && !readings[k].AviPackets.isEmpty()) {
      avi = AviRead(sources[k], {readings[k]});
      if (run_.StopRequested()) return {};
      if (avi->Kind == AviStreams::Verdict::Whole) readings[k].IndexInDoubt = false;
    }
    judged << JudgeAlone(readings[k]);
    if (scope_.VerdictNeeded && readings[k].BarePictures) {
      judged.last() = Graver(judged.last(), DecodedAlone(sources[k], readings[k]));
      if (run_.StopRequested()) return {};
    }
    // The step's decoders may meet damage that a reading alone, which
    // decodes nothing, cannot.
    if (input_.Reach.DamageNamed(int(input_.Files.indexOf(sources[k]))))
      judged.last() = Graver(judged.last(), {ReadVerdict::Damaged});
    if (avi && avi->Kind == AviStreams::Verdict::Lacking)
      judged.last() = Graver(judged.last(), {ReadVerdict::Damaged});
    else if (avi && avi->Kind == AviStreams::Verdict::Unknown)
      judged.last() = Graver(judged.last(), {ReadVerdict::Unknown});
  }
  // A demuxer's damage that the report lays on none of several files is
  // the one whose reading alone met it; where none did, it may be any.
  for (const QList<int>& group : input_.Reach.DamageUnplaced()) {
    QList<int> members;
    for (int place : group) members << int(sources.indexOf(input_.Files.value(place)));
    const bool told = std::any_of(members.begin(), members.end(), [&](int k) {
      return k >= 0 && JudgeAlone(readings[k]).Kind != ReadVerdict::Whole;
    });
    for (int k : members)
      if (k >= 0 && !told) judged[k] = Graver(judged[k], {ReadVerdict::Damaged});
  }
  return judged;
}

// What the steps that read the source tell of it. A step whose reading
// leaves it unknown (no stated length, or one of more than it took) is
// checked against a reading of the same streams alone (decoded, of a bare
// stream of pictures, whose decoder alone meets a picture cut short), but
// only where the verdict is needed: the source is to go, or an older file to
// give way. There a step that read it whole is held to the samples its bytes
// count, where they do (a WavPack's blocks), and an
// AVI is held against its own header too: its demuxer skips a lost
// packet without a word, in pictures and sound, and nothing in the steps'
// reading tells.
SourceVerdict SourceJudgement::JudgeSteps(int place) {
  const QList<SourceReading> readings = input_.Reach.Source(place);
  if (readings.isEmpty()) return {ReadVerdict::Unknown};
  const QString file = input_.Files.value(place);
  std::optional<AviCheck> avi;
  const bool isAvi = std::any_of(readings.begin(), readings.end(), [](const SourceReading& r) {
    return !r.AviPackets.isEmpty();
  });
  if (scope_.VerdictNeeded && isAvi) {
    avi = AviRead(file, readings);
    if (run_.StopRequested()) return {ReadVerdict::Unknown};
    if (avi->Kind == AviStreams::Verdict::Lacking) return {ReadVerdict::Damaged};
  }
  // The AVI's header and packets tell it whole, whatever its bit rate says of
  // its index; pictures further apart than its nominal rate say are written
  // that much later.
  const auto asChecked = [&](SourceReading reading) {
    if (!avi || avi->Kind != AviStreams::Verdict::Whole) return reading;
    reading.IndexInDoubt = false;
    const std::optional<double> interval =
        std::max(avi->PictureInterval, MeanPictureInterval(reading));
    if (interval) reading.Tolerance = std::max(reading.Tolerance, ToleranceFor(interval, {}));
    return reading;
  };
  SourceVerdict gravest;
  for (const SourceReading& reading : readings) {
    SourceVerdict verdict = Conversion::Judge(asChecked(reading));
    if (verdict.Kind == ReadVerdict::Unknown && scope_.VerdictNeeded && reading.Read) {
      // A bare stream of pictures is decoded: copied, it reads to wherever it stops.
      const AloneDecoding decoding =
          reading.BarePictures ? AloneDecoding::Everything : AloneDecoding::Nothing;
      verdict =
          JudgeAgainst(asChecked(reading), asChecked(ReadAlone(file, reading.Streams, decoding)));
      if (run_.StopRequested()) return {ReadVerdict::Unknown};
      if (verdict.Kind == ReadVerdict::Whole && reading.Length)
        verdict = Graver(verdict, JudgeFileEnd(file, reading));
      if (run_.StopRequested()) return {ReadVerdict::Unknown};
    }
    if (scope_.VerdictNeeded && !reading.Trimmed()) {
      SourceReading counted = reading;
      HoldToSamplesCounted(file, counted);
      verdict = Graver(verdict, JudgeAgainstCount(counted));
    }
    gravest = Graver(gravest, verdict);
  }
  if (avi && avi->Kind == AviStreams::Verdict::Unknown)
    gravest = Graver(gravest, {ReadVerdict::Unknown});
  return gravest;
}

// A file of sound alone whose bytes count its samples, every block walked
// (a WavPack's), is held to them: its blocks must hold as many as the first
// states and its sound decoded every one, and it may seem short at its end
// by no more than its own longest block, not the most any block may hold.
void SourceJudgement::HoldToSamplesCounted(const QString& file, SourceReading& reading) {
  if (reading.Took.Pictures || !reading.Timed) return;
  const std::optional<WavPackBytes::Count> count = WavPackBytes::Counted(file);
  if (!count || count->Samples <= 0) return;
  reading.SamplesCounted = SourceReading::CountedSamples{count->Samples, count->Held};
  const std::optional<double>& decoded = reading.Took.SoundSeconds;
  const double perSample = decoded && reading.SoundSamples.value_or(0) > 0
                               ? *decoded / double(*reading.SoundSamples)
                           : reading.Length ? *reading.Length / double(count->Samples)
                                            : 0;
  if (perSample > 0)
    reading.Tolerance = ToleranceFor(std::nullopt, perSample * double(count->LongestBlock));
}

// A bare stream of pictures, copied, reads to wherever its bytes stop: only
// its decoder, reading it alone and whole, meets a picture cut short
// (AloneReadingOf). Damage it meets is the file's own reading's too; a file
// it cannot read is not known whole.
SourceVerdict SourceJudgement::DecodedAlone(const QString& file, SourceReading& reading) {
  const SourceReading decoded = ReadAlone(file, {}, AloneDecoding::Everything);
  reading.Damaged = reading.Damaged || decoded.Damaged;
  return JudgeAlone(decoded);
}

// The streams a step took of a file, read alone, end where the file ends;
// but the length its container states is of all its streams, and a file
// cut short ends every stream early (sound taken alone from a cut clip).
// Read alone whole, the file must reach that length, or the end asked of
// it. Partly where it does not.
SourceVerdict SourceJudgement::JudgeFileEnd(const QString& file, const SourceReading& step) {
  SourceReading whole = ReadAlone(file);
  if (run_.StopRequested()) return {ReadVerdict::Unknown};
  whole.Until = step.Until;
  const SourceVerdict verdict = Conversion::Judge(whole);
  return verdict.Kind == ReadVerdict::Partly ? verdict : SourceVerdict{};
}

// The AVI's streams that the steps took, against what its header states of
// each: the header alone where the steps read whole as many packets as it
// counts, else where the packets, read once more, end.
SourceJudgement::AviCheck SourceJudgement::AviRead(const QString& file,
                                                   const QList<SourceReading>& readings) {
  QList<int> taken;
  QMap<int, qint64> packets;
  bool trimmed = false;
  for (const SourceReading& reading : readings) {
    trimmed = trimmed || reading.Trimmed();
    for (auto read = reading.AviPackets.cbegin(); read != reading.AviPackets.cend(); ++read) {
      if (!taken.contains(read.key())) taken << read.key();
      packets[read.key()] = std::min(packets.value(read.key(), read.value()), read.value());
    }
  }
  const QString& ffprobe = FfmpegTools::State().FfprobePath;
  const std::optional<FfmpegProbe::ProbedFile> header =
      FfmpegProbe::ProbeRead(run_.RunTool(FfmpegProbe::ProbeCommand(ffprobe, file), false));
  if (!header) return {};
  const QList<AviStreams::Stated> stated = AviStreams::StatedStreams(*header);
  const AviStreams::Verdict told = AviStreams::HeaderVerdict(stated, taken);
  if (told != AviStreams::Verdict::Whole || (!trimmed && AviStreams::CountsMet(stated, packets)))
    return {told, std::nullopt};
  if (run_.StopRequested()) return {};
  AviStreams::PacketEnds ends;
  const ToolRunner::RunOutcome packetsRead =
      run_.RunTool(AviStreams::PacketsCommand(ffprobe, file), false,
                   [&ends](const QString& piece) { ends.Add(piece); });
  // A file renamed over the source since it was staged is not what the step read.
  if (packetsRead.result != ToolRunner::RunResult::Ran || packetsRead.exitCode != 0 ||
      packetsRead.stopped ||
      !input_.Staged.Unchanged(file))
    return {};
  const QMap<int, AviStreams::Ends> read = ends.Finish();
  return {AviStreams::Judge(stated, read, taken),
          AviStreams::PictureInterval(stated, read, taken)};
}

// ffmpeg reads the file alone, copying it to nothing, as far as it can.
SourceReading SourceJudgement::ReadAlone(const QString& file, const QList<int>& streams,
                                         AloneDecoding decoding) {
  CommandLine::Command command =
      ReadAloneCommand(FfmpegTools::State().FfmpegPath, file, streams, decoding);
  run_.Log().Attach(command, true);
  const auto [ran, read] = run_.RunReported(command);
  // A file renamed over the source since it was staged is not what the steps read.
  if (ran.result != ToolRunner::RunResult::Ran || !read || !input_.Staged.Unchanged(file))
    return {};
  const SourceReading reading = AloneReadingOf(*read);
  // Subtitles alone are no stream the null muxer takes: ffmpeg refuses them.
  if (!reading.Timed) return reading;
  if (ran.exitCode != 0 || !read->Report.Summarised()) return {};
  return reading;
}

// The joined output must hold what its files hold, as far as ffmpeg reads
// each alone, stream by stream: one that holds less lost a file or part of
// one on the way (ffmpeg may stop at a cut file, and its sound, read on, carry
// the output's time to the end), and one that runs longer has put them at
// places they do not hold (a file whose clock starts hours later leaves a
// gap). Where the files were read through one list, which file it lacks is
// not known: none goes, and the output is listed. Nor does any where the join
// met damage it cannot lay on one file (a FLAC reader skips frames without a
// word, and only the sound the join decoded shows it), whatever the files'
// own verdicts say. Where each file was an input of its own, the steps tell
// what the output took of each, and each is judged on that.
void SourceJudgement::JudgeJoinedOutput(const QList<SourceReading>& readings) {
  const bool eachItsOwnInput = input_.Files == scope_.Sources;
  SourceReading joined;
  joined.Read = input_.Reach.Reached();
  if (!eachItsOwnInput) joined.Took = input_.Reach.LeastTaken(0);
  JoinVerdict verdict = JudgeJoinAgainstFiles(joined, readings);
  if (!eachItsOwnInput && verdict.Lack == JoinLack::Pictures && joined.Took.PicturesDecoded)
    verdict = JudgeAgainstPicturesShown(joined, readings, verdict);
  ReadVerdict& kind = input_.Verdicts.Joined;
  kind = verdict.Kind;
  ReportJoinLack(input_.File, verdict);
  if (eachItsOwnInput) {
    JudgeEachJoined(readings);
    return;
  }
  if (kind == ReadVerdict::Whole && JoinMetDamageOfNoFile(ComparesSoundInTime(joined, readings)) &&
      !DamageLaidOnFiles())
    kind = ReadVerdict::Damaged;
}

// A file whose own reading met damage may hold packets its decoder makes no
// picture of. Where the join decoded its pictures, such a file is held to
// the pictures it shows, decoded alone, so that what its damage cost is not
// taken for a loss of the others; it stays on its own verdict. first: the
// verdict on the packets it holds, which stands where nothing more is known.
JoinVerdict SourceJudgement::JudgeAgainstPicturesShown(const SourceReading& joined,
                                                       QList<SourceReading> readings,
                                                       const JoinVerdict& first) {
  if (!scope_.VerdictNeeded) return first;
  bool recounted = false;
  for (int k = 0; k < readings.size(); ++k) {
    if (input_.Verdicts.Each.value(scope_.Sources[k]) != ReadVerdict::Damaged) continue;
    if (run_.StopRequested()) return first;
    const SourceReading shown = ReadAlone(scope_.Sources[k], {}, AloneDecoding::Everything);
    if (!shown.Took.Pictures || !shown.Took.PicturesDecoded) return first;
    readings[k].Took.Pictures = shown.Took.Pictures;
    recounted = true;
  }
  return recounted ? JudgeJoinAgainstFiles(joined, readings) : first;
}

// The damage a join met where no input names the file lay on the files
// whose own readings found them cut or damaged, or that stop short of their
// own end, once each of the others, decoded whole alone, shows none; a file
// that does is damaged too. True when it is laid. Without such a file, or a
// verdict needed, nothing is read and nothing laid.
bool SourceJudgement::DamageLaidOnFiles() {
  if (!scope_.VerdictNeeded) return false;
  QStringList unblamed;
  bool blamed = false;
  for (const QString& source : scope_.Sources) {
    const ReadVerdict own = input_.Verdicts.Each.value(source, ReadVerdict::Unknown);
    if (own == ReadVerdict::Unknown) return false;
    if (own == ReadVerdict::Whole && !EndsCut(source).value_or(false))
      unblamed << source;
    else
      blamed = true;
  }
  if (!blamed) return false;
  for (const QString& source : unblamed) {
    if (run_.StopRequested()) return false;
    const ReadVerdict decoded = JudgeAlone(ReadAlone(source, {}, AloneDecoding::Everything)).Kind;
    if (decoded == ReadVerdict::Unknown) return false;
    if (decoded != ReadVerdict::Whole) input_.Verdicts.Each.insert(source, ReadVerdict::Damaged);
  }
  return true;
}

// What the output took of each file, its own input, against what the file
// holds read alone; a file it lacks a part of stays, listed with the lack.
void SourceJudgement::JudgeEachJoined(const QList<SourceReading>& readings) {
  for (int k = 0; k < readings.size(); ++k) {
    SourceReading took = readings[k];
    took.Took = input_.Reach.LeastTaken(k);
    const JoinVerdict verdict = JudgeJoinAgainstFiles(took, {readings[k]});
    if (verdict.Kind != ReadVerdict::Partly) continue;
    const QString& file = scope_.Sources[k];
    input_.Verdicts.Each.insert(file, ReadVerdict::Partly);
    ReportJoinLack(file, verdict);
  }
}

void SourceJudgement::ReportJoinLack(const QString& file, const JoinVerdict& verdict) {
  switch (verdict.Lack) {
    case JoinLack::Time:
    case JoinLack::SoundSeconds:
      ReportLack(file, Lang::TxtPartlyRead(verdict.Got, verdict.Held));
      break;
    case JoinLack::Pictures:
      ReportLack(file, Lang::TxtJoinedPictures(qint64(verdict.Got), qint64(verdict.Held)));
      break;
    case JoinLack::SoundPackets:
      ReportLack(file, Lang::TxtJoinedSoundPackets(qint64(verdict.Got), qint64(verdict.Held)));
      break;
    case JoinLack::Gap:
      ReportLack(file, Lang::TxtJoinGap(verdict.Got, verdict.Held));
      break;
    case JoinLack::None:
      break;
  }
}

void SourceJudgement::ReportLack(const QString& file, const QString& description) {
  FailedStep lack;
  lack.File = file;
  lack.Stage = input_.Stage;
  lack.Description = description;
  lack.Command = input_.LastCommand;
  lack.Console = input_.LastConsole;
  lack.Kept = true;
  run_.AddError(lack);
}

}  // namespace Conversion
