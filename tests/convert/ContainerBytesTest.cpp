// The readers of a container's own bytes, on small files laid out byte by
// byte: where each says the file stops short of its own end, read whole or
// in pieces as small as a byte; and the AVI packet list as ffprobe prints it,
// with times no 64-bit count holds.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <functional>
#include <limits>

#include "core/convert/AsfBytes.h"
#include "core/convert/AviStreams.h"
#include "core/convert/CutShort.h"
#include "core/convert/FileBytes.h"
#include "core/convert/MpegAudioBytes.h"
#include "core/convert/OggBytes.h"
#include "core/convert/TransportStreamBytes.h"

using namespace Conversion;

namespace {

struct Case {
  const char* name;
  QByteArray bytes;
  std::optional<bool> cut;
};

using Reader = std::function<std::optional<bool>(FileBytes&)>;

// Each case through the reader alone, read in pieces of a byte, of a few and
// of the usual size, and through the check that picks the reader by the
// file's first bytes.
void ExpectCuts(const Reader& reader, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const qint64 piece : {qint64(1), qint64(5), FileBytes::Piece}) {
      QBuffer buffer;
      buffer.setData(c.bytes);
      ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
      FileBytes bytes(buffer, buffer.size(), piece);
      EXPECT_EQ(reader(bytes), c.cut) << "in pieces of " << piece;
    }
    QBuffer buffer;
    buffer.setData(c.bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(EndsCutShort(buffer), c.cut);
  }
}

QByteArray Repeated(const QByteArray& piece, int times) { return piece.repeated(times); }

// --- Transport streams

QByteArray TransportPacket(bool timed) {
  QByteArray packet(timed ? 192 : 188, '\0');
  packet[timed ? 4 : 0] = 0x47;
  return packet;
}

TEST(ContainerBytesTest, ATransportStreamIsCutWhereItEndsInsideAPacket) {
  const QByteArray plain = TransportPacket(false), timed = TransportPacket(true);
  ExpectCuts(TransportStreamBytes::CutShort,
             {
                 {"three packets", Repeated(plain, 3), false},
                 {"a hundred packets", Repeated(plain, 100), false},
                 {"a byte more", Repeated(plain, 3) + 'x', true},
                 {"the last packet cut", Repeated(plain, 4).chopped(100), true},
                 {"three timed packets", Repeated(timed, 3), false},
                 {"a timed packet cut", Repeated(timed, 4).chopped(4), true},
             });
  EXPECT_FALSE(TransportStreamBytes::Recognised(Repeated(plain, 2)));
  EXPECT_FALSE(TransportStreamBytes::Recognised(Repeated(plain, 3).sliced(1)));
}

// --- Windows Media

// A header object, then file properties stating this size, then bytes up to
// the file's size.
QByteArray Asf(quint64 stated, qsizetype size, bool broadcast = false) {
  QByteArray bytes = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c") + QByteArray(14, '\0');
  QByteArray properties = QByteArray::fromHex("a1dcab8c47a9cf118ee400c00c205365");
  properties.resize(104, '\0');
  qToLittleEndian<quint64>(stated, properties.data() + 40);
  properties[88] = broadcast ? 0x01 : 0x02;
  bytes += properties;
  bytes.resize(size, 'x');
  return bytes;
}

TEST(ContainerBytesTest, AWindowsMediaFileIsCutWhereItIsSmallerThanItsHeaderStates) {
  ExpectCuts(AsfBytes::CutShort,
             {
                 {"as stated", Asf(5000, 5000), false},
                 {"larger than stated", Asf(5000, 6000), false},
                 {"a byte short", Asf(5000, 4999), true},
                 {"stated beyond 2^63", Asf(quint64(1) << 63 | 1, 4000), true},
                 {"broadcast, no size stated", Asf(5000, 4000, true), false},
             });
}

// --- MP3 and MP2

// Frames of MPEG-1 layer III at 128 kb/s and 44.1 kHz: 417 bytes, or 418
// padded; of MPEG-1 layer II at 192 kb/s and 48 kHz: 576; of MPEG-2.5 layer
// III at 8 kb/s and 8 kHz: 72.
QByteArray Frame(const char* header, qsizetype size) {
  QByteArray frame = QByteArray::fromHex(header);
  frame.resize(size, '\x55');
  return frame;
}
const QByteArray Mp3 = Frame("fffb9000", 417);
const QByteArray Padded = Frame("fffb9200", 418);
const QByteArray Mp2 = Frame("fffda400", 576);
const QByteArray Mpeg25 = Frame("ffe31800", 72);

// An ID3v2 tag whose body takes this many bytes, its size in four bytes of
// seven bits each, with a footer where asked.
QByteArray Id3(quint32 body, bool footer = false) {
  QByteArray tag("ID3\x04\x00", 5);
  tag += char(footer ? 0x10 : 0);
  for (const int shift : {21, 14, 7, 0}) tag += char(body >> shift & 0x7f);
  tag += QByteArray(body + (footer ? 10 : 0), '\0');
  return tag;
}

