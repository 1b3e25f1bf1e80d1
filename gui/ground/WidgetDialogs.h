#pragma once

#include "core/ground/Dialogs.h"

// The real dialogs: Qt's message, input, file, folder and colour dialogs, and
// the desktop's opener for a document, folder or web address.
class WidgetDialogs : public Dialogs::Responder {
 public:
  Dialogs::Answer Respond(const Dialogs::Request& request) override;
  void Open(const Dialogs::Request& request, Dialogs::OpenFailed failed) override;
};
