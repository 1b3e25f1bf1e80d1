// Feeds the reader of a FLAC's bytes what the fuzzer makes of real files,
// whole and in pieces.
#include "container_reader.h"
#include "core/convert/FlacBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::FlacBytes::Recognised,
                             Conversion::FlacBytes::CutShort);
}
