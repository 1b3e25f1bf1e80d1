/*
 * Tells the user, through Lang's message and with ffprobe's reason, when a probed file was
 * unreadable.
 */
#include "gui/frame/UnreadableFile.h"

#include "core/lang/Lang.h"

namespace FfmpegProbe {

bool SaidUnreadable(const QString& path, const MediaInfo& info) {
  if (info.ReadFailure.isEmpty()) return false;
  Lang::MsgCannotReadFile(path, info.ReadFailure);
  return true;
}

}  // namespace FfmpegProbe
