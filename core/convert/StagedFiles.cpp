/*
 * Records each staged file's identity under its name, then checks whether the name still holds
 * that same identity.
 */
#include "core/convert/StagedFiles.h"

namespace Conversion {

void StagedFiles::Note(const QStringList& files) {
  // Noting a name again replaces its earlier identity with the current one.
  for (const QString& file : files) noted_.insert(file, FileServices::IdentityOf(file));
}

bool StagedFiles::Unchanged(const QString& path) const {
  const auto noted = noted_.constFind(path);
  return noted != noted_.constEnd() && *noted == FileServices::IdentityOf(path);
}

}  // namespace Conversion
