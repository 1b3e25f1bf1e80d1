#pragma once

#include <QString>
#include <QStringList>

#include "core/ground/Dialogs.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/ParamCaptions.h"

// The program's texts in the language in force. Every text is a numbered line of
// the language table; Spanish is built in, and with Spanish in force no table is
// loaded. Each procedure of the catalogue below names its line and its Spanish text.
namespace Lang {

constexpr int TableLines = 537;

// Makes the named language the one in force: a built-in name or the base name of
// appfiles/lang/<name>.qlg. A load that fails says so and leaves everything as it was.
void LoadLanguage(const QString& name);

// Gives Qt's own texts (standard buttons, file dialogs) the language of this
// name: Qt's Spanish or Brazilian Portuguese translation for the built-in
// tables, Qt's English for English, a custom language or "". LoadLanguage calls
// it; windows already open follow at once.
void LoadQtTranslation(const QString& name);

// Custom language files: appfiles/lang/<name>.qlg.
QString LanguageFolder();
QString LanguageFilePath(const QString& name);
// The names of the custom languages, in the order the folder lists them.
QStringList CustomLanguages();

enum class SaveResult { Saved, NoFolder, Exists, WriteFailed };
// Writes a new language file holding these lines, separated by CR LF. An existing
// file is never replaced, and a failed write leaves no file behind.
SaveResult SaveLanguageFile(const QString& name, const QStringList& lines);

// The languages the program carries, by the resource number of their table.
enum class BuiltInLanguage { Spanish = 101, English = 102, Portuguese = 104 };
QStringList BuiltInTable(BuiltInLanguage language);

// The text of a table line (1 to TableLines) in the language in force: the loaded
// table's line, or the Spanish line when Spanish is in force.
QString LineText(int line);

// The title of every message box: the main window's caption, which the main
// window hands over whenever it changes; "Quillmoor 2.0" while there is none.
QString BoxTitle();
// A null title goes back to "Quillmoor 2.0".
void SetBoxTitle(const QString& title);

// Message boxes with the stop icon. Each procedure is headed by its line and Spanish text.
// 2: "No se pudo obtener la lista de Tracks"
void MsgTrackListFailed();
// 4: "Ingrese un directorio de salida"
void MsgEnterOutputDir();
// 6: "No se seleccionó ningún track"
void MsgNoTrackSelected();
// 9: "Ya existe un archivo con ese nombre"
void MsgFileExists();
// 22: "No se han especificado los parámetros"
void MsgNoParameters();
// 23: "No se han seleccionado archivos"
void MsgNoFilesSelected();
// 24: "Es necesario seleccionar por lo menos 2 archivos"
void MsgSelectTwoFiles();
// 25: "Detenga el proceso antes de salir"
void MsgStopBeforeExit();
// 50: "Debe ingresar una etiqueta que no contenga los caracteres < >"
void MsgInvalidTag();
// 52: "Aún no se especifica el ejecutable"
void MsgNoExecutable();
// 56: "Ya existe un parámetro con esa etiqueta"
void MsgTagExists();
// 57: "No se ha especificado el formato, ingrese ó elija uno de la lista"
void MsgNoFormat();
// 58: "No se ha especificado el codec, ingrese ó elija uno de la lista"
void MsgNoCodec();
// 59: "Seleccione alguna opción de la lista"
void MsgSelectOption();
// 60: "Seleccione un archivo de prueba"
void MsgSelectTestFile();
// 63: "No se dispone información sobre la duración del archivo de prueba"
void MsgNoTestDuration();
// 64: "No se pueden extraer cuadros del archivo de prueba"
void MsgCannotExtractFrames();
// 65: "Error al intentar detectar bordes", and on the next line how ffmpeg
// failed when it did (failure, as TxtToolEnded gives it, or "").
void MsgDetectEdgesFailed(const QString& failure = QString());
// 69: "El formato de extracción no debe requerir codecs externos ni generar múltiples archivos de
// salida"
void MsgBadExtractFormat();
// 70: "El formato no sirve para extraer la pista de audio ó video requerida"
void MsgFormatCannotExtract();
// 73: "No se encontró información de codec externo en el formato seleccionado"
void MsgNoExtCodecInfo();
// 74: "Error al leer el perfil de formato"
void MsgFormatProfileReadError();
// 77: "Error al leer el perfil de edición"
void MsgEditProfileReadError();
// 78: "Se eligió eliminar todas las pistas del archivo"
void MsgAllTracksRemoved();
// 80: "Error al generar los comandos de edición de audio"
void MsgAudioEditCmdError();
// 82: "Error al generar los comandos de recorte de secuencia"
void MsgTrimCmdError();
// 84: "Error al generar comandos para codificar audio"
void MsgAudioEncodeCmdError();
// 85: "Error al generar comandos para codificar video"
void MsgVideoEncodeCmdError();
// 87: "Debe especificar una extensión de archivo"
void MsgNoFileExtension();
// 88: "Uno ó mas filtros necesitan varios archivos de entrada, elija 'Guardar como Archivo'"
void MsgFiltersNeedFileOutput();
// 89: "Duración de prueba no válida"
void MsgInvalidTestDuration();
// 93: "No se ha especificado una ruta de salida"
void MsgNoOutputPath();
// 94: "No se han agregado archivos a la lista"
void MsgNoFilesInList();
// 118: "Duración no válida"
void MsgInvalidDuration();
// 119: "El formato elegido no debe utilizar codecs externos"
void MsgFormatUsesExtCodec();
// 122: "Tamaño de buffer no válido"
void MsgInvalidBufferSize();
// 124: "Origen no ha sido especificado"
void MsgNoSource();
// 125: "No se ha especificado una dirección"
void MsgNoAddress();
// 126: "Número de repeticiones no válido"
void MsgInvalidRepeatCount();
// 127: "No se encuentra ffmpeg"
void MsgFfmpegNotFound();
// 128: "No se encuentra ffplay"
void MsgFfplayNotFound();
// 129: "No se encuentra ffprobe"
void MsgFfprobeNotFound();

// Message boxes with the stop icon, joining one argument.
// 1: "No se encuentra el archivo" + " " + name
void MsgFileNotFound(const QString& name);
// 5: "No se pudo crear el directorio" + " " + name
void MsgCannotCreateDir(const QString& name);
void MsgCannotRenameFile(
    const QString& name);  //   7 "No se pudo renombrar el archivo" + " " + name
// 10: "No pudo copiarse el archivo" + " " + name
void MsgCannotCopyFile(const QString& name);
// 11: "No pudo eliminarse el archivo" + " " + name
void MsgCannotDeleteFile(const QString& name);
// 12: "No se pudo crear el archivo" + " " + name
void MsgCannotCreateFile(const QString& name);
// 13: name + " " + "no es un nombre de archivo válido"
void MsgInvalidFileName(const QString& name);
// 17: "No se encontraron archivos en el directorio" + " " + name
void MsgDirEmpty(const QString& name);
// 18: "No se pudo leer el archivo" + " " + name
void MsgCannotReadFile(const QString& name);
// The same, with the reason on the next line: "Invalid data found when processing input"
void MsgCannotReadFile(const QString& name, const QString& reason);
// 19: "No se pudo escribir el archivo" + " " + name
void MsgCannotWriteFile(const QString& name);
// 54: "No se pudo cargar el codec externo" + " " + name
void MsgCannotLoadExtCodec(const QString& name);
// 79: "Error al leer el filtro" + " " + name
void MsgFilterReadError(const QString& name);
// 83: "No se encuentra el perfil de formato" + " " + base name of path
void MsgFormatProfileNotFound(const QString& path);
// 86: "No se encuentra el perfil de edición" + " " + name
void MsgEditProfileNotFound(const QString& name);
// 67: "Los siguientes filtros no se encuentran:" + line break + list
void MsgFiltersMissing(const QString& list);
// 120: "Error en ffmpeg:" + line break + errorText
void MsgFfmpegError(const QString& errorText);
// With the stop icon and no line of the tables, "Error 6" + line break +
// "Desbordamiento" in every language: a number too big for its field,
// reported as an error the program did not expect.
void MsgOverflow();

// Message boxes of other styles: 53 and 526 plain OK, 108 information icon, 92 the stop
// icon with a loaded table and the information icon in Spanish.
// 53: "Para detener el proceso cierre la ventana de ffplay ó finalice ffplay desde el administrador
// de tareas"
void MsgHowToStopFfplay();
// 526: "Confirme ó descarte los cambios en el parámetro antes de salir"
void MsgConfirmParamChanges();
// 108: "Detenga el proceso antes de salir"
void MsgStopProcessFirst();
// 92: "Seleccione un archivo de la lista para realizar la prueba"
void MsgSelectFileForTest();

// Questions, answered Yes, No or Cancel: Yes/No/Cancel, except 75, 76 and 525 Yes/No.
// 16: "Ya existe un archivo con ese nombre, ¿reemplazar?"
Dialogs::Button AskReplaceFile();
// 20: "El archivo " + name + " ha cambiado, ¿guardar cambios?"
Dialogs::Button AskSaveChanges(const QString& name);
// 55: "El codec no podrá volverse a cargar porque fue eliminado, ¿Continuar?"
Dialogs::Button AskContinueCodecRemoved();
// 75: "No se encuentra el ejecutable necesario para utilizar el codec de audio, ¿Buscar?"
Dialogs::Button AskFindAudioCodecExe();
// 76: "No se encuentra el ejecutable necesario para utilizar el codec de video, ¿Buscar?"
Dialogs::Button AskFindVideoCodecExe();
// 107: "¿Detener la conversión?"
Dialogs::Button AskStopConversion();
// 525: "¿Guardar la nueva ruta del ejecutable?"
Dialogs::Button AskSaveExePath();

// Texts the language tables leave to the system or lack come from the small
// desktop table of the language in force (resources/lang/desktop-<table
// number>.txt, "%1" standing for a name); a custom language, whose Qt buttons
// are Qt's English, speaks them in English.
// The desktop's questions before it deletes, Yes/No with the question icon.
// 1: ¿Desea enviar "<name>" a la papelera?
Dialogs::Button AskSendToTrash(const QString& name);
// 2: ¿Desea eliminar "<name>" definitivamente?
Dialogs::Button AskDeleteForGood(const QString& name);
// With the stop icon, 3: "Los archivos convertidos quedarían en el directorio
// temporal del programa, que se borra al cerrarlo. Elija '<choice>' y un
// directorio de salida", the choice being line 137 without its colon.
void MsgOutputInWorkingFolder();
// 4: "No se escribió nada en el archivo de salida", the error table's
// description of a step that ended well but wrote an output holding nothing.
QString TxtNothingWritten();
// 5: "Se conservó: solo se leyeron <read> s de <total> s; el archivo nuevo está
// incompleto", the error table's description of a source kept because the
// output holds less of it than it holds: seconds with one decimal, a decimal
// comma in Spanish and Portuguese.
QString TxtPartlyRead(double readSeconds, double totalSeconds);
// 9: "Se conservó: no se pudo saber si se leyó entero", the error table's
// description of a source kept because how much of it was read is unknown.
QString TxtKeptReadUnknown();
// 10: "Se conservó: no se pudo saber si el archivo nuevo está entero", of an
// older file kept because its replacement is not known to be whole.
QString TxtKeptNewFileUnknown();
// 12: "Se conservó: ffmpeg encontró daños al leerlo", of a source kept because
// ffmpeg met damage while reading it.
QString TxtKeptDamaged();
// 13: "Se conservó: ffmpeg encontró daños al leer el origen del archivo nuevo",
// of an older file kept because ffmpeg met damage in its replacement's source.
QString TxtKeptSourceDamaged();
// 39: "Se conservó: el archivo se corta antes de su final, como una descarga
// interrumpida; el archivo nuevo está incompleto", of a source kept because
// it stops inside its last packet, frame or page, before its stream's end, or
// short of the size its header states.
QString TxtKeptCutShort();
// 24: "[... se omiten aquí <megabytes> MB de la salida ...]", the text
// viewer's line where it left out the middle of a long output: characters
// counted as bytes, megabytes with one decimal written as TxtPartlyRead's.
QString TxtOutputLeftOut(qint64 characters);
// 20: "La salida tiene <got> de las <held> imágenes de sus archivos", of a
// joined output that lacks pictures of its files.
QString TxtJoinedPictures(qint64 got, qint64 held);
// 21: "La salida tiene <got> de los <held> paquetes de sonido de sus
// archivos", of a joined output that lacks sound of its files.
QString TxtJoinedSoundPackets(qint64 got, qint64 held);
// 22: "La salida dura <seconds> s, más que sus archivos juntos (<held> s):
// tiene un hueco", of a joined output that runs longer than its files;
// seconds as in line 5.
QString TxtJoinGap(double seconds, double heldSeconds);
// 14: "Estos valores del archivo no se importaron porque no son una sola
// palabra:" and the probe lines, one a line, of values a profile cannot hold;
// a line longer than a message shows is cut.
void MsgProbedValuesNotWords(const QStringList& lines);
// 18: "Se conservó: el archivo cambió durante la conversión", of a source or
// an older file kept because another file took its name, or it was written
// to, while the run converted.
QString TxtKeptChanged();
// 28: "Se conservó: el archivo de salida cambió durante la conversión", of a
// source or an older file kept because another file took the output's name,
// or the output was written to, after ffmpeg wrote it.
QString TxtKeptOutputChanged();
// 29: "Se conservó: la salida tiene solo la última de sus imágenes", of a
// source or an older file kept because the picture writer wrote each of the
// source's pictures over the one before into the output.
QString TxtKeptOnlyLastPicture();
// 47: "Se conservó: el encabezado del archivo nuevo indica <stated> s de los
// <written> s que ffmpeg escribió en él", of a source or an older file kept
// because the output's own header states less than ffmpeg wrote (a copied
// join that kept its first file's header), so that players stop early.
QString TxtKeptHeaderShort(double statedSeconds, double writtenSeconds);
// 48: "Se conservó: el encabezado del archivo nuevo indica <stated> de las
// <written> pistas que ffmpeg escribió en él", the same for its streams.
QString TxtKeptHeaderStreams(qint64 stated, qint64 written);
// 49: "Se conservó: no se pudo leer el encabezado del archivo nuevo", of a
// source or an older file kept because ffprobe could not read the output
// back.
QString TxtKeptHeaderUnread();
// 19: "No se pueden usar: no son archivos comunes, sino tuberías con nombre,
// dispositivos o sockets:" and the paths, one a line, of what was chosen or
// added and refused.
void MsgNotRegularFiles(const QStringList& paths);
// With the stop icon, 23: "ffmpeg no puede tomar "<name>" como nombre de
// archivo: elíjalo de nuevo con su ruta completa", for a name ffmpeg would read
// as an option or another protocol; nothing runs on it.
void MsgNameNotForFfmpeg(const QString& name);
// With the stop icon, 25: "Los archivos son distintos y se unen
// decodificándolos: el filtro complejo del perfil de edición no puede actuar
// sobre su unión"; nothing runs.
void MsgComplexFilterOnDecodedJoin();
// 26 "Verdadero" or 27 "Falso": a yes-or-no value shown as a word.
QString TxtTrueOrFalse(bool value);
// With the stop icon, 30: "La ruta "<name>" pasa de 1023 bytes: ffmpeg la
// cortaría y leería o escribiría otro archivo. Acórtela", for a picture
// ffmpeg's picture reader or writer would name by a cut path; nothing runs.
void MsgNameTooLongForPictures(const QString& name);
// With the information icon, 6: "Otra herramienta está en ejecución; espere a
// que termine", for a press that needs the tool runner while another tool runs.
void MsgAnotherToolRunning();
// 32: "ffprobe terminó con el código <code> sin decir por qué", the reason
// given for a probe that failed without a word.
QString TxtProbeFailedSilently(int code);
// 33: "ffprobe respondió con algo que no se puede leer", the reason given for
// an answer that is not its report.
QString TxtProbeAnswerUnreadable();
// 50: "La respuesta de ffprobe es demasiado larga para leerla (pasa de <millions>
// millones de caracteres)", the reason given for an answer cut at the most
// characters a run reads whole.
QString TxtProbeAnswerTooLong(qsizetype mostChars);
// With the exclamation icon, how ffmpeg failed (failure, as TxtToolEnded
// gives it) and 34: "ffmpeg no pudo listar los dispositivos", for a device
// listing that failed or could not be read.
void MsgDevicesUnlisted(const QString& failure);
// 35: "ffmpeg terminó con el código <code>: la transmisión falló".
QString TxtStreamFailed(int code);
// How a tool's run went wrong, for a box that shows its output: 36 "No se
// pudo iniciar <program>", or 37 "<program's file name> terminó con el código
// <code>" (128 + the signal for a tool killed); "" for a run that ended with
// code 0, was stopped, or never ran because another tool had the runner.
QString TxtToolFailure(const QString& program, const ToolRunner::RunOutcome& run);
// How one program that failed ended: 40 "<program's file name> terminó con el
// código <code> y dijo:" and the last lines it printed, or 37 when it printed
// nothing.
QString TxtToolEnded(const QString& program, const ToolRunner::ProcessEnd& end);
// 41: "<program's file name> no pudo abrir lo que debía reproducir y dijo:"
// and the last lines it printed, for a player that ended well without playing.
QString TxtCouldNotPlay(const QString& program, const QString& lastWords);
// 51: "<program's file name> terminó con el código 0 sin escribir nada", for a
// tool whose output was the answer and that gave none.
QString TxtToolSaidNothing(const QString& program);
// 52: "<program's file name> terminó con el código 0, pero lo que dijo no se
// puede leer:" and the last lines it printed, for an answer that is not the
// one asked for.
QString TxtToolAnswerUnreadable(const QString& program, const QString& said);
// Captions of the editing-profile window that its table lacks: 53 "Opciones
// de edición:" over the list of operations, 54 "Volumen" in the explorer.
QString TxtEditingOptionsCaption();
QString TxtVolumeCaption();
// With the exclamation icon, 36: "No se pudo iniciar <program>".
void MsgToolNotStarted(const QString& program);
// With the exclamation icon, 42: "ffmpeg <option> no dio ninguna lista que se
// pueda leer: las listas conservan lo que tenían y se leerán de nuevo", after
// how ffmpeg ended when it failed (failure, as TxtToolEnded gives it, or "").
void MsgFfmpegListUnread(const QString& option, const QString& failure);
// 43: "se conservó el original", after why a conversion whose sources were to
// go to the trash, or older files to give way, failed.
QString TxtOriginalKept();
// The text with each system message the program knows the cause of (a
// missing file, no permission, a full disk), which the tools print in
// English, said first in the user's language: 44 "No existe el archivo o la
// carpeta", 45 "No tiene permiso para ese archivo o carpeta", 46 "El disco
// está lleno", then ": " and the system's own words. Every message box
// passes its text through it; in English it is the text as it is.
QString TxtWithCausesSaid(const QString& text);
// With the stop icon, how a tool's run went wrong, as TxtToolFailure gives it.
void MsgToolFailure(const QString& failure);
// With the stop icon, 38: "No se pudieron extraer estos tracks:" and the
// tracks, one a line, each with why.
void MsgTracksNotRipped(const QStringList& tracks);
// With the stop icon, when no program on the desktop could open the target.
// Without the desktop's opener: 7 for a document ("Ningún programa pudo abrir
// "<target>". Instale xdg-utils y un visor de PDF"), 8 for a web address (the
// same, with a web browser), 11 for an existing folder ("Ningún programa pudo
// abrir el directorio "<target>". Instale xdg-utils y un administrador de
// archivos"). With the opener, which found no program, only the program is
// named: 15 ("Ningún programa pudo abrir "<target>". Instale un visor de
// PDF"), 16 (a web browser), 17 (the folder, a file manager).
void MsgNoProgramToOpen(const QString& target, Dialogs::OpenFailure why);

// Input boxes: the text entered, "" when cancelled. Defaults: the current name, none,
// "20", and the buffer size given.
// 8: asks until the entry is a valid file name; "" on cancel
QString InputValidFileName(const QString& currentName);
// 51: "Ingrese los parámetros de la línea de comandos para acceder a la documentación (ejemplo:
// -help)"
QString InputDocParams();
// 116: "Ingrese los segundos a convertir:"
QString InputTestSeconds();
// 121: "Ingrese el tamaño de buffer en MBytes (ingrese '0' para usar el tamaño predeterminado)"
QString InputBufferSize(const QString& currentSize);

// Texts for the caller to show.
// 7: "No se pudo renombrar el archivo" + " " + name
QString TxtCannotRenameFile(const QString& name);
// 11: "No pudo eliminarse el archivo" + " " + name
QString TxtCannotDeleteFile(const QString& name);
// 12: "No se pudo crear el archivo" + " " + name
QString TxtCannotCreateFile(const QString& name);
// 68: "No encontrado"
QString TxtNotFound();
// 95: "<todos los archivos>"
QString TxtAllFiles();
// 96: "Errores:" (in Spanish "Errores: ", with its blank)
QString TxtErrors();
// 97: "Extrayendo audio"
QString TxtExtractingAudio();
// 98: "Codificando audio"
QString TxtEncodingAudio();
// 99: "(pase 1)"
QString TxtPass1();
// 100: "(pase 2)"
QString TxtPass2();
// 101: "Extrayendo video"
QString TxtExtractingVideo();
// 102: "Codificando video"
QString TxtEncodingVideo();
// 103: "Mezclando audio/video"
QString TxtMixingAudioVideo();
// 104: "Convirtiendo"
QString TxtConverting();
// 105: "No se pudo iniciar el proceso"
QString TxtProcessStartFailed();
// 106: "Error al convertir"
QString TxtConvertError();
// 109: "El proceso terminó"
QString TxtProcessEnded();
// 110: "El proceso fue detenido"
QString TxtProcessStopped();
// 111: "Prueba finalizada"
QString TxtTestFinished();
// 112: "Tamaño de archivo:"
QString TxtFileSize();
// 113: "¿Reproducir el archivo?"
QString TxtPlayFileQuestion();
// 114: "No se pudo crear el directorio de salida"
QString TxtCannotCreateOutputDir();
// 115: "¿Ver archivos?"
QString TxtViewFilesQuestion();
// 123: "Terminado"
QString TxtFinished();
// 130: "Manual"
QString TxtManual();
// 131: "Automático"
QString TxtAutomatic();
// 132: "Ninguno"
QString TxtNone();
// 140: "Eliminar archivos originales" (the main window's option)
QString TxtDeleteOriginals();
// 141: "Reemplazar archivos" (the main window's option)
QString TxtReplaceFiles();
// 523: "Moviendo pistas"
QString TxtMovingTracks();
// 524: "No se pudieron mover los archivos"
QString TxtCannotMoveFiles();

// The 23 captions of the format-profile parameters (lines 27 to 49).
ParamCaptions GetParamCaptions();

// Texts a window puts into one of its controls.
// 3: "Obteniendo información de pistas..."
QString GettingTrackInfoText();
// 14: "Guardar como:"
QString SaveAsLabelText();

// Who retranslates the loaded windows when a language is loaded: the main
// window's translator, which the windows hand over at start-up.
using WindowTranslator = void (*)();
void InstallWindowTranslator(WindowTranslator translate);

// The language in force.
struct LanguageState {
  // The table in force: element i is line i + 1. Empty while Spanish is in force,
  // otherwise exactly TableLines texts.
  QStringList Msg;
  // "<Spanish>", "<English>", "<Portuguese>", a custom file's base name, or "" (never chosen).
  QString LanguageName;
  // The title of the program's message boxes; null for the program's name.
  QString BoxTitle;
  // The windows' translator, once installed.
  WindowTranslator RetranslateWindows = nullptr;
};

// This module's part of the running program's AppState.
LanguageState& State();

}  // namespace Lang
