#pragma once

#include "core/ground/ToolRunner.h"

class QPlainTextEdit;
class QWidget;

namespace ToolRunner {

// Shows a run's output in a box, a QLineEdit (appended text without its line
// ends, replacing text by its last line) or a QPlainTextEdit; autoScroll
// puts its caret at the end after every chunk. Empty for a null box; a box
// destroyed meanwhile is left alone.
OutputSink BoxSink(QWidget* box, bool autoScroll);

// Shows a tool's kept output with its end in view: a tool tells why it
// failed last, below what it printed on starting (ffmpeg's build flags).
void ShowKeptOutput(QPlainTextEdit* box, const QString& output);

// Ends what the box shows with a line of the program's own, in brackets, on a
// line of its own: how the tool whose output it shows ended.
void ShowNote(QPlainTextEdit* box, const QString& note);

}  // namespace ToolRunner
