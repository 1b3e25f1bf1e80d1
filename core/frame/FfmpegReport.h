#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/frame/FfmpegConsole.h"
#include "core/frame/ReportRecord.h"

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

// A report as read, line by line as it comes, however long the report: what
// it says (Report); what its lines that describe the inputs, the outputs and
// the mapping, the lines that may tell of damage and the statistics of the
// inputs' streams tell, parsed once (Record); and the last EndLength
// characters of its text without the statistics the verbose level adds at
// its end (each input and output file's packets, each byte stream's reads
// and writes), so that it ends in ffmpeg's messages, as at the info level.
struct Reading {
  FfmpegConsole::Report Report;
  FfmpegReport::Record Record;
  QString End;
  bool operator==(const Reading&) const = default;
};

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

// Reads a report file as ffmpeg writes it, a piece at a time, so that a long
// report is read while ffmpeg runs and what is left once it has ended is at
// most the last piece. The file is opened at the first piece ffmpeg has
// written, or at the end.
class Follower {
 public:
  // The most bytes a piece holds: read in a few milliseconds, even on a
  // loaded machine, so that the window answers between two pieces.
  static constexpr qint64 PieceBytes = qint64(1) << 16;

  // file: "" for a report that is not written.
  explicit Follower(const QString& file);
  ~Follower();
  Follower(Follower&&) noexcept;
  Follower& operator=(Follower&&) noexcept;

  // Reads the next piece of what ffmpeg has written: false when nothing new
  // has come since the last piece.
  bool ReadPiece();
  // What the report says once ffmpeg has ended, read to its end; nothing when
  // it cannot be read. The follower is spent.
  std::optional<Reading> Finish();

 private:
  bool Open();

  struct File;
  std::unique_ptr<File> file_;
};

// What the report file says; nothing when it cannot be read.
std::optional<Reading> Read(const QString& file);

}  // namespace FfmpegReport
