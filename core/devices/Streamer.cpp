/*
 * Builds and runs the ffmpeg commands that stream an input to a UDP or RTP address. The input
 * arguments sit in State().StreamInputArgs; WriteListInput produces such arguments for the main
 * window's file list. PrepareStream checks the request and builds the step, either the fixed
 * automatic command or one from a compiled profile. RunStream runs that step with StreamRunning
 * set, and WatchStream starts ffplay on the address alongside. Every option name is read from
 * FfmpegTools' option table rather than written literally.
 */
#include "core/devices/Streamer.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>

#include "core/devices/Recorder.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Player.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/FileServices.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"

namespace Streamer {

namespace {

const FfmpegOptionNames& Opt() { return FfmpegTools::State().OptNames; }

// The compiled profile, or why it cannot be streamed with.
Refusal LoadStreamFormat(CompiledFormat& format) {
  using Conversion::FormatStatus;
  // LoadFormat overwrites status, so the starting value matters only as its type's default.
  FormatStatus status = FormatStatus::Compiled;
  format = Conversion::LoadFormat(State().StreamFormatProfilePath, status);
  // A profile whose external encoder could not even be compiled is refused
  // with the same message, not silently.
  if (status == FormatStatus::AudioEncoderFailed || status == FormatStatus::VideoEncoderFailed ||
      !format.AudioExtCodecName.isEmpty() || !format.VideoExtCodecName.isEmpty())
    return Refusal::ExternalCodec;
  // The external-codec test above runs first, so a profile failing in both ways is reported as
  // ExternalCodec.
  if (status == FormatStatus::FileMissing) return Refusal::ProfileMissing;
  if (status == FormatStatus::ReadError) return Refusal::ProfileUnreadable;
  return Refusal::None;
}

bool IsRtpAddress(const QString& address) {
  return address.trimmed().startsWith(QStringLiteral("rtp://"), Qt::CaseInsensitive);
}

// The profile's output options, with an MPEG-TS container carried in RTP
// packets when the address is an RTP one.
QString ProfileOutputOptions(const CompiledFormat& format, const QString& address) {
  // Only an RTP address whose profile chooses exactly the mpegts format is rewritten; every other
  // profile keeps its output options untouched.
  const QString mpegts = Opt().Format + " mpegts";
  if (!IsRtpAddress(address) || Conversion::GetFormatOption(format.OutputOptions) != mpegts)
    return format.OutputOptions;
  // Padding with blanks lets the search match the option as whole words even at either end. For
  // example "X mpegts" becomes " X mpegts ", and the replaced span of size+2 covers both padding
  // blanks, giving " X rtp_mpegts ".
  QString options = " " + format.OutputOptions + " ";
  options.replace(options.indexOf(" " + mpegts + " "), mpegts.size() + 2,
                  " " + Opt().Format + " " + StreamMuxer(address) + " ");
  return options;
}

}  // namespace

void Reset() {
  // Unlike the recorder's reset, this clears every field of the streamer's state.
  State().StreamInputArgs.clear();
  State().LocalIPAddress.clear();
  State().StreamFormatProfilePath.clear();
  State().StreamRunning = false;
}

QString LocalAddress() {
  // The first qualifying address in the order Qt lists them wins; IPv6 and loopback addresses are
  // skipped.
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
      return address.toString();
  }
  return QStringLiteral("127.0.0.1");
}

// Only the command is built here; the caller runs it and shows its output.
CommandLine::Command AddressListCommand() { return {"ip", {"address"}}; }

// ffmpeg's "-loop" belongs to the image demuxer and is refused by the concat
// list and by live inputs; "-stream_loop" repeats any input (-1: endlessly).
bool LoopOption(bool repeat, const QString& count, const QString& infiniteItem, QString& option) {
  // Cleared first, so a refused count or no repeat leaves the option empty.
  option.clear();
  if (!repeat) return true;
  // The infinite item is matched as exact text before any number test.
  if (count == infiniteItem) {
    option = "-stream_loop -1";
    return true;
  }
  // IsNumeric alone would let signs and decimals through. So "3" gives "-stream_loop 3", while
  // "-1", "2.5" and "1,5" are refused.
  if (!Recorder::IsNumeric(count) || count.contains('-') || count.contains(',') ||
      count.contains('.'))
    return false;
  option = "-stream_loop " + count;
  return true;
}

QString StreamMuxer(const QString& address) {
  return IsRtpAddress(address) ? QStringLiteral("rtp_mpegts") : QStringLiteral("mpegts");
}

Conversion::StepCommand AutomaticStreamCommand(const QString& loopOption, const QString& inputArgs,
                                               const QString& address) {
  // The loop option and -re come before inputArgs because ffmpeg applies input options to the -i
  // that follows them. The blanks at both ends keep the pieces apart when FfmpegOutputStep adds
  // the output.
  const QString options =
      " " + loopOption + " -re " + inputArgs + " " + Opt().Format + " " + StreamMuxer(address) +
      " " + Opt().VideoCodec + " libx264 " + Opt().AudioCodec + " libmp3lame " +
      Opt().AudioBitrate + " 24k " + Opt().SampleRate + " 22050 " + Opt().VideoMaxRate +
      " 750k -preset ultrafast -tune zerolatency -async 1 -bsf:v h264_mp4toannexb "
      "-bufsize 3000k ";
  return Recorder::FfmpegOutputStep(options, address);
}

