#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"

class QObject;

// Plays files in ffplay while the player window shows its output: one file
// alone, or the audio of one and the video of another together.
namespace Player {

// What the player runs for a list and the caller's ffplay options.
struct PlayCommand {
  CommandLine::Pipeline pipeline;
  QString workDir;
  bool pipeMode = false;
};

// files, empty ones left out: none (ffplay gets only params), one path, or an
// audio and a video path (played together through ffmpeg, params unused).
// Paths stay whole: any character a file name may hold is safe.
PlayCommand BuildPlayCommand(const QStringList& files, const QString& params);

// Why PlayFile played nothing.
enum class PlayRefusal {
  None,
  // Another tool holds the runner: the press that played has asked for it
  // and told the user already.
  RunnerBusy,
  FfplayNotFound,
  // ffmpeg feeds ffplay an audio and a video file together.
  FfmpegNotFound,
  // No player window is installed.
  NoWindow,
};

// Plays the list in ffplay while the player window shows ffplay's output;
// every other window is hidden until the user closes the player window, and
// None comes back then. Nothing plays without a player window installed, nor
// while another tool runs, nor without the tools the play needs.
PlayRefusal PlayFile(const QStringList& files, const QString& params);

// How a run of ffmpeg feeding the player through a pipe failed, told as
// Lang::TxtToolEnded tells it (a program that could not start as
// Lang::TxtToolFailure does); "" when neither failed of its own accord. The
// player ends well even when it got nothing to play, so ffmpeg's own end
// counts, but not when it failed only because the player was closed first.
QString PipeFailure(const CommandLine::Pipeline& pipeline, const ToolRunner::RunOutcome& run);

// How a play in the player window went wrong: in pipe mode as PipeFailure
// tells it; else the player that could not start or failed, as
// Lang::TxtToolFailure tells it, or that ended well with its input named on
// its last line (it could not open it), as Lang::TxtCouldNotPlay tells it
// with that line alone;
// "" when it played.
QString PlayFailure(const PlayCommand& command, const ToolRunner::RunOutcome& run);

// What to tell the user of a player beside the windows: that it did not
// start, or how it failed once it ran.
struct CompanionTrouble {
  QString program;
  bool started = false;
  // Once started: how it failed, as Lang::TxtToolEnded or Lang::TxtCouldNotPlay tell it.
  QString failure;
  bool operator==(const CompanionTrouble&) const = default;
};
using TellTrouble = std::function<void(const CompanionTrouble&)>;

// Starts a player beside the windows, a companion of owner
// (ToolRunner::StartCompanion), that nobody waits for. tell hears at once
// that it could not start (but not while the program closes: it starts
// nothing then), and later that it failed (a code other than 0, a signal, or
// its input named on its last line as it ended: ffplay could not open it),
// with what it said. False when it did not start.
bool PlayBeside(const CommandLine::Command& command, QObject* owner, const TellTrouble& tell);

// Runs the command while the player window shows its output, and returns when
// the window has closed. Installed by the window side at start-up.
using PlayerWindow = void (*)(const PlayCommand& command);
void InstallPlayerWindow(PlayerWindow play);

// How the play in progress runs, and the window it runs in.
struct PlayerState {
  // Set while the play runs as ffmpeg piping into ffplay. The player's
  // "Detener" then only tells the user how to stop ffplay.
  bool PipeMode = false;
  // The player window, once installed.
  PlayerWindow Window = nullptr;
};

// This module's part of the running program's AppState.
PlayerState& State();

}  // namespace Player
