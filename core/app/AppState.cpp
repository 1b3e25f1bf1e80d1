/*
 * Keeps every module's state in one object and hands it out. AppState owns a Parts struct with one
 * state value per module, and each module's State() function reaches its value through
 * AppState::Current(). Making an AppState makes it the current one and remembers the one before,
 * and destroying it puts that one back, so instances nest. Any State() call made while no AppState
 * exists stops the program, so one must be made before the first such call.
 */
#include "core/app/AppState.h"

#include <QtGlobal>

#include "core/convert/ConversionState.h"
#include "core/devices/CdRipper.h"
#include "core/devices/Recorder.h"
#include "core/devices/Streamer.h"
#include "core/editing/EditingProfileEditor.h"
#include "core/editing/FilterEditor.h"
#include "core/formats/CodecViewer.h"
#include "core/formats/ExternalCodecEditor.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/DataFolderManager.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Player.h"
#include "core/frame/Session.h"
#include "core/frame/TextViewer.h"
#include "core/ground/DesktopOpener.h"
#include "core/ground/Dialogs.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"

// Made all at once by make_unique in the constructor and freed with the AppState, so every
// module's state lives exactly as long as the AppState holding it.
struct AppState::Parts {
  ProgramFolder::FolderState programFolder;
  Session::SessionState session;
  Conversion::ConversionState conversion;
  FfmpegTools::ToolsState tools;
  Player::PlayerState player;
  Lang::LanguageState language;
  DesktopServices::DesktopState desktop;
  ToolRunner::RunnerState runner;
  Dialogs::ResponderState dialogs;
  DesktopOpener::OpenerState opener;
  DataFolderManager::ManagerState fileManager;
  TextViewer::TextViewerState textViewer;
  FormatEditor::FormatEditorState formatEditor;
  ExternalCodecEditor::CodecEditorState codecEditor;
  CodecViewer::ViewerState codecViewer;
  EditingProfileEditor::ProfileEditorState profileEditor;
  FilterEditor::FilterEditorState filterEditor;
  CdRipper::CdRipState cdRip;
  Recorder::RecorderState recorder;
  Streamer::StreamerState streamer;
};

namespace {

// The innermost live AppState; null before the first is made and again after the outermost is
// destroyed.
AppState* g_current = nullptr;

}  // namespace

// previous_ is read before this becomes current, so a nested AppState shadows the outer one until
// it is destroyed.
AppState::AppState() : parts_(std::make_unique<Parts>()), previous_(g_current) {
  g_current = this;
}

// This restores the right one only when AppStates are destroyed in the reverse order of their
// making.
AppState::~AppState() { g_current = previous_; }

AppState& AppState::Current() {
  // qFatal aborts, so callers always get a reference and never have to check for null.
  if (!g_current) qFatal("AppState::Current: there is no AppState; main() makes one");
  return *g_current;
}

// Each State() returns a reference into the current AppState, valid only while that AppState
// lives; a nested AppState gives every module fresh default state.
ProgramFolder::FolderState& ProgramFolder::State() {
  return AppState::Current().parts().programFolder;
}
Session::SessionState& Session::State() { return AppState::Current().parts().session; }
Conversion::ConversionState& Conversion::State() { return AppState::Current().parts().conversion; }
FfmpegTools::ToolsState& FfmpegTools::State() { return AppState::Current().parts().tools; }
Player::PlayerState& Player::State() { return AppState::Current().parts().player; }
Lang::LanguageState& Lang::State() { return AppState::Current().parts().language; }
DesktopServices::DesktopState& DesktopServices::State() {
  return AppState::Current().parts().desktop;
}
ToolRunner::RunnerState& ToolRunner::State() { return AppState::Current().parts().runner; }
Dialogs::ResponderState& Dialogs::State() { return AppState::Current().parts().dialogs; }
DesktopOpener::OpenerState& DesktopOpener::State() { return AppState::Current().parts().opener; }
DataFolderManager::ManagerState& DataFolderManager::State() {
  return AppState::Current().parts().fileManager;
}
TextViewer::TextViewerState& TextViewer::State() { return AppState::Current().parts().textViewer; }
FormatEditor::FormatEditorState& FormatEditor::State() {
  return AppState::Current().parts().formatEditor;
}
ExternalCodecEditor::CodecEditorState& ExternalCodecEditor::State() {
  return AppState::Current().parts().codecEditor;
}
CodecViewer::ViewerState& CodecViewer::State() { return AppState::Current().parts().codecViewer; }
EditingProfileEditor::ProfileEditorState& EditingProfileEditor::State() {
  return AppState::Current().parts().profileEditor;
}
FilterEditor::FilterEditorState& FilterEditor::State() {
  return AppState::Current().parts().filterEditor;
}
CdRipper::CdRipState& CdRipper::State() { return AppState::Current().parts().cdRip; }
Recorder::RecorderState& Recorder::State() { return AppState::Current().parts().recorder; }
Streamer::StreamerState& Streamer::State() { return AppState::Current().parts().streamer; }
