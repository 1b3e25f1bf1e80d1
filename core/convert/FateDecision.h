#pragma once

#include <QList>

#include "core/convert/SourceVerdict.h"

// What the finishing options make of an output's sources and of an older
// file whose name the output wanted, decided from what is known of them once
// the input's steps ended and its sources were judged. Nothing here looks at
// a file: the run gathers what is known, and its moves carry out the answer.
namespace Conversion {

// One source of the output, as the run knows it at the end.
struct SourceFacts {
  ReadVerdict Verdict = ReadVerdict::Unknown;
  // The name no longer holds the file staged under it: another file took
  // it, the file was written to, or it went.
  bool Changed = false;
  bool There = true;  // a file has the source's name now
};

// The output as the run sees it at the end.
enum class OutputState {
  Fit,              // it holds what ffmpeg wrote, and can stand for its sources
  Empty,            // nothing of it holds anything
  Changed,          // another file took its name, or it was written to, after ffmpeg
  OnlyLastPicture,  // one picture where its sources hold many
  HeaderShort,      // its own header states less than ffmpeg wrote into it
};

// The file under the name the output was asked to have.
enum class OlderFile {
  None,     // the output has that name, or nothing there may give way
  Freed,    // the output has a numbered name, and the name asked for is free now
  There,    // a file of the user's, as it was when the input was staged
  Changed,  // a file other than the staged one, or the staged one written to
};

struct FateFacts {
  bool DeleteAsked = false;   // sources to the trash
  bool ReplaceAsked = false;  // an older file of the name gives way
  QList<SourceFacts> Sources;
  OutputState Output = OutputState::Fit;
  OlderFile Older = OlderFile::None;
};

enum class FileAction {
  Stays,  // nothing to do, nor to say: the file is not there, or another row tells
  Kept,   // stays against the option's asking, listed with the reason
  Goes,   // a source to the trash; the output takes the name asked for
};

// Why a file stays against an option's asking.
enum class KeptReason {
  None,
  Changed,          // the file is not the one staged
  OutputChanged,    // the output is not what ffmpeg wrote
  OnlyLastPicture,  // the output holds one picture of many
  HeaderShort,      // the output's own header states less than was written
  ReadUnknown,      // a source not known to be read whole
  Damaged,          // a source ffmpeg met damage in
  SourceDamaged,    // an older file whose replacement's source is damaged
  NewFileUnknown,   // an older file whose replacement is not known to be whole
};

struct FileFate {
  FileAction Action = FileAction::Stays;
  KeptReason Reason = KeptReason::None;
  bool operator==(const FileFate&) const = default;
};

struct FateDecision {
  QList<FileFate> Sources;  // one for each source of the facts, in their order
  FileFate Older;           // of the file under the name asked for
  bool operator==(const FateDecision&) const = default;
};

// Only a source read whole goes, and only for an output that holds what
// ffmpeg wrote and can stand for it. An older file gives way only to an
// output whose every source was read whole; one read short keeps its
// numbered name, which its own row names.
FateDecision DecideFate(const FateFacts& facts);

}  // namespace Conversion
