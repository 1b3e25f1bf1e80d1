#include "core/ground/MessageFit.h"

namespace MessageFit {

QString Shortened(const QString& text) {
  if (text.size() <= MostShown) return text;
  qsizetype kept = MostShown - 1;
  // A character outside the basic plane is two code units: keep both or neither.
  if (text.at(kept - 1).isHighSurrogate()) --kept;
  return text.left(kept) + QChar(0x2026);
}

}  // namespace MessageFit
