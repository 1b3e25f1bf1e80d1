// Feeds the reader of an AC-3 or E-AC-3 stream's bytes what the fuzzer
// makes of real files, whole and in pieces.
#include "container_reader.h"
#include "core/convert/Ac3Bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::Ac3Bytes::Recognised,
                             Conversion::Ac3Bytes::CutShort);
}
