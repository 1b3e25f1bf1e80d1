#pragma once

#include <QString>

// A tag or a name that a message shows: a file's title tag may hold a
// megabyte, and a message box lays out all it is given before it opens.
namespace MessageFit {

// The most characters of one tag or name a message shows.
inline constexpr int MostShown = 300;

// The text as a message shows it: whole when it fits, else its start, cut
// between two characters, and an ellipsis.
QString Shortened(const QString& text);

}  // namespace MessageFit
