#pragma once

// The shell loop a benchmark sets the program against: the table's commands
// for each input, one after another from a shell script.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cstdio>

#include "Measure.h"
#include "core/convert/StepCommand.h"

inline QString ShellQuoted(const QString& word) {
  return "'" + QString(word).replace("'", "'\\''") + "'";
}

// Writes the loop over the files, each converted by the table's output row
// into outputFolder; false when the script cannot be written.
inline bool WriteShellLoop(const CommandTable& table, const QStringList& files,
                           const QString& outputFolder, const QString& scriptPath) {
  QDir().mkpath(outputFolder);
  QString script = "#!/bin/sh\nfor f in";
  for (const QString& file : files) script += " " + ShellQuoted(file);
  const Conversion::StepCommand step = Conversion::RowStep(table, 7, {"INPUT"}, "OUTPUT");
  QString line = ShellQuoted(step.Command.program);
  for (const QString& argument : step.Command.arguments) {
    if (argument == "INPUT")
      line += " \"$f\"";
    else if (argument == "OUTPUT")
      line += " " + ShellQuoted(outputFolder) + "/\"$(basename \"$f\")\"";
    else
      line += " " + ShellQuoted(argument);
  }
  script += "; do\n  " + line + " </dev/null >/dev/null 2>&1 || exit 1\ndone\n";
  QFile file(scriptPath);
  if (!file.open(QIODevice::WriteOnly)) return false;
  return file.write(script.toUtf8()) > 0 && file.flush();
}

// What the loop costs; a loop that fails says so.
inline Usage RunShellLoop(const QString& scriptPath) {
  return Measure([&] {
    if (QProcess::execute("/bin/sh", {scriptPath}) != 0)
      std::fprintf(stderr, "the shell loop %s failed\n", qPrintable(scriptPath));
  });
}
