#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// A Windows Media (ASF) file's bytes: a header object whose file properties
// state the file's size, unless it was broadcast.
namespace Conversion::AsfBytes {

// The file's first bytes are an ASF header object's.
bool Recognised(QByteArrayView head);
// The file is smaller than its header states.
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::AsfBytes
