#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/frame/FfmpegOptionNames.h"
#include "core/frame/MediaInfo.h"
#include "core/ground/EditorFiles.h"
#include "core/ground/FfmpegCapabilities.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/RecordFile.h"
#include "core/lang/ParamCaptions.h"

// The format editor's module: the profile being edited and its life cycle,
// the capability lists read from the installed ffmpeg (cached in config.qcf),
// the parameter rows by category, and the imports. The editor window follows
// it through Events(). One file per concern: FormatEditor.cpp (the profile's life
// cycle and its external codecs), CapabilityLists.cpp, ParamRows.cpp and
// ProfileImports.cpp.
namespace FormatEditor {

void ResetCapabilityLists();

// appfiles/formats/.qfm: the nameless profile behind "<Manual>".
QString ScratchProfilePath();

// The editing state ---------------------------------------------------------

// Categories of rows, in the order the format editor offers them.
enum class Category : uint8_t { Input = 0, OutputGeneral = 1, OutputAudio = 2, OutputVideo = 3 };

// Empties the editing state (start of a run, and each test).
void ResetEditState();

// appfiles/formats: where every profile lives.
QString FormatsFolder();

// Writes CurrentFormat to path, asking for a name first when path is "" (the
// chosen name is written back into path). Done when the file was written; a
// write that fails is a failure without a name.
[[nodiscard]] EditorFiles::Outcome SaveFormat(QString& path);
// Loads path, or a profile the user chooses when path is "", into
// CurrentFormat; outside scratch mode the profile being edited is closed first
// (with askSave). Done when a profile was put in place. A file that cannot be
// read is a failure by its path; a named profile that has gone is one by its
// base name, and becomes an empty profile of that name (unless its file
// cannot be made, a second failure by its path).
[[nodiscard]] EditorFiles::Outcome LoadFormat(QString& path, const EditorFiles::AskSave& askSave);
// When the profile changed, asks askSave with the file's base name in quotes
// ("" without a name) whether to save it (Cancel keeps it open), then empties
// the editor. Done unless the user cancelled or the save failed.
[[nodiscard]] EditorFiles::Outcome CloseFormat(const EditorFiles::AskSave& askSave);
bool IsFormatChanged();
void UndoChanges();
// Empties the profile but keeps its external codecs (with their values emptied).
void ClearAll();
// Empties the fields that the rows of CurrentCategory show.
void ClearCategory();

// The changed test on two records: the plain fields, then of each embedded
// codec in use only its texts and the values the user sets.
bool ProfilesDiffer(const FormatProfile& current, const FormatProfile& saved);
// A codec's parameter values back to their empty state: switches "0", others "".
void EmptyCodecValues(ExtCodecDef& codec);

// The capability lists -------------------------------------------------------

// The parsers of ffmpeg's tables; each adds the names it finds, in ffmpeg's
// order, to the lists it is given.
void ParseCodecTable(const QString& output, const QString& header, DynArray<QString>& audio,
                     DynArray<QString>& video, DynArray<QString>& subtitle);
void ParseFormatTable(const QString& output, DynArray<QString>& demuxers,
                      DynArray<QString>& muxers);
void ParsePixelFormatTable(const QString& output, DynArray<QString>& inputFormats,
                           DynArray<QString>& outputFormats);

// How reading the lists from ffmpeg went. Whenever they were not read, the
// lists and FfmpegListsStale stay as they were, so that they are read again.
enum class CapabilityLoad {
  Read,        // the lists were rebuilt
  NotStarted,  // ffmpeg could not start: the lists were rebuilt short, and stay so
               // until the tool paths are set again
  NotRead,     // another tool has the runner, or the user stopped a listing
  Failed,      // ffmpeg failed, or answered a listing with no table to read
};
struct CapabilityReading {
  CapabilityLoad load = CapabilityLoad::NotRead;
  // Failed: the switch whose listing gave no table ("-formats"), and how
  // ffmpeg ended when it failed; "" when it ended well with nothing to read.
  QString option{};
  QString failure{};
};
// Rebuilds the ten lists from ffmpeg's tables and clears FfmpegListsStale.
[[nodiscard]] CapabilityReading LoadFfmpegCapabilities();

// The parameter rows -----------------------------------------------------------

// What a row edits: a field of the profile, a parameter of the embedded codec,
// or one of the ffmpeg options that the codec leaves editable.
struct RowTarget {
  enum Kind { TextField, FlagField, CodecParam, CodecOption } kind = TextField;
  QString FormatProfile::*text = nullptr;
  bool FormatProfile::*flag = nullptr;
  int index = 0;  // the parameter's index in Params, or j of Editable/Values
};

struct ParamRow {
  QString caption;
  QString value;
  QStringList list;
  bool listOnly = false;
  bool disabled = false;
  RowTarget target;
};

// The rows of a category for a profile, in the order the editor shows them.
QList<ParamRow> CategoryRows(const FormatProfile& profile, Category category,
                             const ParamCaptions& captions);
// Stores text into what row `row` of the category stands for; false when that
// row does not exist or may not be edited.
bool StoreRowValue(FormatProfile& profile, Category category, int row, const QString& text);

// Rebuilds the rows of the category from CurrentFormat: ParamRowCount takes
// their number and Events() hands them to the window.
void BuildCategoryParams(Category category);

// Imports ----------------------------------------------------------------------------

// Takes every option it knows out of an ffmpeg output-option text and an
// input-option text into the profile's fields; what is left of each becomes
// its extra parameters. The texts are read word by word as a shell reads
// them, and each value and the rest keep their words as typed, quotes
// included. Values found overwrite, absent ones change nothing.
void ImportOptions(FormatProfile& profile, const QString& outputText, const QString& inputText);
// ImportOptions on CurrentFormat, then the rows are rebuilt.
void ImportCommandLine(const QString& outputOptions, const QString& inputOptions);

// One line of the probe list: the line shown (an English label and the
// value), the value a tick copies, and where it goes: a field of the profile,
// or, for a codec tag, the tag option in the output extra parameters.
struct ProbedValue {
  QString line;
  QString value;
  QString FormatProfile::*field = nullptr;
  QString FfmpegOptionNames::*tagOption = nullptr;
};
// The fifteen lines of the probe list, from the file's probe and its path
// (the extension).
QList<ProbedValue> ProbedValues(const MediaInfo& info, const QString& path);
// Copies the ticked values into the profile; an empty value copies nothing.
// A field's value goes into the command as it is stored: one that is no
// plain word (a blank, a quote, a line break) is not copied, and its line is
// given back. A tag goes into the extra parameters quoted as one word.
QStringList CopyProbedValues(FormatProfile& profile, const QList<ProbedValue>& values,
                             const QList<bool>& ticked);
// extraParams with the whole value of the option (the word after it, quotes
// included) replaced in place by the tag as one word, or the option and tag
// added at the end.
QString SetTagOption(const QString& extraParams, const QString& option, const QString& tag);
// What an import of probed values did: nothing when no line was ticked,
// else the lines not copied because their values are no plain word.
struct ProbedImport {
  bool NothingTicked = false;
  QStringList Refused;
  bool operator==(const ProbedImport&) const = default;
};
// CopyProbedValues on CurrentFormat and a rebuild of the rows, unless no
// line is ticked.
ProbedImport ImportProbedValues(const QList<ProbedValue>& values, const QList<bool>& ticked);

// External codecs ------------------------------------------------------------------

// appfiles/ecodec/<name>.qca (audio) or .qcv (video).
QString ExtCodecPath(bool isVideo, const QString& name);
// A definition just read, made ready for the profile: the option values
// emptied to the bounds of Editable and every switch off.
void PrepareExtCodec(ExtCodecDef& codec);
// Embeds <name>.qca or .qcv, or a definition the user chooses when name is "".
// Done when it was embedded; a file that is missing is a failure by its path,
// one that cannot be read a failure by its base name.
[[nodiscard]] EditorFiles::Outcome LoadExternalCodec(bool isVideo, const QString& name);
// Drops the embedded definition. When its file has gone, askRemoved asks
// first whether to go on, and only Yes does.
void UnloadExternalCodec(bool isVideo, const std::function<Dialogs::Button()>& askRemoved);
// True while the profile embeds an audio or video external codec.
bool HasExternalCodec(bool isVideo);
// The embedded definition's encoder program as a full path; "" when it has none.
QString CodecExeLocation(bool isVideo);
// Points the embedded definition at another encoder program, stored relative
// to the program folder when inside it.
void SetCodecExe(bool isVideo, const QString& chosen);

// What the editor window listens to.
class Notifier : public QObject {
  Q_OBJECT

