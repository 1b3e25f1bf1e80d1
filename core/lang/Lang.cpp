/*
 * Turns numbered table lines into the program's messages, questions, input prompts and captions in
 * the language in force, which lives in the shared LanguageState. LoadLanguage chooses a table (an
 * empty one for Spanish, a built-in resource, or a decoded custom .qlg file), stores it, swaps
 * Qt's own translator and then calls the installed window translator. LineText reads the stored
 * table, or the Spanish resource while that table is empty. DesktopText reads a second, smaller
 * table chosen from the same state. Every message box goes through Box, which titles it with
 * BoxTitle and passes its text through TxtWithCausesSaid.
 */
#include "core/lang/Lang.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <optional>

#include "core/ground/AnsiText.h"
#include "core/ground/Dialogs.h"
#include "core/ground/FileServices.h"
#include "core/ground/MessageFit.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"

namespace Lang {

namespace {

using Dialogs::Buttons;
using Dialogs::Icon;
using Dialogs::MessageStyle;

// Box styles shared by the procedures below; kPlain takes every default of Dialogs::MessageStyle.
constexpr MessageStyle kPlain{};
constexpr MessageStyle kYesNoCancel{Buttons::YesNoCancel};
constexpr MessageStyle kYesNo{Buttons::YesNo};
constexpr MessageStyle kYesNoQuestion{Buttons::YesNo, Icon::Question};
constexpr MessageStyle kStop{Buttons::Ok, Icon::Stop};
constexpr MessageStyle kInformation{Buttons::Ok, Icon::Information};
constexpr MessageStyle kExclamation{Buttons::Ok, Icon::Exclamation};

// Qt's boxes break lines at LF alone.
const QString kLineBreak = QStringLiteral("\n");

// Tables are stored as .qlg files are: lines separated by CR LF.
QStringList Lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

// A short table is padded with empty lines and a long one cut, so every line
// can be read.
QStringList SplitTable(const QString& text) {
  // A trailing CR LF leaves one empty last element, which counts toward TableLines like any other
  // line.
  QStringList lines = Lines(text);
  // QList::resize pads with null strings, so a 500-line file gains 37 empty lines and a 600-line
  // file loses its last 63.
  lines.resize(TableLines);
  return lines;
}

// The lines of a text among the program's resources, stored in UTF-8; an
// empty list when it cannot be read.
QStringList ResourceLines(const QString& path) {
  QFile file(path);
  // An unreadable resource gives an empty list, which callers treat as "no table".
  if (!file.open(QIODevice::ReadOnly)) return {};
  return Lines(QString::fromUtf8(file.readAll()));
}

// Read from the resources once, on first use; every later call reuses the same list.
const QStringList& SpanishTable() {
  static const QStringList table = BuiltInTable(BuiltInLanguage::Spanish);
  return table;
}

// The text a procedure shows while Spanish is in force: the Spanish line, except
// for line 96, which carries the blank that its callers put after it.
QString BuiltInText(int line) {
  if (line == 96) return QStringLiteral("Errores: ");
  return SpanishTable().value(line - 1);
}

// The one path to a message box: the text is passed through TxtWithCausesSaid and titled with
// BoxTitle.
Dialogs::Button Box(const QString& text, MessageStyle style) {
  return Dialogs::MsgBox(TxtWithCausesSaid(text), style, BoxTitle());
}
Dialogs::Button Show(int line, MessageStyle style) { return Box(LineText(line), style); }
// The table line, a blank and then the argument, always with the stop icon.
void ShowWith(int line, const QString& name) { Box(LineText(line) + " " + name, kStop); }
QString Input(int line, const QString& defaultText) {
  return Dialogs::InputBox(LineText(line), BoxTitle(), defaultText);
}

// Speaks both languages whatever table is in force, because it reports a load that has just
// failed.
void Bilingual(const char* spanish, const char* english) {
  Box(QString::fromUtf8(spanish) + kLineBreak + QString::fromUtf8(english), kStop);
}

// The table of a custom language, or nothing when it cannot be loaded (the user
// has been told why).
std::optional<QStringList> ReadCustomTable(const QString& name) {
  const QString path = LanguageFilePath(name);
  // Checked first so that a missing file gets its own message rather than the generic load
  // failure.
  if (!FileServices::FileExists(path)) {
    Bilingual("No se encuentra el archivo de lenguaje", "The language file is not found");
    return std::nullopt;
  }
  QByteArray bytes;
  if (RecordFile::ReadBytes(path, bytes) != RecordFile::Result::Ok) {
    Bilingual("No se pudo cargar el lenguaje", "Could not load language");
    return std::nullopt;
  }
  // Custom files are decoded with AnsiText, unlike the built-in resources, which are UTF-8.
  return SplitTable(AnsiText::Decode(bytes));
}

std::optional<QStringList> TableOf(const QString& name) {
  // An empty table, not nullopt: LoadLanguage stores it, and an empty Msg is what puts Spanish in
  // force.
  if (name == QLatin1String("<Spanish>")) return QStringList();
  if (name == QLatin1String("<English>")) return BuiltInTable(BuiltInLanguage::English);
  if (name == QLatin1String("<Portuguese>")) return BuiltInTable(BuiltInLanguage::Portuguese);
  // Any name other than the three exact built-in names is taken as the base name of a custom file.
  return ReadCustomTable(name);
}

// The base name of Qt's translation for a language, "" for Qt's English.
QString QtTranslationName(const QString& name) {
  if (name == QLatin1String("<Spanish>")) return QStringLiteral("qtbase_es");
  // The built-in Portuguese table is Brazilian ("arquivo").
  if (name == QLatin1String("<Portuguese>")) return QStringLiteral("qtbase_pt_BR");
  // English and every custom language fall here, so LoadQtTranslation installs nothing and Qt's
  // English shows.
  return QString();
}

// The object name that marks the translator installed here, so the next load can find and remove
// it.
const char* const kQtTranslator = "QtTranslation";

// A line of the desktop table of the language in force: Spanish's while no
// table is loaded, else English's but for the built-in Portuguese.
BuiltInLanguage DesktopTable() {
  // A custom language has no desktop table of its own, so it gets English's.
  return State().Msg.isEmpty()                                   ? BuiltInLanguage::Spanish
         : State().LanguageName == QLatin1String("<Portuguese>") ? BuiltInLanguage::Portuguese
                                                                 : BuiltInLanguage::English;
}

QString DesktopText(int line) {
  // The enum value names the resource, e.g. English (102) reads ":/lang/desktop-102.txt"; a line
  // is read back from the resource on every call.
  return ResourceLines(QStringLiteral(":/lang/desktop-%1.txt").arg(int(DesktopTable())))
      .value(line - 1);
}

Dialogs::Button AskWithName(int desktopLine, const QString& name) {
  // The desktop line's %1 is replaced by the name.
  return Box(DesktopText(desktopLine).arg(name), kYesNoQuestion);
}

}  // namespace

void LoadQtTranslation(const QString& name) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is nothing to install into, so the call does nothing.
  if (!app) return;
  // The translator in use is the application's child of that name.
  delete app->findChild<QTranslator*>(kQtTranslator, Qt::FindDirectChildrenOnly);
  const QString file = QtTranslationName(name);
  if (file.isEmpty()) return;
  // Parented to the application, so it is destroyed with it and can be found again by findChild.
  auto* translator = new QTranslator(app);
  translator->setObjectName(kQtTranslator);
  if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;  // not installed: Qt's English stays
    return;
  }
  QCoreApplication::installTranslator(translator);
}

