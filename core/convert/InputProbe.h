#pragma once

#include <QString>

struct MediaInfo;

// What "Analizar" tells about an input file.
namespace InputProbe {

// The probe's fields, one labelled line each in a fixed order, every line
// ending in "\n"; the labels stay in English, each value follows its label
// on that one line (a line break in a tag shows as a blank), and an unknown
// value stays empty; a value longer than a message shows is cut.
QString Report(const MediaInfo& info);

}  // namespace InputProbe
