#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/convert/InputRecord.h"
#include "core/convert/RunPort.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/ReportRecord.h"

// The written output read back: what its own header states of its length
// and its streams, against what ffmpeg told it wrote into it. A muxer that
// copies the header it was given may state less than it wrote: FLACs joined
// by copying keep the first file's header, whose length and checksum are
// that file's, and players and decoders stop at that file's end, though
// ffmpeg wrote them all. One probe of the output's header; nothing decoded.
namespace Conversion {

// What ffmpeg told it wrote into the output.
struct WrittenOutput {
  std::optional<double> Seconds;
  QList<FfmpegReport::ReportedStream> Streams;
  double Tolerance = 0;  // the seconds a reading of it may fall short
};

// Why the header cannot stand for what was written: fewer streams of sound
// or pictures, or a length clearly shorter; None where it states all of it,
// or states no length at all (a raw stream, whose length no header holds).
HeaderLack LackOf(const FfmpegProbe::ProbedFile& header, const WrittenOutput& written);

// The output read back where it is to stand for its sources (SourcesOfOutput)
// and one of them was read whole: the reason it cannot, None where it can,
// where nothing tells what was written, or where another reason already
// keeps them (an output changed or written over). Only where the verdict is
// needed: nothing runs otherwise.
HeaderLack ReadBackOutput(RunPort& run, const InputRecord& input, const QStringList& sources);

}  // namespace Conversion
