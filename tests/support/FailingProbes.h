#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The ways an ffprobe fails that no file makes the real one fail: each a
// script's body, with the reason a probe then gives in Spanish.
struct FailingProbe {
  const char* name;
  QByteArray body;
  QString reason;
};

inline QList<FailingProbe> FailingProbes() {
  const QString noReport = QString::fromUtf8("ffprobe respondió con algo que no se puede leer");
  return {
      {"exit 1 without a word", "exit 1\n",
       QString::fromUtf8("ffprobe terminó con el código 1 sin decir por qué")},
      {"garbage", "echo '<html>no report</html>'\n", noReport},
      {"a flood that is no report", "yes '{\"streams\": [' | head -c 5000000\n", noReport},
      {"a flood without end", "exec yes '{\"streams\": ['\n",
       QString::fromUtf8("La respuesta de ffprobe es demasiado larga para leerla (pasa de 16 "
                         "millones de caracteres)")},
  };
}
