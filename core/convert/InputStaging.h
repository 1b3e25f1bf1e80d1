#pragma once

#include <QString>
#include <QStringList>

#include "core/convert/InputRecord.h"

// Staging an input of a conversion run: where its output and its temporary
// tracks go, and what a failed or stopped one leaves.
namespace Conversion {

// All the files make one output: the run has one input, shown as
// "<todos los archivos>".
bool RunJoinsAllFiles();

// The record of the input at this place of the run, before anything of it
// is done. file: what its failures are filed under; files: what the run was
// given for it.
InputRecord FreshInput(int place, const QString& file, const QStringList& files);

// The temporary file of a track stage, named after the stage's row.
QString TempFile(const QString& stem, int row);
// The encoding stages' tracks go once the input is done.
void DeleteEncodedTracks();

// Where the input's output goes: its path and the name asked for, the
// folder made for numbered outputs, or the failure to make it. A test
// writes into the run's temporary folder.
void PlaceOutput(InputRecord& input, bool test);

// The file the output of the input at this place will be, as the names
// taken now leave it, or the first of its numbered outputs.
QString FirstOutputName(int place);

// Notes what the files that the finishing options may act on are now, once
// the output is placed: the list entries the output may be made from, and
// whatever has the name the output wants.
void NoteStagedFiles(InputRecord& input);

// A failed or stopped input leaves nothing that looks like a result: what its
// steps wrote goes, and only that.
void RemovePartialOutput(const InputRecord& input);

}  // namespace Conversion
