#pragma once

// The program's windows that are plain widgets (the progress, player, CD and
// streamer windows, the text viewer, the wait window) are windows to
// assistive tools as well: Qt would present them as a nameless part of
// another window, which a screen reader calls a filler.
namespace AccessibleWindows {

// Tells Qt's accessibility how to present them; once, when the program starts.
void Install();

}  // namespace AccessibleWindows