TEST(ContainerBytesTest, AnMpegAudioFileIsCutWhereItsLastFrameRunsPastItsEnd) {
  const QByteArray song = Repeated(Mp3, 3) + Padded + Mp3;
  ExpectCuts(MpegAudioBytes::CutShort,
             {
                 {"whole frames", song, false},
                 {"half a frame more", song + Mp3.left(200), true},
                 {"the last frame a few bytes short", song.chopped(7), true},
                 {"a frame's header cut", song + Mp3.left(2), true},
                 {"a stray byte after the frames", song + 'x', false},
                 {"a tag at the end", song + "TAG" + QByteArray(125, ' '), false},
                 {"an APE tag at the end", song + "APETAGEX" + QByteArray(24, '\0'), false},
                 {"a tag after the first frame", Mp3 + "LYRICSBEGIN", false},
                 {"one frame, cut", Mp3.left(300), true},
                 {"MP2", Repeated(Mp2, 4), false},
                 {"MP2, cut", Repeated(Mp2, 4).chopped(1), true},
                 {"MPEG-2.5", Repeated(Mpeg25, 20), false},
                 {"MPEG-2.5, cut", Repeated(Mpeg25, 20).chopped(30), true},
                 {"a tag at the start", Id3(300) + song, false},
                 {"a tag with a footer at the start", Id3(300, true) + song.chopped(7), true},
                 {"a tag stating more than the file",
                  QByteArray("ID3\x04\0\0\x7f\x7f\x7f\x7f", 10) + song, false},
                 {"no second frame after the first", Mp3 + QByteArray(417, 'x'), false},
                 {"a free bit rate", Frame("fffb0000", 417).repeated(2), false},
                 {"layer I", Frame("fffe9000", 417).repeated(2), false},
             });
  EXPECT_FALSE(MpegAudioBytes::Recognised(QByteArray::fromHex("ff10")));
}

// --- Ogg

// A page of this many bytes of data in segments of up to 255, closing its
// stream where asked.
QByteArray OggPage(int data, bool closes, char fill = 'v') {
  QByteArray page("OggS\0", 5);
  page += char(closes ? 0x04 : 0x00);
  page += QByteArray(20, '\0');
  QByteArray segments;
  for (int left = data; left >= 0; left -= 255) segments += char(qMin(left, 255));
  page += char(segments.size());
  page += segments;
  page += QByteArray(data, fill);
  return page;
}

TEST(ContainerBytesTest, AnOggFileIsCutWhereItsLastPageIsCutOrLeavesItsStreamOpen) {
  const QByteArray start = OggPage(30, false) + OggPage(4000, false);
  QByteArray holdingCapture = OggPage(100, true);
  holdingCapture.replace(holdingCapture.size() - 50, 4, "OggS");
  ExpectCuts(OggBytes::CutShort,
             {
                 {"the last page closes the stream", start + OggPage(1000, true), false},
                 {"a page as large as pages get", start + OggPage(255 * 255 - 1, true), false},
                 {"the last page leaves it open", start + OggPage(1000, false), true},
                 {"the last page cut", start + OggPage(1000, true).chopped(1), true},
                 {"bytes after the last page", start + OggPage(1000, true) + "x", true},
                 {"the capture inside the last page", start + holdingCapture, false},
                 {"one closing page", OggPage(0, true), false},
                 {"a page's header cut", OggPage(0, true).left(20), true},
             });
}

// --- The AVI packet list

TEST(ContainerBytesTest, AnAviPacketListEndsEachStreamWhereItsPacketsDo) {
  using AviStreams::Ends;
  const QString max = QString::number(std::numeric_limits<qint64>::max());
  const QString min = QString::number(std::numeric_limits<qint64>::min());
  struct PacketCase {
    const char* name;
    QString lines;
    QMap<int, Ends> ends;
  };
  const PacketCase cases[] = {
      {"packets one apart", "0,0,0,1\n0,1,1,1\n0,2,2,1\n", {{0, {3, 1}}}},
      {"two streams",
       "0,0,0,1\n1,0,0,1152\n0,2,2,1\n1,1152,1152,1152",
       {{0, {3, 2}}, {1, {2304, 1152}}}},
      {"placed by their decoding time", "0,N/A,-2,1\n0,N/A,0,1\n", {{0, {1, 2}}}},
      {"no duration counts one", "0,5,5,N/A\n0,4,4,0\n", {{0, {6, 1}}}},
      {"an earlier packet keeps the step", "0,0,0,1\n0,10,10,1\n0,4,4,1\n", {{0, {11, 10}}}},
      {"a line that does not parse", "0,x,y,1\n0,3\n\n0,1,1,1\n", {{0, {2, 1}}}},
      {"an end past the largest count", "0,0,0,1\n0," + max + ",0,2\n", {{0, {1, 1}}}},
      {"a duration past it", "0,1,1," + max + "\n0,2,2,1\n", {{0, {3, 1}}}},
      {"a step past it", "0," + min + ",0,1\n0,1,1,1\n", {{0, {0, 1}}}},
      {"the largest start", "0," + max + "," + max + ",0\n", {}},
  };
  for (const PacketCase& c : cases) {
    SCOPED_TRACE(c.name);
    AviStreams::PacketEnds whole;
    whole.Add(c.lines);
    EXPECT_EQ(whole.Finish(), c.ends);
    AviStreams::PacketEnds byCharacter;
    for (const QChar character : c.lines) byCharacter.Add(QString(character));
    EXPECT_EQ(byCharacter.Finish(), c.ends);
  }
}

}  // namespace