// Stores a plain function pointer; it stays null until installed, and LoadLanguage calls it after
// each load that succeeds.
void InstallWindowTranslator(WindowTranslator translate) { State().RetranslateWindows = translate; }

void LoadLanguage(const QString& name) {
  // Nothing to load: the language in force stays, with its table.
  if (name.isEmpty()) return;
  std::optional<QStringList> table = TableOf(name);
  // A failed load has already shown its bilingual box; Msg, the Qt translator and LanguageName all
  // stay as they were.
  if (!table) return;
  // Msg is replaced before the windows are retranslated, so LineText already gives them the new
  // table.
  State().Msg = *std::move(table);
  LoadQtTranslation(name);
  if (State().RetranslateWindows) State().RetranslateWindows();
  State().LanguageName = name;
}

QString LanguageFolder() { return ProgramFolder::AppFiles("lang"); }

// A base name such as "Catalan" becomes "<language folder>/Catalan.qlg".
QString LanguageFilePath(const QString& name) { return LanguageFolder() + "/" + name + ".qlg"; }

QStringList CustomLanguages() {
  QStringList names;
  for (const QString& path : FileServices::ListFiles(LanguageFolder(), {"qlg"})) {
    // completeBaseName drops only the last suffix, so "my.lang.qlg" lists as "my.lang" and
    // LanguageFilePath maps it back to the same file.
    names << QFileInfo(path).completeBaseName();
  }
  return names;
}

