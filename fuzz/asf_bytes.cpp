// Feeds the reader of a Windows Media file's bytes what the fuzzer makes of real
// files, whole and in pieces.
#include "container_reader.h"
#include "core/convert/AsfBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::AsfBytes::Recognised,
                             Conversion::AsfBytes::CutShort);
}
