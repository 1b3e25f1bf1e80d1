#pragma once

#include <QString>

// The window side of the working folders: the words for one not made.
namespace Session {

// Makes a new working folder as CreateTempFolder does and gives its path; ""
// when it cannot be made, after naming the folder that could not.
QString CreateTempFolderOrSay();

}  // namespace Session