SaveResult SaveLanguageFile(const QString& name, const QStringList& lines) {
  // The folder is created only when it is absent; a folder that cannot be made gives NoFolder
  // before any name is looked at.
  if (!FileServices::FolderExists(LanguageFolder()) && !QDir().mkpath(LanguageFolder())) {
    return SaveResult::NoFolder;
  }
  const QString path = LanguageFilePath(name);
  if (FileServices::FileExists(path)) return SaveResult::Exists;
  // A name that holds a folder separator would write outside the language folder.
  if (!FileServices::IsValidFileName(name)) return SaveResult::WriteFailed;
  // Written whole or not at all: a full disk leaves no cut language behind.
  const RecordFile::Result written =
      RecordFile::WriteBytes(path, AnsiText::Encode(lines.join("\r\n")));
  // Any result other than Ok from RecordFile is reported as WriteFailed.
  return written == RecordFile::Result::Ok ? SaveResult::Saved : SaveResult::WriteFailed;
}

QStringList BuiltInTable(BuiltInLanguage language) {
  QStringList lines = ResourceLines(QStringLiteral(":/lang/%1.txt").arg(int(language)));
  // A missing resource is left empty rather than padded, so loading it leaves Msg empty, as
  // Spanish does.
  if (!lines.isEmpty()) lines.resize(TableLines);  // as SplitTable fits a table
  return lines;
}

QString LineText(int line) {
  // An empty table means Spanish is in force, so the text comes from the built-in Spanish
  // resource.
  if (State().Msg.isEmpty()) return BuiltInText(line);
  return State().Msg.value(line - 1);
}

QString BoxTitle() {
  // Only a null title falls back to the program's name; an empty, non-null title stays empty.
  return State().BoxTitle.isNull() ? QStringLiteral("Quillmoor 2.0") : State().BoxTitle;
}

void SetBoxTitle(const QString& title) { State().BoxTitle = title; }

// Each of these shows one fixed table line with the stop icon and no argument.
void MsgTrackListFailed() { Show(2, kStop); }
void MsgEnterOutputDir() { Show(4, kStop); }
void MsgNoTrackSelected() { Show(6, kStop); }
void MsgFileExists() { Show(9, kStop); }
void MsgNoParameters() { Show(22, kStop); }
void MsgNoFilesSelected() { Show(23, kStop); }
void MsgSelectTwoFiles() { Show(24, kStop); }
void MsgStopBeforeExit() { Show(25, kStop); }
void MsgInvalidTag() { Show(50, kStop); }
void MsgNoExecutable() { Show(52, kStop); }
void MsgTagExists() { Show(56, kStop); }
void MsgNoFormat() { Show(57, kStop); }
void MsgNoCodec() { Show(58, kStop); }
void MsgSelectOption() { Show(59, kStop); }
void MsgSelectTestFile() { Show(60, kStop); }
void MsgNoTestDuration() { Show(63, kStop); }
void MsgCannotExtractFrames() { Show(64, kStop); }
void MsgDetectEdgesFailed(const QString& failure) {
  // The failure goes on its own line and only when there is one, so an empty failure leaves no
  // blank line.
  Box(failure.isEmpty() ? LineText(65) : LineText(65) + '\n' + failure, kStop);
}
void MsgBadExtractFormat() { Show(69, kStop); }
void MsgFormatCannotExtract() { Show(70, kStop); }
void MsgNoExtCodecInfo() { Show(73, kStop); }
void MsgFormatProfileReadError() { Show(74, kStop); }
void MsgEditProfileReadError() { Show(77, kStop); }
void MsgAllTracksRemoved() { Show(78, kStop); }
void MsgAudioEditCmdError() { Show(80, kStop); }
void MsgTrimCmdError() { Show(82, kStop); }
void MsgAudioEncodeCmdError() { Show(84, kStop); }
void MsgVideoEncodeCmdError() { Show(85, kStop); }
void MsgNoFileExtension() { Show(87, kStop); }
void MsgFiltersNeedFileOutput() { Show(88, kStop); }
void MsgInvalidTestDuration() { Show(89, kStop); }
void MsgNoOutputPath() { Show(93, kStop); }
void MsgNoFilesInList() { Show(94, kStop); }
void MsgInvalidDuration() { Show(118, kStop); }
void MsgFormatUsesExtCodec() { Show(119, kStop); }
void MsgInvalidBufferSize() { Show(122, kStop); }
void MsgNoSource() { Show(124, kStop); }
void MsgNoAddress() { Show(125, kStop); }
void MsgInvalidRepeatCount() { Show(126, kStop); }
void MsgFfmpegNotFound() { Show(127, kStop); }
void MsgFfplayNotFound() { Show(128, kStop); }
void MsgFfprobeNotFound() { Show(129, kStop); }

