#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// An Ogg file's bytes: pages, the last of which closes its stream.
namespace Conversion::OggBytes {

// The file's first bytes start a page.
bool Recognised(QByteArrayView head);
// The file ends inside a page, or its last page does not close its stream.
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::OggBytes
