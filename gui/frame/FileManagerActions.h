#pragma once

#include <QString>

#include "core/frame/DataFolderManager.h"

// The file manager's buttons as the user meets them: the name or the answer
// asked for, DataFolderManager's action, and the words for what fell short.
namespace FileManagerActions {

// "Nuevo", "Renombrar", "Copiar" and "Eliminar" on the selected entry ("" when
// none); true when the list must be filled again.
bool NewFile(const QString& selected);
bool RenameFile(const QString& selected);
bool CopyFile(const QString& selected);
bool DeleteFile(const QString& selected);

// "Aceptar" with the typed text: asks before replacing a file and says why a
// name was refused; a name to save as left empty is refused without a word.
DataFolderManager::Acceptance AcceptSelection(const QString& text);

}  // namespace FileManagerActions