 signals:
  // The profile was loaded, emptied or given other external codecs: the
  // window's external-codec menus follow.
  void ProfileChanged(const FormatProfile& profile);
  // The rows of a category were rebuilt; the window shows them.
  void RowsBuilt(FormatEditor::Category category, const QList<FormatEditor::ParamRow>& rows);
};

// The notifier of the running program's state: a window connects to it when
// it is made, and its connections go with that state.
Notifier& Events();

// What ffmpeg can do, as the editor lists it, and the format profile being edited.
struct FormatEditorState {
  // Set when the lists must be rebuilt from ffmpeg before the format editor opens.
  bool FfmpegListsStale = false;
  FfmpegCapabilities Capabilities;
  FormatProfile CurrentFormat;
  // The profile as last loaded or saved: the reference for the changed test.
  FormatProfile SavedFormat;
  // Full path of the .qfm being edited; "" = no file yet.
  QString CurrentFormatFile;
  // Set while the editor runs on the scratch profile ("<Manual>").
  bool TempFormatMode = false;
  Category CurrentCategory = Category::OutputGeneral;
  int ParamRowCount = 0;
  // What the module tells the windows made while this state runs.
  Notifier Events;
};

// This module's part of the running program's AppState.
FormatEditorState& State();

}  // namespace FormatEditor
