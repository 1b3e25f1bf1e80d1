#pragma once

#include <QString>
#include <QStringList>

// How a file name is handed to ffmpeg and ffprobe so that it names that file
// and nothing else. Their picture reader (image2) takes a name holding "%d",
// "%03d" or a "%*" glob for a numbered series, and their picture writer
// writes such a name as a series; both are told to take the name as it
// stands. Only the program's own numbered outputs are patterns.
namespace FileArguments {

// "-i" and the file for ffmpeg, after the options typed before that input
// (whose last "-f" chooses the reader). "-pattern_type none" goes first where
// the picture reader would take the name for a series: ffmpeg refuses that
// option for every other reader, so it is given only where that one reads.
QStringList Input(const QString& file, const QStringList& optionsBefore = {});
// Typed options that end with the "-i" of an input, followed by the file as
// Input() hands it over; options that end otherwise, followed by the file.
QStringList AfterInputOptions(const QStringList& options, const QString& file);
// The same for ffprobe, which accepts "-pattern_type none" for every reader.
QStringList ProbeInput(const QString& file);
// The file as ffmpeg's one output: "-update 1" first where the name holds a
// '%', so the picture writer writes that one file (every other writer leaves
// the option unused).
QStringList SingleOutput(const QString& file);
// The lines of the concat demuxer's list that name the file (which holds no
// line break): the demuxer opens each file as ffmpeg opens an input chosen
// by its name alone.
QString ConcatEntry(const QString& file);
// A numbered output in folder: the program's own pattern (a file name such as
// "%03d.jpg") after the folder, whose every '%' is doubled to stay a '%'.
QString NumberedOutput(const QString& folder, const QString& numberedName);

// The picture reader, chosen by the name alone (its extension and a pattern,
// a "%" glob or one of * ? {), would read it as a series or a glob.
bool PictureReaderTakes(const QString& file);
// ffmpeg 5.1 reads the name as one whole series pattern: exactly one "%d"
// ("%03d"...), every other '%' doubled.
bool IsSeriesPattern(const QString& file);

// ffmpeg's picture reader and writer hold a name in 1024 bytes and cut a
// longer one to its first 1023, which names another file: the reader would
// take the name (PictureReaderTakes), or the writer, chosen by the
// extension, would write it.
bool PictureReaderCuts(const QString& file);
bool PictureWriterCuts(const QString& file);

// ffmpeg takes the name for a file: it reads a name starting with '-' as an
// option, and a relative one that starts like "word:" as another protocol.
bool TakenAsFile(const QString& file);

}  // namespace FileArguments
