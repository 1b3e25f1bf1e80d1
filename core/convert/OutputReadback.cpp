#include "core/convert/OutputReadback.h"

#include <algorithm>

#include "core/convert/ConversionState.h"
#include "core/frame/FfmpegTools.h"

namespace Conversion {

namespace {

// How far the header's length may fall short of the time ffmpeg told: the
// status time counts the last block an encoder writes whole, and the header
// the samples it holds (a WavPack block runs up to a second).
constexpr double LeastSlack = 1;

struct StreamCounts {
  qsizetype Sound = 0;
  qsizetype Pictures = 0;  // moving pictures and stills alike
  qsizetype Total() const { return Sound + Pictures; }
};

StreamCounts Counted(const QList<FfmpegReport::ReportedStream>& streams) {
  StreamCounts counts;
  for (const FfmpegReport::ReportedStream& stream : streams) {
    if (stream.Kind == QLatin1String("Audio")) ++counts.Sound;
    if (stream.Kind == QLatin1String("Video")) ++counts.Pictures;
  }
  return counts;
}

StreamCounts Counted(const QList<FfmpegProbe::ProbedStream>& streams) {
  StreamCounts counts;
  for (const FfmpegProbe::ProbedStream& stream : streams) {
    if (stream.Type == QLatin1String("audio")) ++counts.Sound;
    if (stream.Type == QLatin1String("video")) ++counts.Pictures;
  }
  return counts;
}

// Something of the output's sources is to go on its word.
bool StandsForSources(const InputRecord& input, const QStringList& sources) {
  if (!input.Moved.isEmpty() || State().MultiOutput || input.OnlyLastPicture ||
      input.NameTakenMeanwhile || OutputChanged(input))
    return false;
  return std::any_of(sources.begin(), sources.end(), [&](const QString& source) {
    return input.Verdicts.Of(source) == ReadVerdict::Whole;
  });
}

}  // namespace

HeaderLack LackOf(const FfmpegProbe::ProbedFile& header, const WrittenOutput& written) {
  const StreamCounts stated = Counted(header.Streams);
  const StreamCounts wrote = Counted(written.Streams);
  if (stated.Sound < wrote.Sound || stated.Pictures < wrote.Pictures)
    return {HeaderLack::Kind::FewerStreams, double(stated.Total()), double(wrote.Total())};
  const std::optional<double> seconds = header.Seconds();
  if (seconds && written.Seconds &&
      *seconds + std::max(LeastSlack, written.Tolerance) < *written.Seconds)
    return {HeaderLack::Kind::Shorter, *seconds, *written.Seconds};
  return {};
}

HeaderLack ReadBackOutput(RunPort& run, const InputRecord& input, const QStringList& sources) {
  const WrittenOutput written{input.OutputSeconds, input.OutputStreams, input.OutputTolerance};
  if ((!written.Seconds && written.Streams.isEmpty()) || !StandsForSources(input, sources))
    return {};
  const std::optional<FfmpegProbe::ProbedFile> header = FfmpegProbe::ProbeRead(run.RunTool(
      FfmpegProbe::ProbeCommand(FfmpegTools::State().FfprobePath, input.Output), false));
  if (run.StopRequested()) return {};
  return header ? LackOf(*header, written) : HeaderLack{HeaderLack::Kind::Unread};
}

}  // namespace Conversion
