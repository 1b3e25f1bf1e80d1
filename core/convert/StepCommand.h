#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/convert/CommandTable.h"
#include "core/ground/CommandLine.h"

// The command of one step of a run, made from a row of the command table.
namespace Conversion {

// One step of a run: what runs, and the command line as the user sees it,
// which run in a terminal gives the same arguments.
struct StepCommand {
  CommandLine::Command Command;
  QString Shown;
  bool operator==(const StepCommand&) const = default;
};
// The command of one row of the table run on these files. An ffmpeg row:
// its program, then for every input the text before an input followed by the
// input, then the text before the output followed by the output. An encoder
// row: its template split into arguments, with <infile> and <outfile> replaced
// inside the arguments they stand in. Every file name is one whole argument,
// read and written as the file it names; numberedOutput: the output is the
// program's own numbered pattern.
StepCommand RowStep(const CommandTable& table, int row, const QStringList& inputs,
                    const QString& output, bool numberedOutput = false);

// Which of the files, given to a step in this order, stand at these input
// positions (counted from 0 over the step's "-i" options): their places in
// files, in order. A file that no "-i" option introduces is never among them.
QList<int> FilesAtInputs(const QStringList& arguments, const QStringList& files,
                         const QList<int>& inputPositions);

// The demuxer (its names as ffprobe gives them, "mpegts") cannot seek to a
// keyframe: program and transport streams, whose seek lands wherever a
// timestamp near the start asked stands, past the keyframe before it and
// inside a frame of sound, so that the pictures up to the next keyframe
// cannot be decoded; and a raw H.264 or HEVC stream or a pipe of pictures,
// which hold no timestamps to seek by, so that a seek into one finds
// nothing at all.
bool SeeksBlindly(const QString& formatName);
// The step seeks its single input before reading it ("-ss" before "-i").
bool SeeksInput(const QStringList& arguments);
// The step's single input is a concat demuxer's list ("-f concat" before
// "-i"). Its seek lands in whichever file holds the start, where that file's
// own demuxer puts it, and the decoder then starts wherever that is: late in
// a transport stream, on a picture that is no keyframe in an Ogg Theora, and
// without the pictures that B-frames refer to in an H.264 or HEVC file.
bool ReadsConcatList(const QStringList& arguments);
// The step with its input's seek given to its output instead: ffmpeg reads
// the input from its start and drops what comes before the start asked,
// every picture from it decoded whole.
StepCommand SeekAfterInput(const StepCommand& step);

}  // namespace Conversion
