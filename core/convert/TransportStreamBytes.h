#pragma once

#include <QByteArrayView>
#include <optional>

#include "core/convert/FileBytes.h"

// An MPEG transport stream's bytes: packets of 188 bytes, or of 192 in a
// Blu-ray's, each starting with its sync byte.
namespace Conversion::TransportStreamBytes {

// The file's first bytes start three packets in a row.
bool Recognised(QByteArrayView head);
// The file ends inside a packet.
std::optional<bool> CutShort(FileBytes& bytes);

}  // namespace Conversion::TransportStreamBytes
