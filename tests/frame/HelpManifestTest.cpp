/*
 * Tests the help document, the donation page and the manifest written beside the program.
 * ScriptedDialogs records each open request and each message in the order they happen. The help
 * PDF is copied from the built-in resource into appfiles only when no file is already there, and
 * is then handed off to be opened. A folder in its place, or a write cut short, must leave no
 * partial or hidden file behind and shows a "not found" message instead of opening anything. The
 * manifest is named after the executable, and an existing one is kept unchanged.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileSizeLimit.h"
#include "TestEnv.h"
#include "core/ground/ProgramFolder.h"
#include "gui/app/LifecycleFailures.h"
#include "gui/frame/HelpDocument.h"

namespace {

using Dialogs::Kind;

// Gives an empty array when the file cannot be opened, so a missing file compares as empty instead
// of stopping the test.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HelpManifestTest : public TestEnv {};

TEST_F(HelpManifestTest, HelpIsWrittenOnceFromTheBuiltInDocumentAndOpened) {
  const QByteArray builtIn = Contents(":/doc/doc.pdf");
  // Guards the comparisons below: an empty array from a failed resource read would otherwise match
  // an empty copy.
  ASSERT_TRUE(builtIn.startsWith("%PDF-"));
  const QString doc = Folder() + "/appfiles/doc.pdf";
  ScriptedDialogs dialogs;
  // One successful open is scripted for each ShowProgramHelp call, so Shown()[0] and Shown()[1]
  // are the two requests, in order.
  dialogs.Expect(Kind::Open, true).Expect(Kind::Open, true);

  ProgramHelp::ShowProgramHelp();
  EXPECT_EQ(Contents(doc), builtIn);
  EXPECT_EQ(dialogs.Shown()[0].text, doc);

  // Replacing the copy shows that the second call opens the file as it is instead of writing the
  // resource over it.
  WriteFile("appfiles/doc.pdf", "the user's own copy");
  ProgramHelp::ShowProgramHelp();
  EXPECT_EQ(Contents(doc), "the user's own copy") << "an existing document is opened as found";
  EXPECT_EQ(dialogs.Shown()[1].text, doc);
}

TEST_F(HelpManifestTest, HelpThatCannotBeWrittenSaysSoAndOpensNothing) {
  QDir().mkpath(Folder() + "/appfiles/doc.pdf");  // a folder where the document must go
  {
    ScriptedDialogs none;  // the core says nothing: the window side has the words
    EXPECT_FALSE(ProgramHelp::OpenHelpDocument());
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  ProgramHelp::ShowProgramHelp();
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se encuentra el archivo doc.pdf"});
  // The single entry is the message, so no open request followed it.
  EXPECT_EQ(dialogs.Shown().size(), 1) << "nothing opened";
  EXPECT_TRUE(QDir(Folder() + "/appfiles/doc.pdf").isEmpty());
  // The failed write leaves no file beside the blocking folder either.
  EXPECT_EQ(QDir(Folder() + "/appfiles").entryList(QDir::Files), QStringList());
}

TEST_F(HelpManifestTest, HelpCutShortByAFullDiskIsNotKeptAndIsWrittenWholeLater) {
  const QString doc = Folder() + "/appfiles/doc.pdf";
  {
    // While full lives, writes stop at 1000 bytes, so the document's copy cannot be completed.
    FileSizeLimit full(1000);
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    ProgramHelp::ShowProgramHelp();
    EXPECT_EQ(dialogs.Messages(), QStringList{"No se encuentra el archivo doc.pdf"});
    EXPECT_EQ(dialogs.Shown().size(), 1) << "nothing opened";
  }
  // QDir::Hidden is included so that a hidden temporary file left by the cut-short write would
  // also show up.
  EXPECT_EQ(QDir(Folder() + "/appfiles").entryList(QDir::Files | QDir::Hidden), QStringList());
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::Open, true);
  // With the limit gone, the same call writes the whole document and opens it.
  ProgramHelp::ShowProgramHelp();
  EXPECT_EQ(Contents(doc), Contents(":/doc/doc.pdf"));
}

TEST_F(HelpManifestTest, TheManifestIsNamedAfterTheExecutableAndHas680Bytes) {
  // completeBaseName drops only the last suffix, so an executable named "tool.x" gives "tool" and
  // the manifest becomes "tool.exe.manifest".
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  const QString path = Folder() + "/" + name + ".exe.manifest";
  EXPECT_EQ(Lifecycle::ManifestPath(), path);
  EXPECT_TRUE(Lifecycle::WriteManifest());
  const QByteArray text = Contents(path);
  EXPECT_EQ(text.size(), 680);
  EXPECT_EQ(text, Lifecycle::ManifestText());
  // The 21 CRLF breaks make 22 lines with no final break; that layout is part of the 680-byte size
  // checked above.
  EXPECT_EQ(text.count("\r\n"), 21);
  EXPECT_FALSE(text.endsWith("\n"));
  EXPECT_TRUE(text.startsWith(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
  EXPECT_TRUE(text.contains("\r\n             publicKeyToken=\"6595b64144ccf1df\"\r\n"));
  EXPECT_TRUE(text.endsWith("</dependency>\r\n</assembly>"));
}

TEST_F(HelpManifestTest, AnExistingManifestIsLeftUntouched) {
  const QString path = WriteFile(QFileInfo(Lifecycle::ManifestPath()).fileName(), "mine");
  EXPECT_TRUE(Lifecycle::WriteManifest());
  EXPECT_EQ(Contents(path), "mine");
}

TEST_F(HelpManifestTest, AManifestThatCannotBeWrittenIsReported) {
  // A directory at the manifest's path makes the write fail.
  QDir().mkpath(Lifecycle::ManifestPath());
  {
    ScriptedDialogs none;  // the core says nothing: the window side has the words
    EXPECT_FALSE(Lifecycle::WriteManifest());
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  // The false result of WriteManifest is turned into the "not found" message that names the
  // manifest file.
  Lifecycle::ShowManifestFailure(Lifecycle::WriteManifest());
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se encuentra el archivo " +
                                            QFileInfo(Lifecycle::ManifestPath()).fileName()});
}

TEST_F(HelpManifestTest, AManifestCutShortByAFullDiskIsReportedAndNotKept) {
  {
    // 100 bytes is less than the 680-byte text, so the write is cut short and nothing of it may
    // remain.
    FileSizeLimit full(100);
    ScriptedDialogs none;
    EXPECT_FALSE(Lifecycle::WriteManifest());
  }
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// With no program to open them, "Ayuda de este programa" and "Donar" say that
// no program could, where the document or the page is, and what to install.
TEST_F(HelpManifestTest, HelpAndDonationWithoutAProgramToOpenThemSayWhatToInstall) {
  ScriptedDialogs dialogs;
  // Each failed open is followed by its message, so Shown() runs open, message, open, message:
  // index 1 is the first message and index 2 is the donation page's open request.
  dialogs.Expect(Kind::Open, false).ExpectMessage().Expect(Kind::Open, false).ExpectMessage();
  ProgramHelp::ShowProgramHelp();
  ProgramHelp::OpenDonationPage();
  EXPECT_EQ(dialogs.Shown()[2].text, ProgramHelp::DonationPage);
  EXPECT_EQ(dialogs.Messages(),
            (QStringList{"Ningún programa pudo abrir \"" + Folder() +
                             "/appfiles/doc.pdf\". Instale un visor de PDF",
                         QString("Ningún programa pudo abrir \"%1\". Instale un navegador web")
                             .arg(ProgramHelp::DonationPage)}));
  EXPECT_EQ(dialogs.Shown()[1].style,
            (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
  EXPECT_TRUE(QFileInfo::exists(Folder() + "/appfiles/doc.pdf")) << "kept to be opened by hand";
}

TEST_F(HelpManifestTest, TheDonationPageIsHandedToTheDesktop) {
  ScriptedDialogs dialogs;
  // The open succeeds, so no message is scripted.
  dialogs.Expect(Kind::Open, true);
  ProgramHelp::OpenDonationPage();
  EXPECT_EQ(dialogs.Shown()[0].text, ProgramHelp::DonationPage);
}

}  // namespace
