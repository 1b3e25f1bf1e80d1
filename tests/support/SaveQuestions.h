#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

#include "core/ground/EditorFiles.h"

// The question an editor asks before it closes a changed file, answered from
// the test's list in order: each name it was asked with is recorded. A
// question beyond the list fails the test and is cancelled; an answer left
// over when the object goes fails it too.
class SaveQuestions {
 public:
  explicit SaveQuestions(QList<Dialogs::Button> answers = {}) : answers_(std::move(answers)) {}
  ~SaveQuestions() { EXPECT_TRUE(answers_.isEmpty()) << "a save question was not asked"; }
  SaveQuestions(const SaveQuestions&) = delete;
  SaveQuestions& operator=(const SaveQuestions&) = delete;

  EditorFiles::AskSave Ask() {
    return [this](const QString& name) {
      asked_ << name;
      if (answers_.isEmpty()) {
        ADD_FAILURE() << "an unexpected save question about \"" << name.toStdString() << '"';
        return Dialogs::Button::Cancel;
      }
      return answers_.takeFirst();
    };
  }
  // The names the questions were asked with, in order.
  QStringList Asked() const { return asked_; }

 private:
  QList<Dialogs::Button> answers_;
  QStringList asked_;
};

// Readable failure messages for what an editor reports of its file steps.
namespace EditorFiles {
inline void PrintTo(const Outcome& outcome, std::ostream* out) {
  static const char* const steps[] = {"FindFile",  "ReadFile",  "MakeFolder",
                                      "WriteFile", "ReadCodec", "FindCodec"};
  *out << (outcome.done ? "{done" : "{not done");
  for (const Failure& failure : outcome.failures)
    *out << ", " << steps[int(failure.step)] << " \"" << failure.name.toStdString() << '"';
  *out << '}';
}
}  // namespace EditorFiles
