/*
 * Lists the external codec definitions the viewer can show: stand-alone .qca and .qcv files, plus
 * codecs that exist only inside .qfm format profiles. It maps a list entry back to its file and
 * kind, and reads a definition from either source. LoadCodecFile records that file and kind in
 * State(), and SaveExePath later rewrites only the program path in it. It also resolves the
 * program path shown to the user into a full path and a starting folder for the program dialog.
 */
#include "core/formats/CodecViewer.h"

#include <QFileInfo>

#include "core/frame/Session.h"
#include "core/ground/FileServices.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"

namespace CodecViewer {

namespace {

bool IsProfile(const QString& path) {
  return QFileInfo(path).suffix().compare("qfm", Qt::CaseInsensitive) == 0;
}

QString CodecFolder() { return ProgramFolder::AppFiles("ecodec"); }

}  // namespace

QStringList CodecEntries() {
  QStringList audio;
  QStringList video;
  // Audio entries come first, then video entries, then profile codecs of each kind added to their
  // own group.
  for (const QString& file : FileServices::ListFiles(CodecFolder(), {"qca"})) {
    audio.append("audio\\" + QFileInfo(file).completeBaseName());
  }
  for (const QString& file : FileServices::ListFiles(CodecFolder(), {"qcv"})) {
    video.append("video\\" + QFileInfo(file).completeBaseName());
  }
  for (const QString& file : FileServices::ListFiles(ProgramFolder::AppFiles("formats"), {"qfm"})) {
    FormatProfile profile;
    // A profile that cannot be read is skipped silently.
    if (RecordFile::Read(file, profile) != RecordFile::Result::Ok) continue;
    const QString base = QFileInfo(file).completeBaseName();
    const QString& audioName = profile.AudioExtCodecName;
    const QString& videoName = profile.VideoExtCodecName;
    // A profile's codec is listed only when no stand-alone file has its name. For example, profile
    // F with audio codec "enc" and no ecodec/enc.qca gives "audio\F\enc".
    if (!audioName.isEmpty() &&
        !FileServices::FileExists(CodecFolder() + "/" + audioName + ".qca")) {
      audio.append("audio\\" + base + "\\" + audioName);
    }
    if (!videoName.isEmpty() &&
        !FileServices::FileExists(CodecFolder() + "/" + videoName + ".qcv")) {
      video.append("video\\" + base + "\\" + videoName);
    }
  }
  return audio + video;
}

bool ReadCodec(const QString& path, bool isVideo, CodecInfo& info) {
  // Cleared first, so a failed read leaves an empty info.
  info = CodecInfo();
  if (IsProfile(path)) {
    FormatProfile profile;
    if (RecordFile::Read(path, profile) != RecordFile::Result::Ok) return false;
    info.Name = isVideo ? profile.VideoExtCodecName : profile.AudioExtCodecName;
    info.Codec = isVideo ? profile.VideoExtCodec : profile.AudioExtCodec;
    return true;
  }
  if (RecordFile::Read(path, info.Codec) != RecordFile::Result::Ok) return false;
  info.Name = QFileInfo(path).completeBaseName();
  return true;
}

bool LoadCodecFile(const QString& path, bool isVideo, CodecInfo& info) {
  if (!ReadCodec(path, isVideo, info)) return false;
  // Remembered only after a successful read, so SaveExePath never targets a file that failed to
  // load.
  State().FilePath = path;
  State().IsVideo = isVideo;
  return true;
}

QString EntryPath(const QString& entry, bool& isVideo) {
  isVideo = !entry.startsWith("audio");
  // Both "audio\" and "video\" are six characters long, so this drops either prefix.
  const QString rest = entry.mid(6);
  const qsizetype slash = rest.lastIndexOf('\\');
  // "video\F\enc" gives formats/F.qfm with isVideo true, and the embedded codec is picked by kind.
  if (slash >= 0) return ProgramFolder::AppFiles("formats/" + rest.left(slash) + ".qfm");
  const QString path = CodecFolder() + "/" + rest + (isVideo ? ".qcv" : ".qca");
  // A stand-alone file is told apart by its extension, so isVideo is cleared; it only matters for
  // profiles.
  isVideo = false;
  return path;
}

ProgramDialogStart ProgramDialogStartFor(const QString& shownPath) {
  ProgramDialogStart start;
  // An empty path, or one that resolves to no folder, starts in the program folder.
  if (!shownPath.isEmpty()) start.Folder = QFileInfo(Session::ResolveAppPath(shownPath)).path();
  if (start.Folder.isEmpty()) start.Folder = ProgramFolder::Path();
  start.FileName = QFileInfo(shownPath).fileName();
  return start;
}

QString ExistingProgram(const QString& shownPath) {
  const QString program = Session::ResolveAppPath(shownPath);
  return FileServices::FileExists(program) ? program : QString();
}

// Reads the file again and changes only ExePath, so everything else is written back as it is on
// disk. It requires a prior LoadCodecFile to have set FilePath.
bool SaveExePath(const QString& exePath) {
  RecordFile::Result status = RecordFile::Result::Ok;
  if (IsProfile(State().FilePath)) {
    FormatProfile profile;
    status = RecordFile::Read(State().FilePath, profile);
    if (status == RecordFile::Result::Ok) {
      (State().IsVideo ? profile.VideoExtCodec : profile.AudioExtCodec).ExePath = exePath;
      status = RecordFile::Write(State().FilePath, profile);
    }
  } else {
    ExtCodecDef codec;
    status = RecordFile::Read(State().FilePath, codec);
    if (status == RecordFile::Result::Ok) {
      codec.ExePath = exePath;
      status = RecordFile::Write(State().FilePath, codec);
    }
  }
  return status == RecordFile::Result::Ok;
}

}  // namespace CodecViewer
