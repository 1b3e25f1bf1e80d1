// Feeds the reader of an AU's bytes what the fuzzer makes of real files,
// whole and in pieces.
#include "container_reader.h"
#include "core/convert/AuBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::AuBytes::Recognised,
                             Conversion::AuBytes::CutShort);
}
