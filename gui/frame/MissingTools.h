#pragma once

// The window side of the tool checks: the words that tell a missing ffmpeg,
// ffplay or ffprobe.
namespace FfmpegTools {

// When the tool's file is missing, says so and answers true; the caller then
// runs nothing.
bool SaidFfmpegMissing();
bool SaidFfplayMissing();
bool SaidFfprobeMissing();

}  // namespace FfmpegTools
