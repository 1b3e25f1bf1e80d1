// Feeds the reader of a transport stream's bytes what the fuzzer makes of real
// files, whole and in pieces.
#include "container_reader.h"
#include "core/convert/TransportStreamBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::TransportStreamBytes::Recognised,
                             Conversion::TransportStreamBytes::CutShort);
}
