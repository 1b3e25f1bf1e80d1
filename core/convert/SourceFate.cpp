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

// Why the output cannot stand for sources read whole: another program's
// file under its name, or one picture where the sources hold many; "" when
// it can.
QString OutputUnfit(const InputRecord& input) {
  if (OutputChanged(input)) return Lang::TxtKeptOutputChanged();
  if (input.OnlyLastPicture) return Lang::TxtKeptOnlyLastPicture();
  return QString();
}

}  // namespace

bool SourceFate::VerdictNeeded(const InputRecord& input) const {
  return State().Choices.DeleteOriginals ||
         (ReplacesFiles() &&
          OlderFileInTheWay(input.Output, input.Desired, ProtectedFiles(input.Place)));
}

void SourceFate::Finish(const InputRecord& input) {
  const QStringList read =
      SourcesOfOutput(input, State().Choices.OutputMode, Session::Files());
  if (State().Choices.DeleteOriginals) {
    TrashWholeSources(input, read);
    ReportUnreadSources(input, read);
  }
  ReplaceOlderFile(input, read);
}

// Only a source read whole goes; the others stay, and say why. A file that
// took a source's name during the run stays whatever was read of it, and
// so does every source of an output that cannot stand for it.
void SourceFate::TrashWholeSources(const InputRecord& input, const QStringList& read) {
  const QString unfit = OutputUnfit(input);
  QStringList whole;
  for (const QString& source : read) {
    const ReadVerdict verdict = input.Verdicts.Of(source);
    if (!input.Staged.Unchanged(source)) {
      if (FileServices::FileExists(source))
        ReportKept(input, source, Lang::TxtDeleteOriginals(), Lang::TxtKeptChanged());
    } else if (verdict == ReadVerdict::Whole && !unfit.isEmpty())
      ReportKept(input, source, Lang::TxtDeleteOriginals(), unfit);
    else if (verdict == ReadVerdict::Whole)
      whole << source;
    else if (verdict == ReadVerdict::Unknown && FileServices::FileExists(source))
      ReportKept(input, source, Lang::TxtDeleteOriginals(), Lang::TxtKeptReadUnknown());
    else if (verdict == ReadVerdict::Damaged && FileServices::FileExists(source))
      ReportKept(input, source, Lang::TxtDeleteOriginals(), Lang::TxtKeptDamaged());
  }
  for (const QString& kept : TrashSources(whole, OutputWritten(input)))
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

// Only a file that was there before the run gives way: an earlier output of
// the same run that took the name keeps it, and this one its numbered name;
// so does a file that took the name, or was written to, while the input
// was converted, for it is not the one the user chose to replace. It gives
// way only to an output that holds all of its sources and can stand for
// them; otherwise the output keeps its numbered name. read: the sources of
// the output.
void SourceFate::ReplaceOlderFile(const InputRecord& input, const QStringList& read) {
  Replacement done = Replacement::NotNeeded;
  if (ReplacesFiles()) {
    const QStringList protectedFiles = ProtectedFiles(input.Place);
    // An output read short keeps its numbered name, which its entry names;
    // of one not known to be whole the older file is listed as kept.
    const ReadVerdict verdict = input.Verdicts.Gravest(read);
    if (verdict != ReadVerdict::Partly && !input.Staged.Unchanged(input.Desired) &&
        OlderFileInTheWay(input.Output, input.Desired, protectedFiles))
      ReportKept(input, input.Desired, Lang::TxtReplaceFiles(), Lang::TxtKeptChanged());
    else if (verdict == ReadVerdict::Whole && !OutputUnfit(input).isEmpty()) {
      if (OlderFileInTheWay(input.Output, input.Desired, protectedFiles))
        ReportKept(input, input.Desired, Lang::TxtReplaceFiles(), OutputUnfit(input));
    } else if (verdict == ReadVerdict::Whole)
      done = ReplaceExisting(input.Output, input.Desired, protectedFiles);
    else if (verdict != ReadVerdict::Partly &&
             OlderFileInTheWay(input.Output, input.Desired, protectedFiles))
      ReportKept(input, input.Desired, Lang::TxtReplaceFiles(),
                 verdict == ReadVerdict::Damaged ? Lang::TxtKeptSourceDamaged()
                                                 : Lang::TxtKeptNewFileUnknown());
    if (done == Replacement::OldFileKept)
      ReportKept(input, input.Desired, Lang::TxtReplaceFiles(),
                 Lang::TxtCannotDeleteFile(input.Desired));
    if (done == Replacement::RenameFailed)
      ReportKept(input, input.Output, Lang::TxtReplaceFiles(),
                 Lang::TxtCannotRenameFile(input.Output));
  }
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
