#include "core/convert/TransportStreamBytes.h"

namespace Conversion::TransportStreamBytes {

namespace {

constexpr qsizetype Packet = 188;
// A Blu-ray's transport stream puts a 4-byte clock before each packet.
constexpr qsizetype TimedPacket = 192;
constexpr qsizetype Clock = TimedPacket - Packet;
constexpr qsizetype Head = 3 * TimedPacket + Clock;
constexpr char Sync = 0x47;

// The sync byte starts each of the first three packets of this size, the
// first at this place.
bool Packets(QByteArrayView head, qsizetype first, qsizetype packet) {
  for (qsizetype at = first; at < first + 3 * packet; at += packet)
    if (at >= head.size() || head[at] != Sync) return false;
  return true;
}

}  // namespace

bool Recognised(QByteArrayView head) {
  return Packets(head, 0, Packet) || Packets(head, Clock, TimedPacket);
}

std::optional<bool> CutShort(FileBytes& bytes) {
  const std::optional<QByteArrayView> head = bytes.At(0, Head);
  if (!head) return std::nullopt;
  if (Packets(*head, 0, Packet)) return bytes.Size() % Packet != 0;
  if (Packets(*head, Clock, TimedPacket)) return bytes.Size() % TimedPacket != 0;
  return false;
}

}  // namespace Conversion::TransportStreamBytes