void MsgFileNotFound(const QString& name) { ShowWith(1, name); }
void MsgCannotCreateDir(const QString& name) { ShowWith(5, name); }
void MsgCannotRenameFile(const QString& name) { ShowWith(7, name); }
void MsgCannotCopyFile(const QString& name) { ShowWith(10, name); }
void MsgCannotDeleteFile(const QString& name) { ShowWith(11, name); }
void MsgCannotCreateFile(const QString& name) { ShowWith(12, name); }
// Unlike ShowWith, the name comes before the line text.
void MsgInvalidFileName(const QString& name) { Box(name + " " + LineText(13), kStop); }
void MsgDirEmpty(const QString& name) { ShowWith(17, name); }
void MsgCannotReadFile(const QString& name) { ShowWith(18, name); }
void MsgCannotReadFile(const QString& name, const QString& reason) {
  Box(LineText(18) + " " + name + kLineBreak + reason, kStop);
}
void MsgCannotWriteFile(const QString& name) { ShowWith(19, name); }
void MsgCannotLoadExtCodec(const QString& name) { ShowWith(54, name); }
void MsgFilterReadError(const QString& name) { ShowWith(79, name); }
void MsgFormatProfileNotFound(const QString& path) {
  // Only the base name is shown, e.g. "/profiles/mp4 fast.prf" gives "mp4 fast".
  ShowWith(83, QFileInfo(path).completeBaseName());
}
void MsgEditProfileNotFound(const QString& name) { ShowWith(86, name); }
void MsgFiltersMissing(const QString& list) { Box(LineText(67) + kLineBreak + list, kStop); }
void MsgFfmpegError(const QString& errorText) {
  Box(LineText(120) + kLineBreak + errorText, kStop);
}
// Fixed text that skips the tables, though it still passes through Box.
void MsgOverflow() { Box("Error 6\nDesbordamiento", kStop); }

void MsgHowToStopFfplay() { Show(53, kPlain); }
void MsgConfirmParamChanges() { Show(526, kPlain); }
void MsgStopProcessFirst() { Show(108, kInformation); }
// The icon depends on whether a table is loaded: information in Spanish, stop otherwise.
void MsgSelectFileForTest() { Show(92, State().Msg.isEmpty() ? kInformation : kStop); }

Dialogs::Button AskReplaceFile() { return Show(16, kYesNoCancel); }
Dialogs::Button AskSaveChanges(const QString& name) {
  QString text = LineText(20) + " " + name + " " + LineText(21);
  // Lines that already carry their blank would otherwise show two.
  return Box(text.replace("  ", " "), kYesNoCancel);
}
Dialogs::Button AskContinueCodecRemoved() { return Show(55, kYesNoCancel); }
Dialogs::Button AskFindAudioCodecExe() { return Show(75, kYesNo); }
Dialogs::Button AskFindVideoCodecExe() { return Show(76, kYesNo); }
Dialogs::Button AskStopConversion() { return Show(107, kYesNoCancel); }
Dialogs::Button AskSaveExePath() { return Show(525, kYesNo); }

