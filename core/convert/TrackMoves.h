#pragma once

#include <QString>
#include <QStringList>

// Separately encoded tracks set beside each other as the output.
namespace Conversion {

// Moves separately encoded tracks beside each other under the target's name
// (base_audio.ext and base_video.ext, or base.ext for one track) and returns
// the new paths; an empty list when a move failed. An empty track is absent.
QStringList MoveTracks(const QString& audioTrack, const QString& videoTrack, const QString& target);

}  // namespace Conversion
