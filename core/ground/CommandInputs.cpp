/*
 * Scans the arguments once for each "-i" with a file after it and records them as Input entries,
 * which IsInputFile and PlaceOf then search.
 */
#include "core/ground/CommandInputs.h"

#include <algorithm>

namespace CommandInputs {

QList<Input> Of(const QStringList& arguments) {
  QList<Input> inputs;
  qsizetype optionsFrom = 0;
  for (qsizetype k = 0; k + 1 < arguments.size(); ++k) {
    if (arguments[k] != QLatin1String("-i")) continue;
    inputs.append(
        {int(inputs.size()), k, arguments[k + 1], arguments.mid(optionsFrom, k - optionsFrom)});
    // Moves k onto the file, so the loop's step skips it. The next input's options start after
    // this file: with "-y -i a -ss 5 -i b", b's options are "-ss 5".
    optionsFrom = ++k + 1;
  }
  return inputs;
}

bool IsInputFile(const QList<Input>& inputs, qsizetype index) {
  return std::any_of(inputs.begin(), inputs.end(),
                     [index](const Input& input) { return input.Option + 1 == index; });
}

int PlaceOf(const QList<Input>& inputs, const QString& file) {
  for (const Input& input : inputs)
    if (input.File == file) return input.Place;
  return -1;
}

}  // namespace CommandInputs
