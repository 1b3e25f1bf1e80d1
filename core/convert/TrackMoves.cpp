/*
 * Moves separately encoded tracks under the first free set of names beside the target, trying the
 * base name, then "base (2)", "base (3)" and so on. A failed move returns an empty list at once
 * instead of trying another name.
 */
#include "core/convert/TrackMoves.h"

#include <QFileInfo>

#include "core/ground/FileServices.h"

namespace Conversion {

QStringList MoveTracks(const QString& audioTrack, const QString& videoTrack,
                       const QString& target) {
  const QFileInfo info(target);
  const QString folder = info.path() + "/";
  const QString base = info.completeBaseName();
  const QString ext = info.suffix();
  QString name = base;
  for (int n = 2;; ++n) {
    const bool both = !audioTrack.isEmpty() && !videoTrack.isEmpty();
    if (both) {
      const QString audioName = folder + name + "_audio." + ext;
      const QString videoName = folder + name + "_video." + ext;
      // Both names must be free before either track moves.
      if (!FileServices::NameTaken(audioName) && !FileServices::NameTaken(videoName)) {
        if (!FileServices::MoveFile(audioTrack, audioName)) return {};
        if (FileServices::MoveFile(videoTrack, videoName)) return {audioName, videoName};
        // Half a result is none: the audio track goes back where it was.
        FileServices::MoveFile(audioName, audioTrack);
        return {};
      }
    } else {
      const QString path = folder + name + "." + ext;
      if (!FileServices::NameTaken(path)) {
        if (FileServices::MoveFile(audioTrack.isEmpty() ? videoTrack : audioTrack, path))
          return {path};
        return {};
      }
    }
    // For clip.mkv with clip_audio.mkv taken, the next try is clip (2)_audio.mkv beside clip
    // (2)_video.mkv.
    name = base + " (" + QString::number(n) + ")";
  }
}

}  // namespace Conversion
