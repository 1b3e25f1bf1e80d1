// Feeds the reader of an bare AAC stream in ADTS frames's bytes what the fuzzer
// makes of real files, whole and in pieces.
#include "container_reader.h"
#include "core/convert/AdtsBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::AdtsBytes::Recognised,
                             Conversion::AdtsBytes::CutShort);
}
