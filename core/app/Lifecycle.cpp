/*
 * Carries the program's settings between the modules that own them and config.qcf in the appfiles
 * folder, and writes the manifest beside the executable. Startup claims the temporary folder,
 * loads option names, applies config.qcf through ReadConfig and only then loads the language, so
 * the language name from the file is the one loaded. WriteConfig gathers the settings into a
 * record and writes it, first moving an unreadable file aside. Tool paths leave through
 * Session::StoreAppPath and come back through Session::ResolveAppPath.
 */
#include "core/app/Lifecycle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/convert/ConversionState.h"
#include "core/devices/CdRipper.h"
#include "core/devices/Recorder.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/ConfigRecord.h"
#include "core/ground/FileServices.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"
#include "core/lang/Lang.h"

namespace Lifecycle {

QString ConfigPath() { return ProgramFolder::AppFiles("config.qcf"); }

ConfigRecord GatherConfig() {
  ConfigRecord record;
  // Stored through Session::StoreAppPath; ApplyConfig turns each back with
  // Session::ResolveAppPath.
  record.FfmpegPath = Session::StoreAppPath(FfmpegTools::State().FfmpegPath);
  record.FfplayPath = Session::StoreAppPath(FfmpegTools::State().FfplayPath);
  record.FfprobePath = Session::StoreAppPath(FfmpegTools::State().FfprobePath);
  record.Cdda2wavPath = Session::StoreAppPath(CdRipper::State().Cdda2wavPath);
  record.LanguageName = Lang::State().LanguageName;
  record.FfmpegListsStale = FormatEditor::State().FfmpegListsStale;
  record.Capabilities = FormatEditor::State().Capabilities;
  record.TwoPass = Conversion::State().Choices.TwoPass;
  record.DeleteOriginals = Conversion::State().Choices.DeleteOriginals;
  record.ReplaceFiles = Conversion::State().Choices.ReplaceFiles;
  record.RecBufferSizeMB = Recorder::State().RecBufferSizeMB;
  return record;
}

void ApplyConfig(const ConfigRecord& record) {
  Conversion::State().Choices.TwoPass = record.TwoPass;
  Conversion::State().Choices.DeleteOriginals = record.DeleteOriginals;
  Conversion::State().Choices.ReplaceFiles = record.ReplaceFiles;
  FormatEditor::State().Capabilities = record.Capabilities;
  FormatEditor::State().FfmpegListsStale = record.FfmpegListsStale;
  Recorder::State().RecBufferSizeMB = record.RecBufferSizeMB;
  Lang::State().LanguageName = record.LanguageName;
  CdRipper::State().Cdda2wavPath = Session::ResolveAppPath(record.Cdda2wavPath);
  FfmpegTools::State().FfmpegPath = Session::ResolveAppPath(record.FfmpegPath);
  FfmpegTools::State().FfplayPath = Session::ResolveAppPath(record.FfplayPath);
  FfmpegTools::State().FfprobePath = Session::ResolveAppPath(record.FfprobePath);
  // Emitted only after every field is set, so whoever listens sees the whole record at once.
  emit Session::Events().ConfigApplied();
}

ConfigResult ReadConfig() {
  // A missing file is no failure: every setting keeps its default and the result is empty.
  if (!FileServices::FileExists(ConfigPath())) return {};
  ConfigRecord record;
  // ApplyConfig runs only on Ok, so an unreadable file leaves every setting as it was.
  if (RecordFile::Read(ConfigPath(), record) != RecordFile::Result::Ok)
    return {ConfigFailure::NotRead, "config.qcf"};
  ApplyConfig(record);
  return {};
}

namespace {

// config.qcf.damaged, or "config.qcf (2).damaged" and so on when earlier
// ones are kept already: a damaged file never replaces one kept before.
QString DamagedConfigPath() { return FileServices::UniquePath(ConfigPath() + ".damaged", false); }

// A config.qcf that cannot be read is moved aside before a new one is
// written, so whatever it held can still be recovered. It is checked when the
// new one is written, not remembered from start-up: another copy of the
// program may have written a good file since. False when it cannot be moved.
bool KeepUnreadableConfig() {
  // With no file there is nothing to keep, and writing may go ahead.
  if (!FileServices::FileExists(ConfigPath())) return true;
  ConfigRecord stored;
  if (RecordFile::Read(ConfigPath(), stored) == RecordFile::Result::Ok) return true;
  // A failed move returns false, and WriteConfig then writes nothing, leaving the unreadable file
  // in place.
  return FileServices::MoveFile(ConfigPath(), DamagedConfigPath());
}

}  // namespace

ConfigResult WriteConfig() {
  // Returns success without writing, so config.qcf stays absent and IsFirstRun stays true until a
  // first run's windows are done.
  if (Session::State().FirstRunUnfinished) return {};
  const ConfigRecord record = GatherConfig();
  // mkpath also returns true when the folder already exists.
  if (!QDir().mkpath(ProgramFolder::AppFiles())) return {ConfigFailure::FolderNotMade, "appfiles"};
  // Short-circuit order matters: the old file is moved aside before the write, and when the move
  // fails the write never runs.
  if (!KeepUnreadableConfig() ||
      RecordFile::Write(ConfigPath(), record) != RecordFile::Result::Ok) {
    return {ConfigFailure::NotWritten, "config.qcf"};
  }
  return {};
}

QString ManifestPath() {
  // completeBaseName drops only the last suffix, so an executable "tool.exe" gives
  // "tool.exe.manifest".
  const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return ProgramFolder::Path() + "/" + executable + ".exe.manifest";
}

QByteArray ManifestText() {
  static const char* const lines[] = {
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
      R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1")",
      R"(manifestVersion="1.0">)",
      R"(<assemblyIdentity)",
      R"(    name="Desktop.MediaFrontEnd.VisualStyleApp")",
      R"(    processorArchitecture="x86")",
      R"(    version="1.0.0.0")",
      R"(    type="win32"/>)",
      R"(<description>Windows Shell</description>)",
      R"(<dependency>)",
      R"(    <dependentAssembly>)",
      R"(        <assemblyIdentity)",
      R"(             type="win32")",
      R"(             name="Microsoft.Windows.Common-Controls")",
      R"(             version="6.0.0.0")",
      R"(             processorArchitecture="x86")",
      R"(             publicKeyToken="6595b64144ccf1df")",
      R"(             language="*")",
      R"(        />)",
      R"(    </dependentAssembly>)",
      R"(</dependency>)",
      R"(</assembly>)",
  };
  QByteArrayList text;
  for (const char* line : lines) text << line;
  // Lines are joined with CRLF and no line break follows the last one.
  return text.join("\r\n");
}

bool WriteManifest() {
  const QString path = ManifestPath();
  // An existing file is never overwritten, whatever it holds.
  return FileServices::FileExists(path) ||
         RecordFile::WriteBytes(path, ManifestText()) == RecordFile::Result::Ok;
}

MissingTools FindMissingTools() {
  // Each flag is true when that tool's Exists check fails.
  return {.Ffmpeg = !FfmpegTools::FfmpegExists(),
          .Ffplay = !FfmpegTools::FfplayExists(),
          .Ffprobe = !FfmpegTools::FfprobeExists()};
}

ConfigResult Startup() {
  Session::ClaimOwnTempFolder();
  FfmpegTools::InitOptionNames();
  const ConfigResult read = ReadConfig();
  // Runs after ReadConfig so that the language name read from config.qcf, not the default, is the
  // one loaded.
  Lang::LoadLanguage(Lang::State().LanguageName);
  return read;
}

// Checks existence only, so a damaged config.qcf still counts as a run after the first.
bool IsFirstRun() { return !FileServices::FileExists(ConfigPath()); }

}  // namespace Lifecycle
