// Feeds the reader of an MP3's or MP2's bytes what the fuzzer makes of real
// files, whole and in pieces.
#include "container_reader.h"
#include "core/convert/MpegAudioBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzContainerReader(data, size, Conversion::MpegAudioBytes::Recognised,
                             Conversion::MpegAudioBytes::CutShort);
}
