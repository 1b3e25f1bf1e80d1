#include "core/convert/SourceFate.h"

#include "core/convert/ConversionState.h"
#include "core/convert/FinishingMoves.h"
#include "core/convert/InputStaging.h"
#include "core/frame/Session.h"
#include "core/ground/FileServices.h"
#include "core/lang/Lang.h"

namespace Conversion {

namespace {

// The option replaces an older file: a file, not tracks moved beside each other.
bool ReplacesFiles() {
  return State().Choices.ReplaceFiles &&
         State().Commands.Kind(TableRow::Output) != StageKind::MoveTracks;
}

OutputState OutputStateOf(const InputRecord& input) {
  if (OutputChanged(input) || input.NameTakenMeanwhile) return OutputState::Changed;
  if (input.OnlyLastPicture) return OutputState::OnlyLastPicture;
  if (input.Header.What != HeaderLack::Kind::None) return OutputState::HeaderShort;
  return OutputWritten(input) ? OutputState::Fit : OutputState::Empty;
}

// What the output's header lacks, in words.
QString LackText(const HeaderLack& lack) {
  switch (lack.What) {
    case HeaderLack::Kind::FewerStreams:
      return Lang::TxtKeptHeaderStreams(qint64(lack.Stated), qint64(lack.Written));
    case HeaderLack::Kind::Shorter:
      return Lang::TxtKeptHeaderShort(lack.Stated, lack.Written);
    case HeaderLack::Kind::Unread:
      return Lang::TxtKeptHeaderUnread();
    case HeaderLack::Kind::None:
      break;
  }
  return QString();
}

// The reason in words.
QString KeptText(KeptReason reason, const InputRecord& input) {
  switch (reason) {
    case KeptReason::Changed:
      return Lang::TxtKeptChanged();
    case KeptReason::OutputChanged:
      return Lang::TxtKeptOutputChanged();
    case KeptReason::OnlyLastPicture:
      return Lang::TxtKeptOnlyLastPicture();
    case KeptReason::HeaderShort:
      return LackText(input.Header);
    case KeptReason::ReadUnknown:
      return Lang::TxtKeptReadUnknown();
    case KeptReason::Damaged:
      return Lang::TxtKeptDamaged();
    case KeptReason::SourceDamaged:
      return Lang::TxtKeptSourceDamaged();
    case KeptReason::NewFileUnknown:
      return Lang::TxtKeptNewFileUnknown();
    case KeptReason::None:
      break;
  }
  return QString();
}

}  // namespace

bool SourceFate::VerdictNeeded(const InputRecord& input) const {
  return State().Choices.DeleteOriginals ||
         (ReplacesFiles() &&
          OlderFileInTheWay(input.Output, input.Desired, ProtectedFiles(input.Place)));
}

void SourceFate::Finish(const InputRecord& input) {
  const QStringList read = SourcesOfOutput(input, State().Choices.OutputMode, Session::Files());
  const FateDecision decision = DecideFate(Facts(input, read));
  if (State().Choices.DeleteOriginals) {
    TrashWholeSources(input, read, decision);
    ReportUnreadSources(input, read);
  }
  ReplaceOlderFile(input, decision.Older);
}

// What is known of the input's files now, asked once each. read: the
// sources of the output.
FateFacts SourceFate::Facts(const InputRecord& input, const QStringList& read) const {
  FateFacts facts;
  facts.DeleteAsked = State().Choices.DeleteOriginals;
  facts.ReplaceAsked = ReplacesFiles();
  for (const QString& source : read)
    facts.Sources << SourceFacts{input.Verdicts.Of(source), !input.Staged.Unchanged(source),
                                 FileServices::FileExists(source)};
  facts.Output = OutputStateOf(input);
  if (facts.ReplaceAsked) facts.Older = OlderFileState(input);
  return facts;
}

// Only a file that was there before the run may give way: an earlier output
// of the same run that took the name keeps it, and so do the inputs still
// to come, a folder, and whatever is not a file.
OlderFile SourceFate::OlderFileState(const InputRecord& input) const {
  if (input.Output == input.Desired) return OlderFile::None;
  if (!FileServices::NameTaken(input.Desired)) return OlderFile::Freed;
  if (!OlderFileInTheWay(input.Output, input.Desired, ProtectedFiles(input.Place)))
    return OlderFile::None;
  return input.Staged.Unchanged(input.Desired) ? OlderFile::There : OlderFile::Changed;
}

void SourceFate::TrashWholeSources(const InputRecord& input, const QStringList& read,
                                   const FateDecision& decision) {
  QStringList going;
  for (qsizetype k = 0; k < read.size(); ++k) {
    const FileFate& fate = decision.Sources.at(k);
    if (fate.Action == FileAction::Goes) going << read.at(k);
    if (fate.Action == FileAction::Kept)
      ReportKept(input, read.at(k), Lang::TxtDeleteOriginals(), KeptText(fate.Reason, input));
  }
  for (const QString& kept : TrashSources(going, OutputWritten(input)))
    ReportKept(input, kept, Lang::TxtDeleteOriginals(), Lang::TxtCannotDeleteFile(kept));
}

// When ffmpeg did not tell which files one output read, the files it may
// have read stay, and are listed. read: the files it is known to have read.
void SourceFate::ReportUnreadSources(const InputRecord& input, const QStringList& read) {
  if (State().Choices.OutputMode != OutputOneFile || !input.ReadUnconfirmed) return;
  for (const QString& file : Session::Files())
    if (!read.contains(file) && FileServices::FileExists(file))
      ReportKept(input, file, Lang::TxtDeleteOriginals(), Lang::TxtCannotDeleteFile(file));
}

// The output takes the name asked for, or keeps its numbered name and says
// why the older file stays.
void SourceFate::ReplaceOlderFile(const InputRecord& input, const FileFate& older) {
  Replacement done = Replacement::NotNeeded;
  if (older.Action == FileAction::Kept)
    ReportKept(input, input.Desired, Lang::TxtReplaceFiles(), KeptText(older.Reason, input));
  if (older.Action == FileAction::Goes)
    done = ReplaceExisting(input.Output, input.Desired, ProtectedFiles(input.Place));
  if (done == Replacement::OldFileKept)
    ReportKept(input, input.Desired, Lang::TxtReplaceFiles(),
               Lang::TxtCannotDeleteFile(input.Desired));
  if (done == Replacement::RenameFailed)
    ReportKept(input, input.Output, Lang::TxtReplaceFiles(),
               Lang::TxtCannotRenameFile(input.Output));
  runOutputs_ << (done == Replacement::Replaced ? input.Desired : input.Output);
}

// The files an older file's replacement never takes: the inputs other than
// the ones just converted, whatever their name, and what the run wrote.
QStringList SourceFate::ProtectedFiles(int place) const {
  QStringList kept = Session::Files();
  if (RunJoinsAllFiles())
    kept.clear();
  else
    kept.removeAt(place);
  return kept + runOutputs_;
}

// A file the finishing options could not move is listed with the failures:
// the file, the option, what could not be done, and the input's last step
// with what ffmpeg said, which tell why.
void SourceFate::ReportKept(const InputRecord& input, const QString& file, const QString& option,
                            const QString& description) {
  FailedStep kept;
  kept.File = file;
  kept.Stage = option;
  kept.Description = description;
  kept.Command = input.LastCommand;
  kept.Console = input.LastConsole;
  kept.Kept = true;
  run_.AddError(kept);
}

}  // namespace Conversion
