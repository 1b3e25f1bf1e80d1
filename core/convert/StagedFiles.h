#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/ground/FileServices.h"

namespace Conversion {

// What the files an input's finishing options may act on were when the input
// was staged: its sources, and the older file whose name its output wants.
// Another program may rename a different file over one of them while the
// steps run; what then lies under the name was never converted, nor seen by
// the user, and must not go.
class StagedFiles {
 public:
  // Notes each file as it is now; a name nothing has is noted as free.
  void Note(const QStringList& files);
  // What lies under the name is what was noted there: the same device, inode,
  // size, last write and change time, or nothing then and now. A name never
  // noted is not known to hold anything noted.
  bool Unchanged(const QString& path) const;

 private:
  QHash<QString, std::optional<FileServices::FileIdentity>> noted_;
};

}  // namespace Conversion