Dialogs::Button AskSendToTrash(const QString& name) { return AskWithName(1, name); }
Dialogs::Button AskDeleteForGood(const QString& name) { return AskWithName(2, name); }

void MsgOutputInWorkingFolder() {
  QString choice = LineText(137).trimmed();
  // A choice read as "Output folder:" is shown as "Output folder", since the desktop text quotes
  // it inside a sentence.
  if (choice.endsWith(':')) choice.chop(1);
  Box(DesktopText(3).arg(choice), kStop);
}
QString TxtNothingWritten() { return DesktopText(4); }
namespace {
// Seconds with one decimal, with a decimal comma but in English.
QString SecondsText(double value) {
  QString text = QString::number(value, 'f', 1);
  // QString::number rounds to one decimal, e.g. 12.34 gives "12.3", shown as "12,3" in Spanish,
  // Portuguese and with no table loaded.
  return DesktopTable() != BuiltInLanguage::English ? text.replace('.', ',') : text;
}
}  // namespace
QString TxtPartlyRead(double readSeconds, double totalSeconds) {
  return DesktopText(5).arg(SecondsText(readSeconds), SecondsText(totalSeconds));
}
QString TxtOutputLeftOut(qint64 characters) {
  // Characters are divided by 1,048,576, so 3,145,728 characters show as "3.0", or "3,0" outside
  // English.
  return DesktopText(24).arg(SecondsText(double(characters) / (1 << 20)));
}
// Each arg fills the lowest remaining placeholder, so got goes into %1 and held into %2.
QString TxtJoinedPictures(qint64 got, qint64 held) { return DesktopText(20).arg(got).arg(held); }
QString TxtJoinedSoundPackets(qint64 got, qint64 held) {
  return DesktopText(21).arg(got).arg(held);
}
QString TxtJoinGap(double seconds, double heldSeconds) {
  return DesktopText(22).arg(SecondsText(seconds), SecondsText(heldSeconds));
}
QString TxtKeptReadUnknown() { return DesktopText(9); }
QString TxtKeptNewFileUnknown() { return DesktopText(10); }
QString TxtKeptDamaged() { return DesktopText(12); }
QString TxtKeptSourceDamaged() { return DesktopText(13); }
QString TxtKeptCutShort() { return DesktopText(39); }
QString TxtKeptChanged() { return DesktopText(18); }
QString TxtTrueOrFalse(bool value) { return DesktopText(value ? 26 : 27); }
QString TxtKeptOutputChanged() { return DesktopText(28); }
QString TxtKeptOnlyLastPicture() { return DesktopText(29); }
QString TxtKeptHeaderShort(double statedSeconds, double writtenSeconds) {
  return DesktopText(47).arg(SecondsText(statedSeconds), SecondsText(writtenSeconds));
}
QString TxtKeptHeaderStreams(qint64 stated, qint64 written) {
  return DesktopText(48).arg(stated).arg(written);
}
QString TxtKeptHeaderUnread() { return DesktopText(49); }
void MsgAnotherToolRunning() { Box(DesktopText(6), kInformation); }
QString TxtProbeFailedSilently(int code) { return DesktopText(32).arg(code); }
QString TxtProbeAnswerUnreadable() { return DesktopText(33); }
// Integer division to whole millions: 64,000,000 gives 64, and anything under a million gives 0.
QString TxtProbeAnswerTooLong(qsizetype mostChars) {
  return DesktopText(50).arg(mostChars / 1000000);
}
void MsgDevicesUnlisted(const QString& failure) {
  // The failure, when there is one, comes before the desktop line and on its own line.
  Box(failure.isEmpty() ? DesktopText(34) : failure + '\n' + DesktopText(34), kExclamation);
}
QString TxtStreamFailed(int code) { return DesktopText(35).arg(code); }
QString TxtToolFailure(const QString& program, const ToolRunner::RunOutcome& run) {
  // A tool that never started is named by the program as given, not by its file name.
  if (run.result == ToolRunner::RunResult::NotStarted) return DesktopText(36).arg(program);
  // A busy runner, a stopped run or exit code 0 is not a failure, and the empty text tells the
  // caller to show nothing.
  if (run.result == ToolRunner::RunResult::Busy || run.stopped || run.exitCode == 0) return {};
  return DesktopText(37).arg(QFileInfo(program).fileName(), QString::number(run.exitCode));
}
namespace {
// The last lines with more than blanks of a tool's words, each as a message shows it.
QString LastLines(const QString& words) {
  // Only the last eight lines that hold more than blanks are kept; ten such lines keep lines three
  // to ten.
  constexpr int MostLines = 8;
  QStringList lines;
  for (const QString& line : words.split('\n')) {
    // Lines are trimmed before MessageFit::Shortened, so indentation does not count toward the
    // length a message shows.
    if (!line.trimmed().isEmpty()) lines << MessageFit::Shortened(line.trimmed());
  }
  return lines.mid(qMax(0, lines.size() - MostLines)).join('\n');
}
}  // namespace
QString TxtToolEnded(const QString& program, const ToolRunner::ProcessEnd& end) {
  const QString name = QFileInfo(program).fileName();
  const QString code = QString::number(end.ExitCode());
  const QString said = LastLines(end.lastWords);
  if (said.isEmpty()) return DesktopText(37).arg(name, code);
  return DesktopText(40).arg(name, code) + '\n' + said;
}
QString TxtCouldNotPlay(const QString& program, const QString& lastWords) {
  return DesktopText(41).arg(QFileInfo(program).fileName()) + '\n' + LastLines(lastWords);
}
QString TxtToolSaidNothing(const QString& program) {
  return DesktopText(51).arg(QFileInfo(program).fileName());
}
QString TxtToolAnswerUnreadable(const QString& program, const QString& said) {
  return DesktopText(52).arg(QFileInfo(program).fileName()) + '\n' + LastLines(said);
}
QString TxtEditingOptionsCaption() { return DesktopText(53); }
QString TxtVolumeCaption() { return DesktopText(54); }
void MsgToolNotStarted(const QString& program) { Box(DesktopText(36).arg(program), kExclamation); }
void MsgFfmpegListUnread(const QString& option, const QString& failure) {
  const QString unread = DesktopText(42).arg(option);
  Box(failure.isEmpty() ? unread : failure + '\n' + unread, kExclamation);
}
QString TxtOriginalKept() { return DesktopText(43); }
QString TxtWithCausesSaid(const QString& text) {
  // English, and so every custom language, keeps the system's words as they are.
  if (DesktopTable() == BuiltInLanguage::English) return text;
  // The words of the C library's messages, as the tools print them.
  static const struct {
    const char* systemWords;
    int line;
  } causes[] = {{"No such file or directory", 44},
                {"Permission denied", 45},
                {"No space left on device", 46}};
  QString said = text;
  for (const auto& cause : causes) {
    const QString words = QLatin1String(cause.systemWords);
    const QString withCause = DesktopText(cause.line) + ": " + words;
    if (!said.contains(withCause)) said.replace(words, withCause);
  }
  return said;
}
void MsgToolFailure(const QString& failure) { Box(failure, kStop); }
void MsgTracksNotRipped(const QStringList& tracks) {
  QStringList shown;
  // Each track is shortened to what a message shows; the paths of MsgNotRegularFiles below are
  // joined unchanged.
  for (const QString& track : tracks) shown << MessageFit::Shortened(track);
  Box(DesktopText(38) + "\n" + shown.join('\n'), kStop);
}
void MsgProbedValuesNotWords(const QStringList& lines) {
  QStringList shown;
  for (const QString& line : lines) shown << MessageFit::Shortened(line);
  Box(DesktopText(14) + "\n" + shown.join('\n'), kStop);
}
void MsgNotRegularFiles(const QStringList& paths) {
  Box(DesktopText(19) + "\n" + paths.join('\n'), kStop);
}
void MsgNameNotForFfmpeg(const QString& name) { Box(DesktopText(23).arg(name), kStop); }
void MsgComplexFilterOnDecodedJoin() { Box(DesktopText(25), kStop); }
void MsgNameTooLongForPictures(const QString& name) { Box(DesktopText(30).arg(name), kStop); }
void MsgNoProgramToOpen(const QString& target, Dialogs::OpenFailure why) {
  const bool noOpener = why == Dialogs::OpenFailure::NoOpener;
  const int line = FileServices::FolderExists(target)      ? (noOpener ? 11 : 17)
                   : target.contains(QLatin1String("://")) ? (noOpener ? 8 : 16)
                                                           : (noOpener ? 7 : 15);
  Box(DesktopText(line).arg(target), kStop);
}

