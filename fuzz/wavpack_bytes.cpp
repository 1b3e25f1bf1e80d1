// Feeds the reader of a WavPack file's bytes what the fuzzer makes of real
// files, whole and in pieces.
#include "container_reader.h"
#include "core/convert/WavPackBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::WavPackBytes::Recognised,
                             Conversion::WavPackBytes::CutShort);
}
