#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/frame/FfmpegConsole.h"

// ffmpeg's own report file: the log of a run at the level asked for, whatever
// level or line prefix the command's options ask of the console. Read after
// the run, it tells what the console may have kept quiet.
namespace FfmpegReport {

// The levels a report is written at: info holds what the console shows by
// default; verbose adds, after ffmpeg's summary, how many packets each output
// file got.
constexpr int InfoLevel = 32;
constexpr int VerboseLevel = 40;

// The report's text as the console runner hands out ffmpeg's output: lines
// ending in LF (a status line ended by a lone CR is a line of its own),
// each without the "[level] " tag that "-loglevel level+..." puts before the message.
QString ConsoleText(const QString& report);
// The same with the level tags kept.
QString TaggedText(const QString& report);
// A console line without its level tag.
QString WithoutLevelTag(const QString& line);
// Console text, each of its lines without its level tag.
QString WithoutLevelTags(const QString& console);

// ffmpeg's console output as the console runner hands it out (lines ending
// in LF) without the notice of the report that ffmpeg puts before anything
// else when its log level lets it: what the console shows without a report.
QString WithoutNotice(const QString& console);

// How many characters of the report's end a Reading keeps.
constexpr qsizetype EndLength = 256;

// A report as read, line by line as it comes, keeping only what the
// functions below need, however long the report: what it says (Report), its
// lines that describe the inputs, the outputs and the mapping, the lines
// that may tell of damage (each source's first of each kind, each of
// ffmpeg's own once) and the statistics of the inputs' streams, as console
// text (Text) and with each message's level tag kept (Tagged); and the last
// EndLength characters of its text without the statistics the verbose level
// adds at its end (each input and output file's packets, each byte stream's
// reads and writes), so that it ends in ffmpeg's messages, as at the info
// level.
struct Reading {
  FfmpegConsole::Report Report;
  QString Text;
  QString Tagged;
  QString End;
  bool operator==(const Reading&) const = default;
};

// ffmpeg could not go on reading one of the command's inputs (the value of an
// "-i" option) halfway through: it names the input and its reason, ends the
// output there and still ends with code 0. What else it says of an input by
// its name (a flawed frame, a start it could not seek to and reaches by
// decoding) is no such failure. text: a Reading's Text.
bool InputReadFailed(const QString& text, const QStringList& arguments);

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
// stream, a WAV whose header gives none); a WAV whose header gives one was cut.
// taggedText: a Reading's Tagged.
QList<int> DamagedInputs(const QString& taggedText);
// The same damage told apart where several inputs are read by a demuxer or
// decoder of one name, which ffmpeg's tags name alike. A decoder's error is
// laid on the input ffmpeg's own next line names ("Error while decoding
// stream #1:0"), and so is every later line of that decoder; one it names
// none for is laid on every input of that name. A demuxer's damage that
// nothing lays on one input is Unplaced: each group of inputs it may be of.
struct InputsDamage {
  QList<int> Named;
  QList<QList<int>> Unplaced;
};
InputsDamage DamageByInput(const QString& taggedText);

// ffmpeg writes a tag's name, and an input's or output's name, as they are:
// one that holds a line break puts lines of its own among ffmpeg's
// description of its inputs and outputs, and may pose as a length, a stream,
// a header or the mapping, or end the description early. ffmpeg's own lines
// still follow, so that such a description holds a header or the mapping
// twice, a second length in an input, a length outside one, a stream of
// another file, or a length or stream after a line that is none of the
// description's. False then: the description can be read more than one way.
bool ReadsOneWay(const QString& text);

// How many seconds of sound ffmpeg decoded from an input that holds sound
// alone (no moving pictures), as the verbose level's statistics count the
// samples of each of its sound streams: the least of the streams it decoded.
// Nothing for an input with moving pictures, or of which it decoded no sound
// (a stream copied). A reader that skips what it cannot read and finds its
// way again by the timestamps it reads on (FLAC's frame numbers) may say
// nothing, and its last time still reaches the end: only the samples tell.
// text: a Reading's Text.
std::optional<double> DecodedSoundSeconds(const QString& text, int input);

// How long the command's input at this place among its "-i" options (from 0)
// is, as its container says, counted from its first moment: nothing when
// the report names no such input or gives it no length ("Duration: N/A"),
// or when its description can be read more than one way (ReadsOneWay).
// Where the length reaches past the first moment, it counted from 0 (a
// recording whose clock started at 10 h), and the start is taken off.
// text: a Reading's Text.
std::optional<double> InputLength(const QString& text, int input);


// The input's container states its length: ffmpeg neither estimated it from
// the bit rate nor measured it between the first and last timestamps it
// found (a program stream or transport stream, which a jump of its clock
// makes far longer than it is), nor made it of what is left of an AVI whose
// index is gone.
bool InputLengthStated(const QString& text, int input);

// An AVI input whose stream of moving pictures has no bit rate: its demuxer
// reckons one only from an index that covers the file, so that the index may
// be gone (a file cut short, whose index stood at its end), and then nothing
// in the report tells how much was lost. A low bit rate beside the file's own
// overhead leaves it out as well: only the file's header tells the two apart.
bool IndexInDoubt(const QString& text, int input);

// What was read of an input whose container times its streams by counting
// their packets at a fixed rate (AVI): such a stream holds no timestamps,
// so that where its demuxer skips a damaged packet without a word, the
// packets after it move up and the stream ends that much sooner, within
// the few pictures the status time may lag. The verbose level's statistics
// count what was read more closely: the pictures by the packets read at
// their rate, the sound by the samples decoded. Seconds: the longest
// stream's; Slack: how far short of the input's length a whole one may
// fall. Nothing for another container, or when a stream the outputs took is
// not counted so (sound copied, subtitles).
struct CountedLength {
  double Seconds = 0;
  double Slack = 0;
};
std::optional<CountedLength> Counted(const QString& text, int input);

// The input's streams (by their index) that the command's outputs took, as
// its "Stream mapping:" names them, straight or through a filter graph.
QList<int> TakenStreams(const QString& text, int input);

// The outputs took every stream of the input that may run for a time, and
// each holds sound or moving pictures, whose status time tells how far it
// got: its length is then the length of what they took. A cover or an
// attachment runs for no time; subtitles and data do, and the status time
// does not tell how far they got.
bool TakesAllThatRuns(const QString& text, int input);

// The command's input at this place among its "-i" options (from 0) holds
// sound or moving pictures: not a picture, subtitles or tags alone; nothing
// when the report names no such input.
std::optional<bool> InputHoldsTime(const QString& text, int input);

// The longest time between two pictures of the moving pictures that the
// command read or wrote (a cover picture is none); nothing when it read and
// wrote none.
std::optional<double> LongestFrameInterval(const QString& text);
// The lowest sample rate of the sound that the command read or wrote;
// nothing when it read and wrote none.
std::optional<int> LowestSampleRate(const QString& text);

// An output of the command holds sound or moving pictures, whose status
// time tells how far it got: not tags alone, subtitles alone, a cover, nor a
// single picture.
bool OutputHoldsTime(const QString& text);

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
// The tallies of the streams of the command's input at this place among its
// "-i" options (from 0); none when the report holds no statistics of it.
// text: a Reading's Text.
QList<StreamTally> StreamTallies(const QString& text, int input);
// The name of the demuxer that read that input ("concat", "lavfi", ...); ""
// when the report names no such input.
QString InputFormat(const QString& text, int input);
// The name of the muxer that wrote the command's output at this place (from
// 0): "matroska", "image2", ...; "" when the report names no such output.
QString OutputFormat(const QString& text, int output);

// Reads a report as its bytes come, in pieces of any size. The bytes are
// cut into lines before each line is decoded whole, so that the reading is
// the same wherever the pieces fall: Qt 6.4's stateful QStringDecoder drops
// the byte after a UTF-8 sequence cut at a piece's end, even a line break.
class Reader {
 public:
  Reader();
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  void Add(QByteArrayView bytes);
  // The reading of all the bytes added; the reader is spent.
  Reading Finish();

 private:
  // A line's head is decoded from its first bytes, enough for
  // FfmpegConsole::Report::LineHeadLength characters and what is dropped.
  static constexpr qsizetype LineBytesKept = 4 * FfmpegConsole::Report::LineHeadLength;

  void EndLine();

  struct Lines;
  std::unique_ptr<Lines> lines_;
  QByteArray line_;  // the bytes of the line not yet ended
};

// What the report file says; nothing when it cannot be read.
std::optional<Reading> Read(const QString& file);

}  // namespace FfmpegReport
