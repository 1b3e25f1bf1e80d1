#include "gui/app/LifecycleFailures.h"

#include <QFileInfo>

#include "core/lang/Lang.h"

namespace Lifecycle {

void ShowConfigFailure(const ConfigResult& result) {
  switch (result.Failure) {
    case ConfigFailure::None:
      return;
    case ConfigFailure::NotRead:
      return Lang::MsgCannotReadFile(result.File);
    case ConfigFailure::FolderNotMade:
      return Lang::MsgCannotCreateDir(result.File);
    case ConfigFailure::NotWritten:
      return Lang::MsgCannotWriteFile(result.File);
  }
}

// The manifest is said not to be found, as the program has always said it.
void ShowManifestFailure(bool written) {
  if (!written) Lang::MsgFileNotFound(QFileInfo(ManifestPath()).fileName());
}

void ShowMissingTools(const MissingTools& missing) {
  if (missing.Ffmpeg) Lang::MsgFfmpegNotFound();
  if (missing.Ffplay) Lang::MsgFfplayNotFound();
  if (missing.Ffprobe) Lang::MsgFfprobeNotFound();
}

}  // namespace Lifecycle
