// Feeds the reader of an AIFF's bytes what the fuzzer makes of real files,
// whole and in pieces.
#include "container_reader.h"
#include "core/convert/AiffBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::AiffBytes::Recognised,
                             Conversion::AiffBytes::CutShort);
}
