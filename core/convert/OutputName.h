#pragma once

#include <QString>

// The name an input's one output file is written under, and the name it
// takes once written. Until the output is finished, ffmpeg writes it under a
// name of the run's own, made where nothing was in the output's folder: told
// to overwrite that file, ffmpeg writes into the run's file alone, and a
// program killed on the way leaves that name, never a cut file under the one
// asked for. The finished output then takes its name without replacing
// anything that came there meanwhile.
namespace Conversion {

// Makes the run's own file, empty, beside desired: desired's name with the
// mark "quillmoor-<process>-<n>" before its extension, or where that name
// cannot be (too long for the folder, or for ffmpeg's picture writer), the
// mark alone; n counts past the names something else has. "" when none
// could be made.
QString MakeOwnOutputFile(const QString& desired);

// What became of the output's name.
struct OutputNaming {
  QString Name;  // where the output lies now
  // Another file took the planned name while the steps ran: the output has
  // the first name free then, desired's own or a numbered one.
  bool PlannedTaken = false;
  bool Named = false;  // false: no name could be given, the output kept its own
};
// The file under the run's own name takes the planned name, or, where
// another file took that one, the first free name of desired ("a (2).mkv",
// "a (3).mkv"...); never replacing anything.
OutputNaming GiveOutputItsName(const QString& own, const QString& planned, const QString& desired);

}  // namespace Conversion
