#pragma once

#include <QSize>

class QWidget;

// Every window of the program stays within the free area of the screen it
// opens on, whatever the font: a window that would be larger gets its content
// in a scroll area and takes the size of that area, so that every control can
// still be reached.
namespace ScreenFit {

// Fits the program's windows (those named "Form..." as the program names
// them) each time one is shown or changes its size.
void Install();

// Fits the window to its screen now: the scroll area is put in the first time
// the window is too large and stays; the content keeps the size its controls
// need, the window takes at most the screen's free area.
void Fit(QWidget* window);

// The largest size the window itself may take on its screen: the free area
// less what the window manager adds around it.
QSize Room(const QWidget* window);

// Places the window, with what the window manager adds around it, in the
// middle of its screen's free area: a window manager leaves a window that
// the program once moved (to keep it inside the screen) where it is, so a
// window meant to open centred says so itself.
void Centre(QWidget* window);

// Places the window, before it shows, in the middle of the window it opens
// over, as far as its screen's free area lets it: where a window opens that
// the window manager has not placed yet (its corner, or wherever keeping it
// inside the screen pushed it) is no place the user looks.
void PlaceOver(QWidget* window, const QWidget* under);

}  // namespace ScreenFit