QString InputValidFileName(const QString& currentName) {
  QString prompt = LineText(8);
  if (prompt.isEmpty()) prompt = BuiltInText(8);
  // A lone double quote is no valid name, so the box shows at least once.
  QString entry = QStringLiteral("\"");
  // Cancel returns "" and ends the loop; an invalid entry asks again, each time with currentName
  // as the default.
  while (!entry.isEmpty() && !FileServices::IsValidFileName(entry)) {
    entry = Dialogs::InputBox(prompt, BoxTitle(), currentName);
  }
  return entry;
}
QString InputDocParams() { return Input(51, QString()); }
QString InputTestSeconds() { return Input(116, QStringLiteral("20")); }
QString InputBufferSize(const QString& currentSize) { return Input(121, currentSize); }

QString TxtCannotRenameFile(const QString& name) { return LineText(7) + " " + name; }
QString TxtCannotDeleteFile(const QString& name) { return LineText(11) + " " + name; }
QString TxtCannotCreateFile(const QString& name) { return LineText(12) + " " + name; }
QString TxtNotFound() { return LineText(68); }
QString TxtAllFiles() { return LineText(95); }
QString TxtErrors() { return LineText(96); }
QString TxtExtractingAudio() { return LineText(97); }
QString TxtEncodingAudio() { return LineText(98); }
QString TxtPass1() { return LineText(99); }
QString TxtPass2() { return LineText(100); }
QString TxtExtractingVideo() { return LineText(101); }
QString TxtEncodingVideo() { return LineText(102); }
QString TxtMixingAudioVideo() { return LineText(103); }
QString TxtConverting() { return LineText(104); }
QString TxtProcessStartFailed() { return LineText(105); }
QString TxtConvertError() { return LineText(106); }
QString TxtProcessEnded() { return LineText(109); }
QString TxtProcessStopped() { return LineText(110); }
QString TxtTestFinished() { return LineText(111); }
QString TxtFileSize() { return LineText(112); }
QString TxtPlayFileQuestion() { return LineText(113); }
QString TxtCannotCreateOutputDir() { return LineText(114); }
QString TxtViewFilesQuestion() { return LineText(115); }
QString TxtFinished() { return LineText(123); }
QString TxtManual() { return LineText(130); }
QString TxtAutomatic() { return LineText(131); }
QString TxtNone() { return LineText(132); }
QString TxtDeleteOriginals() { return LineText(140); }
QString TxtReplaceFiles() { return LineText(141); }
QString TxtMovingTracks() { return LineText(523); }
QString TxtCannotMoveFiles() { return LineText(524); }

ParamCaptions GetParamCaptions() {
  // The order follows the fields of ParamCaptions, not the line numbers, so each caption must stay
  // in its place when lines are added.
  return {LineText(37), LineText(34), LineText(36), LineText(35), LineText(41), LineText(42),
          LineText(39), LineText(27), LineText(29), LineText(28), LineText(43), LineText(33),
          LineText(30), LineText(38), LineText(32), LineText(31), LineText(44), LineText(40),
          LineText(45), LineText(46), LineText(47), LineText(48), LineText(49)};
}

// Read at each call, so a control that is filled again after a load shows the new language.
QString GettingTrackInfoText() { return LineText(3); }
QString SaveAsLabelText() { return LineText(14); }

}  // namespace Lang
