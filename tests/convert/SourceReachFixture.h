#pragma once

// The fixture of the tests of what a run reads of its sources: every listed
// file into a folder, its source to the trash when done, on media made here,
// some of it damaged as a bad disk sector or a stopped download leaves it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <span>

#include "ConversionFixture.h"
#include "core/convert/ConversionState.h"
#include "core/convert/RunInputs.h"
#include "core/convert/SourceReach.h"
#include "core/convert/SourceVerdict.h"
#include "core/frame/Session.h"
#include "core/ground/EditProfileRec.h"
#include "core/ground/ExtCodecDef.h"
#include "core/ground/FilterDef.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/RecordFile.h"
#include "gui/app/ConversionStarter.h"

using namespace Conversion;

inline QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A join's reading against its files' readings, and the verdict it must get.
struct JoinCase {
  const char* name;
  SourceReading joined;
  QList<SourceReading> files;
  JoinVerdict verdict;
};
inline void ExpectJoinVerdicts(std::span<const JoinCase> cases) {
  for (const JoinCase& c : cases)
    EXPECT_EQ(JudgeJoinAgainstFiles(c.joined, c.files), c.verdict) << c.name;
}

// "Se conservó: solo se leyeron 9,2 s de 12,0 s; ...": the seconds read and
// the seconds the source holds.
struct PartlyRead {
  double read = -1, total = -1;
};
inline std::optional<PartlyRead> ReadOf(const QString& description) {
  static const QRegularExpression text(
      R"(^Se conservó: solo se leyeron (\d+),(\d) s de (\d+),(\d) s; )"
      R"(el archivo nuevo está incompleto$)");
  const QRegularExpressionMatch match = text.match(description);
  if (!match.hasMatch()) return std::nullopt;
  return PartlyRead{(match.captured(1) + "." + match.captured(2)).toDouble(),
                    (match.captured(3) + "." + match.captured(4)).toDouble()};
}

// Every listed file into the chosen folder, its source to the trash when done.
inline ConversionChoices IntoAFolderDeletingOriginals() {
  ConversionChoices choices;
  choices.OutputMode = OutputChosenFolder;
  choices.ExtensionText = "mkv";
  choices.DeleteOriginals = true;
  return choices;
}

class SourceReachTest : public ConversionFixture {
 protected:
  SourceReachTest() : ConversionFixture(IntoAFolderDeletingOriginals()) {}
  void SetUp() override {
    ConversionFixture::SetUp();
    QDir().mkpath(Path("out"));
    Session::State().OutputFolder = Path("out");
  }

  // Twelve seconds of H.264 and Vorbis, as the damaged clip was.
  QString Clip(const QString& relative, double seconds = 12,
               const QString& size = "160x120") const {
    return Make(relative,
                {"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25", "-f", "lavfi", "-i",
                 "sine", "-t", QString::number(seconds), "-c:v", "libx264", "-c:a", "libvorbis"});
  }
  // The same with the 4096-byte sector over its last cluster's header read
  // back as zeros, as a bad disk sector is.
  QString DamagedClip(const QString& relative) const {
    QByteArray bytes = Bytes(Clip(relative));
    const qsizetype cluster = bytes.lastIndexOf(QByteArray("\x1f\x43\xb6\x75", 4));
    EXPECT_GT(cluster, 0);
    const qsizetype sector = cluster / 4096 * 4096;
    bytes.replace(sector, std::min<qsizetype>(4096, bytes.size() - sector), QByteArray(4096, 0));
    return WriteFile(relative, bytes);
  }
  // The first 60 % of a file, as a download that stopped leaves it.
  QString Cut(const QString& whole, const QString& relative) const {
    const QByteArray bytes = Bytes(whole);
    return WriteFile(relative, bytes.left(bytes.size() * 6 / 10));
  }
  // Converts the list as "Convertir" does; a joined output goes to out/<joined>.
  void Convert(const QStringList& files, const QString& joined = QString()) {
    Conversion::State().Choices.OutputMode = joined.isEmpty() ? OutputChosenFolder : OutputJoined;
    Session::State().OutputFile = joined.isEmpty() ? QString() : Path("out/" + joined);
    Session::SetFiles(files);
    ScriptedDialogs dialogs;  // none expected
    Conversion::Convert("");
  }
  static QList<FailedStep> Errors() { return Conversion::State().Errors; }
  void EmptyTrash() const { QDir(QFileInfo(TrashFiles()).path()).removeRecursively(); }
  QString SaveEdit(const EditProfileRec& edit) const {
    const QString path = WriteFile("appfiles/editp/perfil.qep", "");
    EXPECT_EQ(RecordFile::Write(path, edit), RecordFile::Result::Ok);
    return path;
  }
  QString SaveFormat(const FormatProfile& profile) const {
    const QString path = WriteFile("appfiles/formats/perfil.qfm", "");
    EXPECT_EQ(RecordFile::Write(path, profile), RecordFile::Result::Ok);
    return path;
  }
  void SaveFilter(const QString& name, FilterType type, const QString& text) const {
    FilterDef filter;
    filter.Type = type;
    filter.Params = text;
    EXPECT_EQ(RecordFile::Write(WriteFile("appfiles/filters/" + name + ".qfl", ""), filter),
              RecordFile::Result::Ok);
  }
};
