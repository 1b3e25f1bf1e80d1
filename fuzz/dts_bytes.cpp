// Feeds the reader of a DTS stream's bytes what the fuzzer makes of real
// files, whole and in pieces.
#include "container_reader.h"
#include "core/convert/DtsBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Words packed in 14 bits are not walked: such a file cannot be told.
  return FuzzContainerReader(data, size, Conversion::DtsBytes::Recognised,
                             Conversion::DtsBytes::CutShort, true);
}
