#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/ground/Dialogs.h"

// What the editors of the program's record files (format profiles, external
// codecs, editing profiles, filters) report of the steps on their files, and
// how they ask whether changes are saved first. The editors say what failed;
// the window that called them chooses the words.
namespace EditorFiles {

// A step on a file or folder that did not happen.
enum class Failed : uint8_t {
  FindFile,    // a named file is not there
  ReadFile,    // the file is there, but no record of its kind could be read from it
  MakeFolder,  // the folder the files live in could not be made
  WriteFile,   // the record could not be written
  ReadCodec,   // an external codec's definition could not be read into a profile
  FindCodec,   // a format profile holds no external codec of the type asked for
};

// The step that failed and the name its words give (a path, a base name or a
// folder, as the editor tells it; "" where the words name nothing).
struct Failure {
  Failed step = Failed::ReadFile;
  QString name{};
  bool operator==(const Failure&) const = default;
};

// How an open, save or close went: whether it was done, and each failure on
// the way, in the order met.
struct Outcome {
  bool done = false;
  QList<Failure> failures{};
  bool operator==(const Outcome&) const = default;
};

// Asks whether the changes to the file of this name (as the question shows
// it) are saved first; answers Yes, No or Cancel.
using AskSave = std::function<Dialogs::Button(const QString& name)>;

}  // namespace EditorFiles