Conversion::StepCommand ProfileStreamCommand(const QString& loopOption,
                                             const CompiledFormat& format, const QString& inputArgs,
                                             const QString& address) {
  // Their order is what keeps it valid: the loop and the profile's input options go before
  // inputArgs, and all output-side options go after it. Empty pieces only add extra blanks.
  const QStringList pieces{loopOption,
                           format.InputOptions,
                           inputArgs,
                           ProfileOutputOptions(format, address),
                           format.AudioOptions,
                           format.SubtitleCodecOption,
                           format.VideoOptions,
                           format.AspectOption,
                           format.SizeOption,
                           format.NoAudioOption,
                           format.NoSubtitlesOption,
                           format.NoVideoOption};
  QString options;
  for (const QString& piece : pieces) options += " " + piece;
  options += " ";
  return Recorder::FfmpegOutputStep(options, address);
}

ListInput WriteListInput() {
  // With no files nothing is written, and the caller gets a refusal with empty arguments.
  if (Session::FileCount() == 0) return {QString(), QString(), Refusal::NoFilesInList};
  const Conversion::ConcatListWrite written = Conversion::WriteConcatList();
  // A write failure leaves Refused at None and InputArgs empty. The caller must therefore check
  // List.Failure as well as Refused.
  if (written.Failure != Conversion::ConcatListFailure::None) return {.List = written};
  const QString& list = written.Path;
  // The concat demuxer refuses the list's absolute paths unless told they are
  // safe. Its own clock starts each file at its first picture shown, but the
  // start it reports counts the packets an MP4's edit list hides, and ffmpeg
  // would move the pictures that much later than the sound: "-seek_timestamp"
  // keeps the clock.
  return {Opt().Format + " concat -safe 0 -seek_timestamp 1 -i " + CommandLine::QuoteArgument(list),
          QFileInfo(list).path(), Refusal::None};
}

QStringList LocalAddresses() {
  // This has the side effect of storing the address, so both offered entries and LocalIPAddress
  // agree.
  State().LocalIPAddress = LocalAddress();
  return {"udp://" + State().LocalIPAddress + ":8080", "rtp://" + State().LocalIPAddress + ":8080"};
}

// The checks run in this order: ffmpeg, address, repeat count, then profile. step is assigned only
// on success. The input comes from State().StreamInputArgs, which the opener must have set.
Refusal PrepareStream(const StreamRequest& request, Conversion::StepCommand& step) {
  if (!FileServices::FileExists(FfmpegTools::State().FfmpegPath)) return Refusal::FfmpegNotFound;
  if (request.Address.isEmpty()) return Refusal::NoAddress;
  QString loop;
  if (!LoopOption(request.Repeat, request.RepeatCount, request.InfiniteItem, loop))
    return Refusal::InvalidRepeatCount;
  if (State().StreamFormatProfilePath.isEmpty()) {
    step = AutomaticStreamCommand(loop, State().StreamInputArgs, request.Address);
    return Refusal::None;
  }
  CompiledFormat format;
  if (const Refusal why = LoadStreamFormat(format); why != Refusal::None) return why;
  step = ProfileStreamCommand(loop, format, State().StreamInputArgs, request.Address);
  return Refusal::None;
}

Refusal WatchStream(const QString& address, QObject* owner, const Player::TellTrouble& tell) {
  // Only ffplay's presence is checked, and the player is started without waiting for it.
  if (!FfmpegTools::FfplayExists()) return Refusal::FfplayNotFound;
  Player::PlayBeside({FfmpegTools::State().FfplayPath, {"-i", address}}, owner, tell);
  return Refusal::None;
}

StreamEnd RunStream(const Conversion::StepCommand& step, const ToolRunner::OutputSink& show) {
  // StreamRunning stays set for the whole blocking run and is cleared once RunCaptured returns.
  State().StreamRunning = true;
  StreamEnd end;
  const ToolRunner::RunOutcome run =
      ToolRunner::RunCaptured({.pipeline = {step.Command},
                               .show = show,
                               .displayMode = ConsoleText::Display::ReplaceByVisibleChunk,
                               .maxKeep = 1024});
  end.RunnerBusy = run.result == ToolRunner::RunResult::Busy;
  end.Output = run.output;
  end.ExitCode = run.exitCode;
  // Only a run that never started gets a message; ExitCode is copied either way.
  if (run.result == ToolRunner::RunResult::NotStarted)
    end.NotStarted = Lang::TxtToolFailure(step.Command.program, run);
  State().StreamRunning = false;
  return end;
}

}  // namespace Streamer
