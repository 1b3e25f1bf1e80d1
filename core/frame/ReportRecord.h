#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// What ffmpeg's report of a run says of its inputs and outputs, parsed once
// from the lines a reading of the report keeps (FfmpegReport::Reading): each
// input's description, the streams the outputs took of it, the statistics
// of its streams, the damage met in it; each output's muxer; and what holds
// for the whole command.
namespace FfmpegReport {

// A stream of an input or output as ffmpeg describes it:
// "  Stream #0:1(eng): Audio: aac (LC), 44100 Hz, mono, fltp".
struct ReportedStream {
  int Index = -1;
  // "Video", "Audio", "Subtitle", "Data", "Attachment"; "" for a kind
  // ffmpeg does not name ("Unknown").
  QString Kind;
  // The codec's name ("none" where ffmpeg could not tell it); "" for an
  // attachment.
  QString Codec;
  bool Still = false;  // a picture that stands for the file (a cover)
  // Pictures per second, a rounded NTSC rate taken as the exact one
  // (24000/1001); 0 where the line gives none.
  double PictureRate = 0;
  int SampleRate = 0;  // of sound; 0 where the line gives none
  bool operator==(const ReportedStream&) const = default;
};

// What the verbose level's statistics count of one stream of an input: the
// packets its demuxer read and, where the stream was decoded, the frames and
// samples decoded from them.
struct StreamTally {
  int Stream = -1;
  QString Kind;        // "video", "audio", "subtitle", "data", ...
  bool Still = false;  // a picture that stands for the file (a cover)
  int SampleRate = 0;  // of sound, as the input's description gives it
  qint64 Packets = 0;
  std::optional<qint64> Frames;
  std::optional<qint64> Samples;
  bool operator==(const StreamTally&) const = default;
};

// What was read of an input whose container times its streams by counting
// their packets at a fixed rate (AVI): such a stream holds no timestamps,
// so that where its demuxer skips a damaged packet without a word, the
// packets after it move up and the stream ends that much sooner, within
// the few pictures the status time may lag. The verbose level's statistics
// count what was read more closely: the pictures by the packets read at
// their rate, the sound by the samples decoded. Seconds: the longest
// stream's; Slack: how far short of the input's length a whole one may
// fall.
struct CountedLength {
  double Seconds = 0;
  double Slack = 0;
  bool operator==(const CountedLength&) const = default;
};

// The inputs, by their place among the command's "-i" options (from 0), in
// whose reading ffmpeg met damage: an error or worse from the input's demuxer
// or one of its decoders, or ffmpeg's own error naming the input, or a
// warning of either that a packet or frame is corrupt, cut or lost, in
// whatever words (the AVI demuxer's "Packet corrupt (stream = 1, dts = 136)",
// ffmpeg's "corrupt decoded frame"), but a short last packet of raw sound.
// A demuxer that meets damage may skip to where it finds its way again
// (Matroska's next cluster, Ogg's next page) and still get to the input's
// last moment, so its last time shows nothing whole.
// A stream of sound or moving pictures whose codec ffmpeg could not tell
// (a damaged header, a codec it lacks) is read by none of them: no output
// can hold it, and the input counts as damaged too. A short last packet of
// raw sound lacks nothing where its container gives no size (a headerless
// stream, a WAV whose header gives none); in a WAV whose header gives one,
// or in an AVI or any other container that sizes its chunks, it was cut.
// Where several inputs are read by a demuxer or decoder of one name, which
// ffmpeg's tags name alike, a decoder's error is laid on the input ffmpeg's
// own next line names ("Error while decoding stream #1:0", or "b.ts: corrupt
// decoded frame in stream 0" where the decoder hid what it could not read),
// and so is every
// later line of that decoder; one it names none for is laid on every input
// of that name. A demuxer's damage that nothing lays on one input is
// Unplaced: each group of inputs it may be of.
struct InputsDamage {
  QList<int> Named;
  QList<QList<int>> Unplaced;
  // Named, or among a group that damage may be of.
  bool Met(int input) const;
  bool operator==(const InputsDamage&) const = default;
};

// One input of the command, as the report describes and counts it.
struct ReportedInput {
  // Its place among the command's "-i" options (from 0).
  int Place = -1;
  // Its name as ffmpeg names it in its messages: the value of its "-i" ("-"
  // is "pipe:").
  QString Name;
  // The demuxer that read it ("concat", "lavfi", "matroska,webm", ...).
  QString Demuxer;
  QList<ReportedStream> Streams;
  // How long its container says it is, counted from its first moment:
  // nothing where it gives no length ("Duration: N/A"), or where the
  // description can be read more than one way (Record::ReadsOneWay). Where
  // the length reaches past the first moment, it counted from 0 (a
  // recording whose clock started at 10 h), and the start is taken off.
  std::optional<double> Length;
  // The container states that length: ffmpeg neither estimated it from the
  // bit rate nor measured it between the first and last timestamps it found
  // (a program stream or transport stream, which a jump of its clock makes
  // far longer than it is), nor made it of what is left of an AVI whose
  // index is gone.
  bool LengthStated = false;
  // It holds sound or moving pictures: not a picture, subtitles or tags alone.
  bool HoldsTime = false;
  // An AVI whose stream of moving pictures has no bit rate: its demuxer
  // reckons one only from an index that covers the file, so that the index
  // may be gone (a file cut short, whose index stood at its end), and then
  // nothing in the report tells how much was lost. A low bit rate beside the
  // file's own overhead leaves it out as well: only the file's header tells
  // the two apart.
  bool IndexInDoubt = false;
  // Its streams (by index) that the outputs took, as the "Stream mapping:"
  // names them, straight or through a filter graph.
  QList<int> Taken;
  // The outputs took every stream that may run for a time, and each holds
  // sound or moving pictures, whose status time tells how far it got: its
  // length is then the length of what they took. A cover or an attachment
  // runs for no time; subtitles and data do, and the status time does not
  // tell how far they got.
  bool TakesAllThatRuns = false;
  // The verbose level's statistics of its streams; none where the report
  // holds none.
  QList<StreamTally> Tallies;
  // How many seconds of sound ffmpeg decoded from it where it holds sound
  // alone (no moving pictures), as the statistics count the samples of each
  // of its sound streams: the least of the streams it decoded. Nothing with
  // moving pictures, or where it decoded no sound (a stream copied). A
  // reader that skips what it cannot read and finds its way again by the
  // timestamps it reads on (FLAC's frame numbers) may say nothing, and its
  // last time still reaches the end: only the samples tell.
  std::optional<double> DecodedSoundSeconds;
  // Of an AVI, what its statistics count (CountedLength); nothing for
  // another container, or when a stream the outputs took is not counted so
  // (sound copied, subtitles).
  std::optional<CountedLength> Counted;
  // ffmpeg could not go on reading it halfway through: it names the input
  // and its reason, ends the output there and still ends with code 0. What
  // else it says of an input by its name (a flawed frame, a start it could
  // not seek to and reaches by decoding) is no such failure.
  bool ReadFailed = false;
  bool operator==(const ReportedInput&) const = default;
};

// One output of the command.
struct ReportedOutput {
  int Place = -1;
  QString Name;
  QString Muxer;  // "matroska", "image2", ...
  // It holds sound or moving pictures, whose status time tells how far it
  // got: not tags alone, subtitles alone, a cover, nor a single picture.
  bool HoldsTime = false;
  // The streams ffmpeg describes writing into it.
  QList<ReportedStream> Streams;
  bool operator==(const ReportedOutput&) const = default;
};

struct Record {
  // The inputs and outputs the report describes, in its order: each input
  // once, as first described.
  QList<ReportedInput> Inputs;
  QList<ReportedOutput> Outputs;
  // ffmpeg writes a tag's name, and an input's or output's name, as they
  // are: one that holds a line break puts lines of its own among ffmpeg's
  // description of its inputs and outputs, and may pose as a length, a
  // stream, a header or the mapping, or end the description early. ffmpeg's
  // own lines still follow, so that such a description holds a header or
  // the mapping twice, a second length in an input, a length outside one, a
  // stream of another file, or a length or stream after a line that is none
  // of the description's. False then: the description can be read more than
  // one way.
  bool ReadsOneWay = true;
  // The longest time between two pictures of the moving pictures that the
  // command read or wrote (a cover picture is none); nothing when it read
  // and wrote none.
  std::optional<double> LongestFrameInterval;
  // The longest, in seconds, that one packet of the sound the command read
  // or wrote may last; nothing when it read and wrote none.
  std::optional<double> LongestSoundPacket;
  InputsDamage Damage;

  // The input at this place; nothing when the report describes none.
  const ReportedInput* Input(int place) const;
  // The same of an output.
  const ReportedOutput* Output(int place) const;
  // An output holds sound or moving pictures.
  bool OutputHoldsTime() const;
  // ffmpeg could not go on reading one of the inputs halfway through.
  bool InputReadFailed() const;
  // The inputs, by place, that the outputs took streams of; none where the
  // report holds no mapping.
  QList<int> TakenInputs() const;
  bool operator==(const Record&) const = default;
};

// The record of what a reading kept: text, its lines as the console shows
// them; tagged, the same lines with each message's level tag kept.
Record RecordOf(const QString& text, const QString& tagged);

// The level names ffmpeg gives an error or worse.
bool IsErrorLevel(QStringView level);
// The words in which ffmpeg's parts say that a packet or frame, or the data
// that holds them, is corrupt, damaged, cut or lost.
bool TellsOfLoss(QStringView message);
// The WAV demuxer's warning for a header that gives no size (all bits set).
inline constexpr QLatin1String WavSizeIgnored("Ignoring maximum wav data size");

}  // namespace FfmpegReport
