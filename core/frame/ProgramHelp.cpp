/*
 * Opens the program's help PDF, first copying it from the built-in resource into the program's
 * files folder when no copy is there yet, and opens the donation page with the desktop's default
 * handler.
 */
#include "core/frame/ProgramHelp.h"

#include <QDir>
#include <QFile>

#include "core/frame/DesktopServices.h"
#include "core/ground/FileServices.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"

namespace ProgramHelp {

QString HelpDocumentPath() { return ProgramFolder::AppFiles("doc.pdf"); }

namespace {

bool WriteHelpDocument() {
  // The folder must exist before the document can be written into it.
  if (!QDir().mkpath(ProgramFolder::AppFiles())) return false;
  QFile resource(":/doc/doc.pdf");
  if (!resource.open(QIODevice::ReadOnly)) return false;
  // Written whole or not at all: a cut document would be opened from then on.
  return RecordFile::WriteBytes(HelpDocumentPath(), resource.readAll()) == RecordFile::Result::Ok;
}

}  // namespace

bool OpenHelpDocument() {
  // Only a missing copy is written; a copy already present is opened without being rewritten, and
  // a failed write opens nothing.
  if (!FileServices::FileExists(HelpDocumentPath()) && !WriteHelpDocument()) return false;
  DesktopServices::ShellOpen(HelpDocumentPath());
  return true;
}

const char* const WebPage = "https://quillmoor.example.org/";
const char* const DonationPage = "https://quillmoor.example.org/donar.html";

void OpenDonationPage() { DesktopServices::ShellOpen(DonationPage); }

}  // namespace ProgramHelp
