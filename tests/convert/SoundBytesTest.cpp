// The readers of bare sound streams and of sound files whose header states
// their exact length, on bytes laid out here (AC-3, DTS, AIFF) or written by
// the real ffmpeg and then cut (FLAC): each tells a file whose last frame or
// chunk runs past its end from a whole one, and says where it cannot tell.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include "ProbeClips.h"
#include "core/convert/Ac3Bytes.h"
#include "core/convert/AdtsBytes.h"
#include "core/convert/AiffBytes.h"
#include "core/convert/AuBytes.h"
#include "core/convert/CutShort.h"
#include "core/convert/DtsBytes.h"
#include "core/convert/FileBytes.h"
#include "core/convert/FlacBytes.h"
#include "core/convert/WavPackBytes.h"

using namespace Conversion;

namespace {

struct BytesCase {
  const char* name;
  QByteArray bytes;
  std::optional<bool> cut;
};

template <typename Reader>
void ExpectCuts(const QList<BytesCase>& cases, Reader cutShort) {
  for (const BytesCase& c : cases) {
    QByteArray held = c.bytes;
    QBuffer device(&held);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    // Small pieces, so that frames and chunks lie across them.
    FileBytes bytes(device, held.size(), 100);
    EXPECT_EQ(cutShort(bytes), c.cut) << c.name;
  }
}

QByteArray BigEndian32(quint32 value) {
  QByteArray bytes(4, 0);
  qToBigEndian(value, bytes.data());
  return bytes;
}

QByteArray BigEndian64(quint64 value) {
  QByteArray bytes(8, 0);
  qToBigEndian(value, bytes.data());
  return bytes;
}

// The bytes up to this size, the rest zeros.
QByteArray Padded(const QByteArray& header, qsizetype size) {
  return header + QByteArray(size - header.size(), 0);
}

QByteArray Times(const QByteArray& frame, int count) { return frame.repeated(count); }

// An AC-3 frame: its sample rate's and size's codes in one byte; version 8.
QByteArray Ac3Frame(uchar rateAndSize, qsizetype size) {
  return Padded(QByteArray::fromHex("0b770000") + char(rateAndSize) + char(8 << 3), size);
}

// An E-AC-3 frame of this many bytes; version 16.
QByteArray Eac3Frame(qsizetype size) {
  const int words = int(size / 2 - 1);
  return Padded(
      QByteArray::fromHex("0b77") + char(words >> 8) + char(words & 0xff) + char(0) + char(16 << 3),
      size);
}

TEST(SoundBytesTest, Ac3FramesAreWalkedToTheFilesEnd) {
  const QByteArray at48 = Ac3Frame(0x00, 128);          // 48 kHz, 32 kb/s
  const QByteArray at44Odd = Ac3Frame(0x40 | 13, 418);  // 44.1 kHz, 96 kb/s, a word more
  const QByteArray at44Even = Ac3Frame(0x40 | 12, 416);
  const QByteArray at32 = Ac3Frame(0x80 | 37, 3840);  // 32 kHz, 640 kb/s
  const QByteArray eac3 = Eac3Frame(416);
  const QList<BytesCase> cases = {
      {"48 kHz, whole", Times(at48, 3), false},
      {"48 kHz, a byte short", Times(at48, 3).chopped(1), true},
      {"44.1 kHz, frames of both sizes, whole", Times(at44Even + at44Odd, 3), false},
      {"44.1 kHz, cut in the last frame", Times(at44Even + at44Odd, 3).chopped(200), true},
      {"32 kHz, whole", Times(at32, 2), false},
      {"32 kHz, cut in the last frame", Times(at32, 2).chopped(1000), true},
      {"the first bytes of a header after the last frame",
       Times(at48, 2) + QByteArray::fromHex("0b7700"), true},
      {"E-AC-3, whole", Times(eac3, 4), false},
      {"E-AC-3, cut in the last frame", Times(eac3, 4).chopped(7), true},
      {"something else after the first frame", at48 + QByteArray(300, 'x'), false},
      {"one frame alone, whole", at48, false},
      {"empty", {}, false},
  };
  ExpectCuts(cases, Ac3Bytes::CutShort);
  EXPECT_TRUE(Ac3Bytes::Recognised(at44Odd));
  EXPECT_TRUE(Ac3Bytes::Recognised(eac3));
  // A reserved sample rate, and a version past E-AC-3's, are no frame.
  EXPECT_FALSE(Ac3Bytes::Recognised(Ac3Frame(0xc0, 128)));
  EXPECT_FALSE(Ac3Bytes::Recognised(Padded(QByteArray::fromHex("0b77000000f8"), 128)));
}

// An ADTS frame of this many bytes, its header's size included: MPEG-4,
// no checksum, AAC LC at 44.1 kHz, stereo.
QByteArray AdtsFrame(qsizetype size) {
  QByteArray header = QByteArray::fromHex("fff150800000fc");
  header[3] = char(0x80 | ((size >> 11) & 0x03));
  header[4] = char((size >> 3) & 0xff);
  header[5] = char(((size & 0x07) << 5) | 0x1f);
  return Padded(header, size);
}

// ADTS frames walked to the file's end, looked for before MPEG audio's,
// whose sync they share: the whole stream from the file's start.
TEST(SoundBytesTest, AdtsFramesAreWalkedToTheFilesEnd) {
  const QByteArray frames = AdtsFrame(300) + AdtsFrame(371) + AdtsFrame(256);
  const QList<BytesCase> cases = {
      {"whole", frames, false},
      {"a byte short", frames.chopped(1), true},
      {"inside the last frame's header", frames.chopped(254), true},
      {"something else after the first frame", AdtsFrame(300) + QByteArray(300, 'x'), false},
  };
  ExpectCuts(cases, AdtsBytes::CutShort);
  EXPECT_TRUE(AdtsBytes::Recognised(frames));
  // A header of MPEG audio's third layer is no ADTS frame.
  EXPECT_FALSE(AdtsBytes::Recognised(QByteArray::fromHex("fffb9064") + QByteArray(400, 0)));
  QByteArray cut = frames.chopped(1);
  QBuffer device(&cut);
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  EXPECT_EQ(EndsCutShort(device), true);
}

// A DTS core frame of this many bytes: normal frame, 15 blocks.
QByteArray DtsCore(qsizetype size) {
  const quint64 header = quint64(0x7ffe8001) << 32 | quint64(1) << 31 | quint64(31) << 26 |
                         quint64(15) << 18 | quint64(size - 1) << 4;
  return Padded(BigEndian64(header), size);
}

// The same with each 16-bit word's bytes swapped.
QByteArray Swapped(QByteArray bytes) {
  for (qsizetype k = 0; k + 1 < bytes.size(); k += 2) std::swap(bytes[k], bytes[k + 1]);
  return bytes;
}

// A DTS-HD substream of this many bytes, its sizes in 8 and 16 bits or in
// 12 and 20.
QByteArray DtsSubstream(qsizetype size, bool longSizes) {
  const quint64 sizes = longSizes ? quint64(1) << 53 | quint64(15) << 41 | quint64(size - 1) << 21
                                  : quint64(15) << 45 | quint64(size - 1) << 29;
  return Padded(BigEndian32(0x64582025) + BigEndian64(sizes), size);
}

TEST(SoundBytesTest, DtsFramesAreWalkedToTheFilesEnd) {
  const QByteArray core = DtsCore(2048);
  const QByteArray hd = DtsCore(1006) + DtsSubstream(3000, false);
  const QByteArray longSubstream = DtsSubstream(70000, true);
  const QList<BytesCase> cases = {
      {"core frames, whole", Times(core, 3), false},
      {"core frames, cut in the last", Times(core, 3).chopped(5), true},
      {"core frames little-endian, whole", Swapped(Times(core, 3)), false},
      {"core frames little-endian, cut", Swapped(Times(core, 3)).chopped(100), true},
      {"core and substream, whole", Times(hd, 3), false},
      {"core and substream, cut in the substream", Times(hd, 3).chopped(1000), true},
      {"long substreams alone, whole", Times(longSubstream, 2), false},
      {"long substreams alone, cut", Times(longSubstream, 2).chopped(1), true},
      {"a core frame too small to be one", Times(DtsCore(50), 4), false},
      {"packed in 14 bits of each word", Padded(QByteArray::fromHex("1fffe80007f0"), 4096),
       std::nullopt},
  };
  ExpectCuts(cases, DtsBytes::CutShort);
  EXPECT_TRUE(DtsBytes::Recognised(core));
  EXPECT_TRUE(DtsBytes::Recognised(Swapped(core)));
  EXPECT_TRUE(DtsBytes::Recognised(longSubstream));
  EXPECT_FALSE(DtsBytes::Recognised(QByteArray::fromHex("7ffe8000")));
}

QByteArray Chunk(const char* name, const QByteArray& data, std::optional<quint32> stated = {}) {
  return name + BigEndian32(stated.value_or(quint32(data.size()))) + data +
         (data.size() % 2 ? QByteArray(1, 0) : QByteArray());
}

// An AIFF of this kind ("AIFF", "AIFC") with these chunks.
QByteArray Form(const char* kind, const QByteArray& chunks) {
  return "FORM" + BigEndian32(quint32(chunks.size() + 4)) + kind + chunks;
}

TEST(SoundBytesTest, AnAiffsSoundDataIsHeldToTheSizeItsChunkStates) {
  // Mono, 16-bit, at 44.1 kHz (an 80-bit float): 1000 frames.
  const QByteArray comm =
      Chunk("COMM", QByteArray::fromHex("0001000003e80010400eac44000000000000"));
  const QByteArray sound = QByteArray(8, 0) + QByteArray(2000, 'a');
  const QByteArray whole = Form("AIFF", comm + Chunk("SSND", sound));
  const QList<BytesCase> cases = {
      {"whole", whole, false},
      {"a byte short", whole.chopped(1), true},
      {"8 KB short of a larger one",
       Form("AIFF", comm + Chunk("SSND", sound + QByteArray(10000, 'b'))).chopped(8192), true},
      {"an odd-sized chunk before the sound, padded",
       Form("AIFF", Chunk("NAME", "abc") + comm + Chunk("SSND", sound)), false},
      {"a chunk after the sound", Form("AIFF", comm + Chunk("SSND", sound) + Chunk("ANNO", "xy")),
       false},
      {"written through a pipe: no size stated",
       Form("AIFF", comm + Chunk("SSND", sound, 0)).chopped(100), false},
      {"AIFF-C, whole", Form("AIFC", comm + Chunk("SSND", sound)), false},
      {"ends inside the description", whole.left(20), true},
      {"ends before the sound's chunk", Form("AIFF", comm), true},
  };
  ExpectCuts(cases, AiffBytes::CutShort);
  EXPECT_TRUE(AiffBytes::Recognised(whole));
  EXPECT_FALSE(AiffBytes::Recognised(Form("WAVE", comm)));
}

// An AU header: the data from this place on, of this size; 16-bit PCM at
// 8 kHz, mono.
QByteArray AuHeader(quint32 start, quint32 size) {
  return ".snd" + BigEndian32(start) + BigEndian32(size) + BigEndian32(3) + BigEndian32(8000) +
         BigEndian32(1);
}

TEST(SoundBytesTest, AnAusSoundDataIsHeldToTheSizeItsHeaderStates) {
  const QByteArray sound(2000, 'a');
  // ffmpeg's header takes 32 bytes: eight of an empty note after the fields.
  const QByteArray whole = AuHeader(32, 2000) + QByteArray(8, 0) + sound;
  const QList<BytesCase> cases = {
      {"whole", whole, false},
      {"a byte short", whole.chopped(1), true},
      {"a byte more than stated", whole + 'x', false},
      {"written through a pipe: no size stated",
       (AuHeader(32, 0xffffffff) + QByteArray(8, 0) + sound).chopped(100), false},
      {"ends inside the header", whole.left(20), true},
      {"ends before the data starts", whole.left(28), true},
  };
  ExpectCuts(cases, AuBytes::CutShort);
  EXPECT_TRUE(AuBytes::Recognised(whole));
  EXPECT_FALSE(AuBytes::Recognised("FORM"));
}

QByteArray LittleEndian32(quint32 value) {
  QByteArray bytes(4, 0);
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// A WavPack block of this many bytes in all, from this sample on, holding
// this many; the file's samples stated as given.
QByteArray WavPackBlock(qsizetype size, quint32 place, quint32 samples, quint32 stated) {
  const QByteArray header = "wvpk" + LittleEndian32(quint32(size - 8)) +
                            QByteArray::fromHex("10040000") + LittleEndian32(stated) +
                            LittleEndian32(place) + LittleEndian32(samples) + QByteArray(8, 0);
  return Padded(header, size);
}

TEST(SoundBytesTest, WavPackBlocksAreHeldToTheSamplesTheFirstStates) {
  const QByteArray first = WavPackBlock(300, 0, 1000, 3000);
  const QByteArray blocks =
      first + WavPackBlock(200, 1000, 1000, 0) + WavPackBlock(250, 2000, 1000, 0);
  const QByteArray unstated = WavPackBlock(300, 0, 1000, 0xffffffff) +
                              WavPackBlock(200, 1000, 1000, 0xffffffff);
  const QList<BytesCase> cases = {
      {"whole", blocks, false},
      {"a tag after the blocks", blocks + "APETAGEX" + QByteArray(24, 0), false},
      {"a byte short", blocks.chopped(1), true},
      {"at a block's end, short of the samples stated", blocks.left(500), true},
      {"inside a block's header", blocks.left(510), true},
      {"inside the mark", blocks.left(502), true},
      {"no count stated, at a block's end", unstated, false},
      {"no count stated, inside a block", unstated.chopped(10), true},
  };
  ExpectCuts(cases, WavPackBytes::CutShort);
  EXPECT_TRUE(WavPackBytes::Recognised(blocks));
  EXPECT_FALSE(WavPackBytes::Recognised("fLaC"));
}

// What the blocks count, every one walked: the samples the first states,
// or where none are stated, from the first block's place to the last one's
// end; the samples they hold, fewer where a block in the middle is gone, and
// the longest block. Nothing where a block is cut.
TEST(SoundBytesTest, WavPackBlocksCountTheFilesSamples) {
  const QByteArray first = WavPackBlock(300, 0, 1000, 3000);
  const QByteArray second = WavPackBlock(200, 1000, 1200, 0);
  const QByteArray third = WavPackBlock(250, 2200, 800, 0);
  using Count = WavPackBytes::Count;
  struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<Count> count;
  };
  const Case cases[] = {
      {"whole", first + second + third, Count{3000, 3000, 1200}},
      {"a tag after the blocks", first + second + third + "APETAGEX" + QByteArray(24, 0),
       Count{3000, 3000, 1200}},
      {"the middle block gone", first + third, Count{3000, 1800, 1000}},
      {"blocks of more channels sharing their places",
       WavPackBlock(300, 0, 1000, 2000) + WavPackBlock(300, 0, 1000, 0) +
           WavPackBlock(300, 1000, 1000, 0) + WavPackBlock(300, 1000, 1000, 0),
       Count{2000, 2000, 1000}},
      {"no count stated, from a later place",
       WavPackBlock(300, 5000, 1000, 0xffffffff) + WavPackBlock(200, 6000, 700, 0xffffffff),
       Count{1700, 1700, 1000}},
      {"a byte short", (first + second + third).chopped(1), std::nullopt},
      {"at a block's end, short of the samples stated", first + second, std::nullopt},
      {"no block", "RIFF" + QByteArray(60, 0), std::nullopt},
  };
  for (const Case& c : cases) {
    QByteArray held = c.bytes;
    QBuffer device(&held);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    FileBytes bytes(device, held.size(), 100);
    EXPECT_EQ(WavPackBytes::Counted(bytes), c.count) << c.name;
  }
}

// Where each frame of the FLAC starts, as ffprobe reads its packets.
QList<qsizetype> FramePlaces(const QString& path) {
  QProcess probe;
  probe.start("ffprobe", {"-v", "error", "-show_entries", "packet=pos", "-of", "csv=p=0", path});
  probe.waitForFinished(-1);
  QList<qsizetype> places;
  for (const QByteArray& line : probe.readAllStandardOutput().split('\n'))
    if (!line.trimmed().isEmpty()) places << line.trimmed().toLongLong();
  return places;
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A mono song at 44.1 kHz in blocks of 4608 samples, and a stereo one at
// 48 kHz in blocks of 300, a size the frame headers give in bytes of their
// own.
TEST(SoundBytesTest, AFlacIsHeldToTheSamplesItsHeaderStates) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QStringList songs[] = {
      {"-f", "lavfi", "-i", "sine=d=2"},
      {"-f", "lavfi", "-i", "sine=d=2", "-ac", "2", "-ar", "48000", "-frame_size", "300"},
  };
  int made = 0;
  for (const QStringList& song : songs) {
    SCOPED_TRACE(made);
    const QString path = folder.filePath(QString("%1.flac").arg(++made));
    ASSERT_TRUE(ProbeClips::Ffmpeg(song + QStringList{path}));
    const QByteArray whole = Read(path);
    const QList<qsizetype> frames = FramePlaces(path);
    ASSERT_GT(frames.size(), 3);
    QByteArray unstated = whole;
    // STREAMINFO's total of samples: the low 36 bits of its bytes 10 to 17.
    unstated[8 + 13] = char(uchar(whole[8 + 13]) & 0xf0);
    for (int k = 8 + 14; k < 8 + 18; ++k) unstated[k] = 0;
    const QByteArray tag = "TAG" + QByteArray(125, ' ');
    const QList<BytesCase> cases = {
        {"whole", whole, false},
        {"a byte short", whole.chopped(1), true},
        {"cut in its last 0.15 s", whole.chopped((whole.size() - frames.first()) * 75 / 1000),
         true},
        {"cut where its last frame starts", whole.left(frames.last()), true},
        {"whole, a tag after it", whole + tag, false},
        {"a byte short, a tag after it", whole.chopped(1) + tag, true},
        {"no total stated, cut", unstated.left(frames.last() + 10), false},
        {"cut among its metadata", whole.left(60), true},
        {"cut inside its STREAMINFO, which then states nothing", whole.left(30), false},
    };
    ExpectCuts(cases, FlacBytes::CutShort);
    EXPECT_TRUE(FlacBytes::Recognised(whole));
  }
}

}  // namespace
