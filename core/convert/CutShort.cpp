#include "core/convert/CutShort.h"

#include <QFile>

#include "core/convert/Ac3Bytes.h"
#include "core/convert/AdtsBytes.h"
#include "core/convert/AiffBytes.h"
#include "core/convert/AsfBytes.h"
#include "core/convert/AuBytes.h"
#include "core/convert/DtsBytes.h"
#include "core/convert/FileBytes.h"
#include "core/convert/FlacBytes.h"
#include "core/convert/MpegAudioBytes.h"
#include "core/convert/OggBytes.h"
#include "core/convert/TransportStreamBytes.h"
#include "core/convert/WavPackBytes.h"

namespace Conversion {

namespace {

// The first bytes, enough for each reader to know its container by.
constexpr qint64 Head = 1024;

}  // namespace

std::optional<bool> EndsCutShort(const QString& file) {
  QFile opened(file);
  if (!opened.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
  return EndsCutShort(opened);
}

std::optional<bool> EndsCutShort(QIODevice& opened) {
  FileBytes bytes(opened, opened.size());
  const std::optional<QByteArrayView> head = bytes.At(0, Head);
  if (!head) return std::nullopt;
  // A frame's sync is the weakest mark: the others are looked for first.
  if (TransportStreamBytes::Recognised(*head)) return TransportStreamBytes::CutShort(bytes);
  if (AsfBytes::Recognised(*head)) return AsfBytes::CutShort(bytes);
  if (FlacBytes::Recognised(*head)) return FlacBytes::CutShort(bytes);
  if (AiffBytes::Recognised(*head)) return AiffBytes::CutShort(bytes);
  if (AuBytes::Recognised(*head)) return AuBytes::CutShort(bytes);
  if (WavPackBytes::Recognised(*head)) return WavPackBytes::CutShort(bytes);
  if (DtsBytes::Recognised(*head)) return DtsBytes::CutShort(bytes);
  // ADTS's sync is MPEG audio's with a layer that holds none of its frames.
  if (AdtsBytes::Recognised(*head)) return AdtsBytes::CutShort(bytes);
  if (MpegAudioBytes::Recognised(*head)) return MpegAudioBytes::CutShort(bytes);
  if (OggBytes::Recognised(*head)) return OggBytes::CutShort(bytes);
  if (Ac3Bytes::Recognised(*head)) return Ac3Bytes::CutShort(bytes);
  return false;
}

}  // namespace Conversion
