/*
 * Checks every text procedure of the language catalogue against three sources: a synthetic table
 * whose line n reads "L<n>", the built-in Spanish that answers when no table is loaded, and the
 * built-in English and Portuguese. kRows describes each procedure once through the Message,
 * Question, Input and Text builders. Check runs one row under ScriptedDialogs, which answers the
 * box it was told to expect and records what was shown. Tests load a language with
 * Lang::LoadLanguage before calling, since the procedures read the shared Lang state on each call.
 * The later tests cover how arguments are joined, how boxes are titled and the file-name prompt's
 * retry loop.
 */
#include <functional>
#include <optional>

#include "LangFixture.h"
#include "core/devices/Recorder.h"
#include "core/lang/Lang.h"
#include "gui/app/MainWindow.h"

namespace {

using Dialogs::Kind;
using Dialogs::MessageStyle;

// The styles Check compares: kPlain is the default-constructed style, while kStop and kInformation
// pair the Ok button with an icon.
constexpr MessageStyle kPlain{};
constexpr MessageStyle kStop{Dialogs::Buttons::Ok, Dialogs::Icon::Stop};
constexpr MessageStyle kInformation{Dialogs::Buttons::Ok, Dialogs::Icon::Information};
constexpr MessageStyle kYesNoCancel{Dialogs::Buttons::YesNoCancel};
constexpr MessageStyle kYesNo{Dialogs::Buttons::YesNo};

// One procedure of the catalogue: how to call it, what it shows or returns with
// a table whose line n reads "L<n>", and with Spanish in force.
struct Row {
  const char* name;
  std::function<QString()> call;  // the answer, the entry or the text, as text
  QString synthetic;
  // Expected text with no table loaded, when the built-in Spanish is in force.
  QString spanish;
  bool box;            // shows a box (message, question or input)
  Kind dialog;         // which box
  MessageStyle style;  // message box style with a table loaded
  // Style expected with Spanish in force; equal to style unless a row gives another.
  MessageStyle spanishStyle;
  // Default an input box must offer; empty for every other kind of row.
  QString defaultText;
};

// Wraps a procedure that returns nothing into one returning an empty string, so every row shares
// call's type. spanishStyle falls back to style when it is left out.
Row Message(const char* name, std::function<void()> call, QString synthetic, QString spanish,
            MessageStyle style, std::optional<MessageStyle> spanishStyle = std::nullopt) {
  auto run = [call] {
    call();
    return QString();
  };
  return {name, run, synthetic, spanish, true, Kind::Message, style, spanishStyle.value_or(style),
          {}};
}

// The button the question returns is dropped here; QuestionsReturnTheButtonPressed checks it on
// its own. The same style is expected in both languages.
Row Question(const char* name, std::function<Dialogs::Button()> call, QString synthetic,
             QString spanish, MessageStyle style) {
  auto run = [call] {
    call();
    return QString();
  };
  return {name, run, synthetic, spanish, true, Kind::Message, style, style, {}};
}

// Input rows carry no style, because Check compares only the text, the default and the returned
// entry for them.
Row Input(const char* name, std::function<QString()> call, QString synthetic, QString spanish,
          QString defaultText) {
  return {name, call, synthetic, spanish, true, Kind::Input, {}, {}, defaultText};
}

// Text rows show no box; Kind::Message only fills the field, and Check never reads it because box
// is false.
Row Text(const char* name, std::function<QString()> call, QString synthetic, QString spanish) {
  return {name, call, synthetic, spanish, false, Kind::Message, {}, {}, {}};
}

// The synthetic texts show how each procedure joins its line and its argument: with a space ("L1
// ARG"), argument first ("ARG L13"), between two lines ("L20 ARG L21") or after a newline
// ("L67\nARG"). MsgFormatProfileNotFound is given a full path but shows only "My Profile", without
// folder or suffix. MsgOverflow reads no table line, so its two texts agree. MsgSelectFileForTest
// is the one row whose style differs between the two cases.
const Row kRows[] = {
    Message(
        "MsgTrackListFailed", [] { Lang::MsgTrackListFailed(); }, "L2",
        "No se pudo obtener la lista de Tracks", kStop),
    Message(
        "MsgEnterOutputDir", [] { Lang::MsgEnterOutputDir(); }, "L4",
        "Ingrese un directorio de salida", kStop),
    Message(
        "MsgNoTrackSelected", [] { Lang::MsgNoTrackSelected(); }, "L6",
        "No se seleccionó ningún track", kStop),
    Message(
        "MsgFileExists", [] { Lang::MsgFileExists(); }, "L9", "Ya existe un archivo con ese nombre",
        kStop),
    Message(
        "MsgNoParameters", [] { Lang::MsgNoParameters(); }, "L22",
        "No se han especificado los parámetros", kStop),
    Message(
        "MsgNoFilesSelected", [] { Lang::MsgNoFilesSelected(); }, "L23",
        "No se han seleccionado archivos", kStop),
    Message(
        "MsgSelectTwoFiles", [] { Lang::MsgSelectTwoFiles(); }, "L24",
        "Es necesario seleccionar por lo menos 2 archivos", kStop),
    Message(
        "MsgStopBeforeExit", [] { Lang::MsgStopBeforeExit(); }, "L25",
        "Detenga el proceso antes de salir", kStop),
    Message(
        "MsgInvalidTag", [] { Lang::MsgInvalidTag(); }, "L50",
        "Debe ingresar una etiqueta que no contenga los caracteres < >", kStop),
    Message(
        "MsgNoExecutable", [] { Lang::MsgNoExecutable(); }, "L52",
        "Aún no se especifica el ejecutable", kStop),
    Message(
        "MsgTagExists", [] { Lang::MsgTagExists(); }, "L56",
        "Ya existe un parámetro con esa etiqueta", kStop),
    Message(
        "MsgNoFormat", [] { Lang::MsgNoFormat(); }, "L57",
        "No se ha especificado el formato, ingrese ó elija uno de la lista", kStop),
    Message(
        "MsgNoCodec", [] { Lang::MsgNoCodec(); }, "L58",
        "No se ha especificado el codec, ingrese ó elija uno de la lista", kStop),
    Message(
        "MsgSelectOption", [] { Lang::MsgSelectOption(); }, "L59",
        "Seleccione alguna opción de la lista", kStop),
    Message(
        "MsgSelectTestFile", [] { Lang::MsgSelectTestFile(); }, "L60",
        "Seleccione un archivo de prueba", kStop),
    Message(
        "MsgNoTestDuration", [] { Lang::MsgNoTestDuration(); }, "L63",
        "No se dispone información sobre la duración del archivo de prueba", kStop),
    Message(
        "MsgCannotExtractFrames", [] { Lang::MsgCannotExtractFrames(); }, "L64",
        "No se pueden extraer cuadros del archivo de prueba", kStop),
    Message(
        "MsgDetectEdgesFailed", [] { Lang::MsgDetectEdgesFailed(); }, "L65",
        "Error al intentar detectar bordes", kStop),
    Message(
        "MsgBadExtractFormat", [] { Lang::MsgBadExtractFormat(); }, "L69",
        "El formato de extracción no debe requerir codecs externos ni generar múltiples archivos "
        "de salida",
        kStop),
    Message(
        "MsgFormatCannotExtract", [] { Lang::MsgFormatCannotExtract(); }, "L70",
        "El formato no sirve para extraer la pista de audio ó video requerida", kStop),
    Message(
        "MsgNoExtCodecInfo", [] { Lang::MsgNoExtCodecInfo(); }, "L73",
        "No se encontró información de codec externo en el formato seleccionado", kStop),
    Message(
        "MsgFormatProfileReadError", [] { Lang::MsgFormatProfileReadError(); }, "L74",
        "Error al leer el perfil de formato", kStop),
    Message(
        "MsgEditProfileReadError", [] { Lang::MsgEditProfileReadError(); }, "L77",
        "Error al leer el perfil de edición", kStop),
    Message(
        "MsgAllTracksRemoved", [] { Lang::MsgAllTracksRemoved(); }, "L78",
        "Se eligió eliminar todas las pistas del archivo", kStop),
    Message(
        "MsgAudioEditCmdError", [] { Lang::MsgAudioEditCmdError(); }, "L80",
        "Error al generar los comandos de edición de audio", kStop),
    Message(
        "MsgTrimCmdError", [] { Lang::MsgTrimCmdError(); }, "L82",
        "Error al generar los comandos de recorte de secuencia", kStop),
    Message(
        "MsgAudioEncodeCmdError", [] { Lang::MsgAudioEncodeCmdError(); }, "L84",
        "Error al generar comandos para codificar audio", kStop),
    Message(
        "MsgVideoEncodeCmdError", [] { Lang::MsgVideoEncodeCmdError(); }, "L85",
        "Error al generar comandos para codificar video", kStop),
    Message(
        "MsgNoFileExtension", [] { Lang::MsgNoFileExtension(); }, "L87",
        "Debe especificar una extensión de archivo", kStop),
    Message(
        "MsgFiltersNeedFileOutput", [] { Lang::MsgFiltersNeedFileOutput(); }, "L88",
        "Uno ó mas filtros necesitan varios archivos de entrada, elija 'Guardar como Archivo'",
        kStop),
    Message(
        "MsgInvalidTestDuration", [] { Lang::MsgInvalidTestDuration(); }, "L89",
        "Duración de prueba no válida", kStop),
    Message(
        "MsgNoOutputPath", [] { Lang::MsgNoOutputPath(); }, "L93",
        "No se ha especificado una ruta de salida", kStop),
    Message(
        "MsgNoFilesInList", [] { Lang::MsgNoFilesInList(); }, "L94",
        "No se han agregado archivos a la lista", kStop),
    Message(
        "MsgInvalidDuration", [] { Lang::MsgInvalidDuration(); }, "L118", "Duración no válida",
        kStop),
    Message(
        "MsgFormatUsesExtCodec", [] { Lang::MsgFormatUsesExtCodec(); }, "L119",
        "El formato elegido no debe utilizar codecs externos", kStop),
    Message(
        "MsgInvalidBufferSize", [] { Lang::MsgInvalidBufferSize(); }, "L122",
        "Tamaño de buffer no válido", kStop),
    Message(
        "MsgNoSource", [] { Lang::MsgNoSource(); }, "L124", "Origen no ha sido especificado",
        kStop),
    Message(
        "MsgNoAddress", [] { Lang::MsgNoAddress(); }, "L125", "No se ha especificado una dirección",
        kStop),
    Message(
        "MsgInvalidRepeatCount", [] { Lang::MsgInvalidRepeatCount(); }, "L126",
        "Número de repeticiones no válido", kStop),
    Message(
        "MsgFfmpegNotFound", [] { Lang::MsgFfmpegNotFound(); }, "L127", "No se encuentra ffmpeg",
        kStop),
    Message(
        "MsgFfplayNotFound", [] { Lang::MsgFfplayNotFound(); }, "L128", "No se encuentra ffplay",
        kStop),
    Message(
        "MsgFfprobeNotFound", [] { Lang::MsgFfprobeNotFound(); }, "L129", "No se encuentra ffprobe",
        kStop),
    Message(
        "MsgFileNotFound", [] { Lang::MsgFileNotFound("ARG"); }, "L1 ARG",
        "No se encuentra el archivo ARG", kStop),
    Message(
        "MsgCannotCreateDir", [] { Lang::MsgCannotCreateDir("ARG"); }, "L5 ARG",
        "No se pudo crear el directorio ARG", kStop),
    Message(
        "MsgCannotRenameFile", [] { Lang::MsgCannotRenameFile("ARG"); }, "L7 ARG",
        "No se pudo renombrar el archivo ARG", kStop),
    Message(
        "MsgCannotCopyFile", [] { Lang::MsgCannotCopyFile("ARG"); }, "L10 ARG",
        "No pudo copiarse el archivo ARG", kStop),
    Message(
        "MsgCannotDeleteFile", [] { Lang::MsgCannotDeleteFile("ARG"); }, "L11 ARG",
        "No pudo eliminarse el archivo ARG", kStop),
    Message(
        "MsgCannotCreateFile", [] { Lang::MsgCannotCreateFile("ARG"); }, "L12 ARG",
        "No se pudo crear el archivo ARG", kStop),
    Message(
        "MsgInvalidFileName", [] { Lang::MsgInvalidFileName("ARG"); }, "ARG L13",
        "ARG no es un nombre de archivo válido", kStop),
    Message(
        "MsgDirEmpty", [] { Lang::MsgDirEmpty("ARG"); }, "L17 ARG",
        "No se encontraron archivos en el directorio ARG", kStop),
    Message(
        "MsgCannotReadFile", [] { Lang::MsgCannotReadFile("ARG"); }, "L18 ARG",
        "No se pudo leer el archivo ARG", kStop),
    Message(
        "MsgCannotWriteFile", [] { Lang::MsgCannotWriteFile("ARG"); }, "L19 ARG",
        "No se pudo escribir el archivo ARG", kStop),
    Message(
        "MsgCannotLoadExtCodec", [] { Lang::MsgCannotLoadExtCodec("ARG"); }, "L54 ARG",
        "No se pudo cargar el codec externo ARG", kStop),
    Message(
        "MsgFilterReadError", [] { Lang::MsgFilterReadError("ARG"); }, "L79 ARG",
        "Error al leer el filtro ARG", kStop),
    Message(
        "MsgFormatProfileNotFound", [] { Lang::MsgFormatProfileNotFound("/data/My Profile.qfm"); },
        "L83 My Profile", "No se encuentra el perfil de formato My Profile", kStop),
    Message(
        "MsgEditProfileNotFound", [] { Lang::MsgEditProfileNotFound("ARG"); }, "L86 ARG",
        "No se encuentra el perfil de edición ARG", kStop),
    Message(
        "MsgFiltersMissing", [] { Lang::MsgFiltersMissing("ARG"); }, "L67\nARG",
        "Los siguientes filtros no se encuentran:\nARG", kStop),
    Message(
        "MsgFfmpegError", [] { Lang::MsgFfmpegError("ARG"); }, "L120\nARG", "Error en ffmpeg:\nARG",
        kStop),
    Message(
        "MsgOverflow", [] { Lang::MsgOverflow(); }, "Error 6\nDesbordamiento",
        "Error 6\nDesbordamiento", kStop),
    Message(
        "MsgHowToStopFfplay", [] { Lang::MsgHowToStopFfplay(); }, "L53",
        "Para detener el proceso cierre la ventana de ffplay ó finalice ffplay desde el "
        "administrador de tareas",
        kPlain),
    Message(
        "MsgConfirmParamChanges", [] { Lang::MsgConfirmParamChanges(); }, "L526",
        "Confirme ó descarte los cambios en el parámetro antes de salir", kPlain),
    Message(
        "MsgStopProcessFirst", [] { Lang::MsgStopProcessFirst(); }, "L108",
        "Detenga el proceso antes de salir", kInformation),
    Message(
        "MsgSelectFileForTest", [] { Lang::MsgSelectFileForTest(); }, "L92",
        "Seleccione un archivo de la lista para realizar la prueba", kStop, kInformation),
    Question(
        "AskReplaceFile", [] { return Lang::AskReplaceFile(); }, "L16",
        "Ya existe un archivo con ese nombre, ¿reemplazar?", kYesNoCancel),
    Question(
        "AskSaveChanges", [] { return Lang::AskSaveChanges("ARG"); }, "L20 ARG L21",
        "El archivo ARG ha cambiado, ¿guardar cambios?", kYesNoCancel),
    Question(
        "AskContinueCodecRemoved", [] { return Lang::AskContinueCodecRemoved(); }, "L55",
        "El codec no podrá volverse a cargar porque fue eliminado, ¿Continuar?", kYesNoCancel),
    Question(
        "AskFindAudioCodecExe", [] { return Lang::AskFindAudioCodecExe(); }, "L75",
        "No se encuentra el ejecutable necesario para utilizar el codec de audio, ¿Buscar?",
        kYesNo),
    Question(
        "AskFindVideoCodecExe", [] { return Lang::AskFindVideoCodecExe(); }, "L76",
        "No se encuentra el ejecutable necesario para utilizar el codec de video, ¿Buscar?",
        kYesNo),
    Question(
        "AskStopConversion", [] { return Lang::AskStopConversion(); }, "L107",
        "¿Detener la conversión?", kYesNoCancel),
    Question(
        "AskSaveExePath", [] { return Lang::AskSaveExePath(); }, "L525",
        "¿Guardar la nueva ruta del ejecutable?", kYesNo),
    Input(
        "InputValidFileName", [] { return Lang::InputValidFileName("x"); }, "L8",
        "Ingrese un nombre válido para el archivo (no debe contener los caracteres :/\\*?|<>\")",
        "x"),
    Input(
        "InputDocParams", [] { return Lang::InputDocParams(); }, "L51",
        "Ingrese los parámetros de la línea de comandos para acceder a la documentación (ejemplo: "
        "-help)",
        ""),
    Input(
        "InputTestSeconds", [] { return Lang::InputTestSeconds(); }, "L116",
        "Ingrese los segundos a convertir:", "20"),
    Input(
        "InputBufferSize", [] { return Lang::InputBufferSize(Recorder::State().RecBufferSizeMB); },
        "L121",
        "Ingrese el tamaño de buffer en MBytes (ingrese '0' para usar el tamaño predeterminado)",
        "32"),
    Text(
        "TxtNotFound", [] { return Lang::TxtNotFound(); }, "L68", "No encontrado"),
    Text(
        "TxtAllFiles", [] { return Lang::TxtAllFiles(); }, "L95", "<todos los archivos>"),
    Text(
        "TxtErrors", [] { return Lang::TxtErrors(); }, "L96", "Errores: "),
    Text(
        "TxtExtractingAudio", [] { return Lang::TxtExtractingAudio(); }, "L97", "Extrayendo audio"),
    Text(
        "TxtEncodingAudio", [] { return Lang::TxtEncodingAudio(); }, "L98", "Codificando audio"),
    Text(
        "TxtPass1", [] { return Lang::TxtPass1(); }, "L99", "(pase 1)"),
    Text(
        "TxtPass2", [] { return Lang::TxtPass2(); }, "L100", "(pase 2)"),
    Text(
        "TxtExtractingVideo", [] { return Lang::TxtExtractingVideo(); }, "L101",
        "Extrayendo video"),
    Text(
        "TxtEncodingVideo", [] { return Lang::TxtEncodingVideo(); }, "L102", "Codificando video"),
    Text(
        "TxtMixingAudioVideo", [] { return Lang::TxtMixingAudioVideo(); }, "L103",
        "Mezclando audio/video"),
    Text(
        "TxtConverting", [] { return Lang::TxtConverting(); }, "L104", "Convirtiendo"),
    Text(
        "TxtProcessStartFailed", [] { return Lang::TxtProcessStartFailed(); }, "L105",
        "No se pudo iniciar el proceso"),
    Text(
        "TxtConvertError", [] { return Lang::TxtConvertError(); }, "L106", "Error al convertir"),
    Text(
        "TxtProcessEnded", [] { return Lang::TxtProcessEnded(); }, "L109", "El proceso terminó"),
    Text(
        "TxtProcessStopped", [] { return Lang::TxtProcessStopped(); }, "L110",
        "El proceso fue detenido"),
    Text(
        "TxtTestFinished", [] { return Lang::TxtTestFinished(); }, "L111", "Prueba finalizada"),
    Text(
        "TxtFileSize", [] { return Lang::TxtFileSize(); }, "L112", "Tamaño de archivo:"),
    Text(
        "TxtPlayFileQuestion", [] { return Lang::TxtPlayFileQuestion(); }, "L113",
        "¿Reproducir el archivo?"),
    Text(
        "TxtCannotCreateOutputDir", [] { return Lang::TxtCannotCreateOutputDir(); }, "L114",
        "No se pudo crear el directorio de salida"),
    Text(
        "TxtViewFilesQuestion", [] { return Lang::TxtViewFilesQuestion(); }, "L115",
        "¿Ver archivos?"),
    Text(
        "TxtFinished", [] { return Lang::TxtFinished(); }, "L123", "Terminado"),
    Text(
        "TxtManual", [] { return Lang::TxtManual(); }, "L130", "Manual"),
    Text(
        "TxtAutomatic", [] { return Lang::TxtAutomatic(); }, "L131", "Automático"),
    Text(
        "TxtNone", [] { return Lang::TxtNone(); }, "L132", "Ninguno"),
    Text(
        "TxtMovingTracks", [] { return Lang::TxtMovingTracks(); }, "L523", "Moviendo pistas"),
    Text(
        "TxtCannotMoveFiles", [] { return Lang::TxtCannotMoveFiles(); }, "L524",
        "No se pudieron mover los archivos"),
};

// Every message box a row opens is answered with Yes; plain messages take the same answer, since
// Check scripts one answer for all message boxes.
constexpr Dialogs::Button kQuestionAnswer = Dialogs::Button::Yes;
// Returned by every scripted input. It is a valid file name, so InputValidFileName accepts it at
// the first prompt and Check's one-box assertion holds.
const QString kEntry = "entry.txt";

class CatalogueTest : public LangTest {
 protected:
  void SetUp() override {
    LangTest::SetUp();
    // The buffer-size prompt offers the recorder's current value, so the value is fixed here to
    // match the "32" default of the InputBufferSize row.
    Recorder::State().RecBufferSizeMB = "32";
  }
  // Writes a table of TableLines lines reading "L1", "L2" and so on, then loads it. The size
  // assertion makes sure every line was read, so a lost line cannot pass as an empty text.
  void LoadSynthetic() {
    WriteLanguage("synthetic", SyntheticTable(Lang::TableLines));
    Lang::LoadLanguage("synthetic");
    ASSERT_EQ(Lang::State().Msg.size(), Lang::TableLines);
  }
  // Calls the procedure and checks what it showed and returned.
  static void Check(const Row& row, const QString& text, MessageStyle style) {
    SCOPED_TRACE(row.name);
    // A fresh ScriptedDialogs for each row, so boxes shown by earlier rows are not counted.
    ScriptedDialogs dialogs;
    // Input rows get kEntry back; message and question boxes get kQuestionAnswer.
    if (row.box && row.dialog == Kind::Input) dialogs.Expect(Kind::Input, kEntry);
    if (row.box && row.dialog == Kind::Message) dialogs.Expect(Kind::Message, kQuestionAnswer);
    const QString result = row.call();
    // Text rows show nothing, so the returned text is their whole check.
    if (!row.box) {
      EXPECT_EQ(result, text);
      return;
    }
    // Exactly one box: a procedure that showed none, or asked twice, fails here before its text is
    // read.
    ASSERT_EQ(dialogs.Shown().size(), 1);
    const Dialogs::Request& shown = dialogs.Shown().first();
    EXPECT_EQ(shown.text, text);
    // Boxes take the program's name as their title here; EveryBoxIsTitledWithTheMainWindowsCaption
    // covers the case of a titled main window.
    EXPECT_EQ(shown.title, "Quillmoor 2.0");
    // An input must return the typed entry unchanged. For message boxes only the style is
    // compared, since the row dropped their return.
    if (row.dialog == Kind::Input) {
      EXPECT_EQ(shown.defaultText, row.defaultText);
      EXPECT_EQ(result, kEntry);
    } else {
      EXPECT_EQ(shown.style, style);
    }
  }
};

TEST_F(CatalogueTest, EveryProcedureReadsItsLineWithItsStyleAndJoin) {
  LoadSynthetic();
  // Each row is checked against its L-numbered text and the style it shows with a table loaded.
  for (const Row& row : kRows) Check(row, row.synthetic, row.style);
}

TEST_F(CatalogueTest, EveryProcedureHasItsSpanishTextWhenSpanishIsInForce) {
  Lang::LoadLanguage("<Spanish>");
  // Loading Spanish leaves State().Msg empty, so every text must come from the built-in Spanish
  // rather than from a table line.
  ASSERT_TRUE(Lang::State().Msg.isEmpty());
  // spanishStyle is used here, so MsgSelectFileForTest must show Information with Spanish in force
  // but Stop with a table.
  for (const Row& row : kRows) Check(row, row.spanish, row.spanishStyle);
}

TEST_F(CatalogueTest, QuestionsReturnTheButtonPressed) {
  // All three buttons are scripted in turn, so the returned answer must follow the button pressed
  // rather than one fixed value.
  for (Dialogs::Button answer :
       {Dialogs::Button::Cancel, Dialogs::Button::Yes, Dialogs::Button::No}) {
    ScriptedDialogs dialogs;
    dialogs.Expect(Kind::Message, answer);
    EXPECT_EQ(Lang::AskStopConversion(), answer);
  }
}

TEST_F(CatalogueTest, ParameterCaptionsTakeTheirLinesInStoreOrder) {
  LoadSynthetic();
  const ParamCaptions c = Lang::GetParamCaptions();
  const QString captions[] = {c.ContainerFormat,
                              c.AudioCodec,
                              c.VideoCodec,
                              c.SubtitleCodec,
                              c.PixelFormat,
                              c.AspectRatio,
                              c.Target,
                              c.Bitrate,
                              c.BitrateMin,
                              c.BitrateMax,
                              c.SampleRate,
                              c.Channels,
                              c.Quality,
                              c.FrameRate,
                              c.QualityMin,
                              c.QualityMax,
                              c.FrameSize,
                              c.ExtraParams,
                              c.Extension,
                              c.RemoveAudio,
                              c.RemoveVideo,
                              c.RemoveSubtitles,
                              c.MultipleOutputFiles};
  // The captions follow the store's order, not the line order. ContainerFormat reads L37,
  // AudioCodec L34 and VideoCodec L36, and from Extension on the lines run 45 to 49 in sequence.
  const int lines[] = {37, 34, 36, 35, 41, 42, 39, 27, 29, 28, 43, 33,
                       30, 38, 32, 31, 44, 40, 45, 46, 47, 48, 49};
  // Both arrays hold 23 entries; the index streamed on a failure names the caption that differs.
  for (int i = 0; i < 23; ++i) EXPECT_EQ(captions[i], QString("L%1").arg(lines[i])) << i;
}

TEST_F(CatalogueTest, SpanishParameterCaptions) {
  // No language is loaded in this test, so the captions are the built-in Spanish ones.
  const ParamCaptions c = Lang::GetParamCaptions();
  EXPECT_EQ(c.ContainerFormat, "Formato de contenedor");
  EXPECT_EQ(c.FrameSize, "Tamaño de cuadro (WxH,pixels)");
  EXPECT_EQ(c.MultipleOutputFiles, "Múltiples archivos de salida");
}

TEST_F(CatalogueTest, ControlTextsFollowTheTableInForce) {
  EXPECT_EQ(Lang::GettingTrackInfoText(), "Obteniendo información de pistas...");
  EXPECT_EQ(Lang::SaveAsLabelText(), "Guardar como:");
  LoadSynthetic();
  EXPECT_EQ(Lang::SaveAsLabelText(), "L14");
  EXPECT_EQ(Lang::GettingTrackInfoText(), "L3");
}

TEST_F(CatalogueTest, EnglishTableTexts) {
  Lang::LoadLanguage("<English>");
  ScriptedDialogs dialogs;
  // Two message boxes are scripted, one for each Msg call below.
  dialogs.ExpectMessage().ExpectMessage();
  // With English loaded, the line and the path are joined with a space.
  Lang::MsgFileNotFound("/media/a.avi");
  Lang::MsgSelectFileForTest();
  EXPECT_EQ(dialogs.Messages()[0], "File not found /media/a.avi");
  // MsgSelectFileForTest keeps Stop with English, as it does with any loaded table; only Spanish
  // gives it Information.
  EXPECT_EQ(dialogs.Shown()[1].style, kStop);
  // The English text ends without the trailing space of the Spanish "Errores: ".
  EXPECT_EQ(Lang::TxtErrors(), "Errors:");
}

// A text of the desktop table: Spanish's until a table is loaded, then the
// built-in Portuguese's or else English's.
TEST_F(CatalogueTest, TheNothingWrittenTextFollowsTheLanguageInForce) {
  // With nothing loaded yet, the Spanish text answers.
  EXPECT_EQ(Lang::TxtNothingWritten(), "No se escribió nada en el archivo de salida");
  const struct {
    const char* language;
    QString text;
  } cases[] = {
      {"<Portuguese>", "Nada foi gravado no arquivo de saída"},
      {"<English>", "Nothing was written to the output file"},
      {"<Spanish>", "No se escribió nada en el archivo de salida"},
  };
  // Spanish is loaded last, so the text must return to Spanish after other languages rather than
  // keep the last one.
  for (const auto& c : cases) {
    Lang::LoadLanguage(c.language);
    EXPECT_EQ(Lang::TxtNothingWritten(), c.text) << c.language;
  }
  LoadSynthetic();
  // The text is not one of the numbered lines: with the synthetic table loaded it falls back to
  // English, not to an "L<n>" line.
  EXPECT_EQ(Lang::TxtNothingWritten(), "Nothing was written to the output file");
}

// A system message the tools print in English, whose cause the program knows,
// is said first in the user's language, the system's words kept after it; a
// message in English, and one whose cause is not known, stay as they are. So
// does a text already said.
TEST_F(CatalogueTest, TheSystemsOwnWordsAreSaidInTheUsersLanguage) {
  // Four tool lines: three whose causes the program knows, and "Invalid argument", which it does
  // not know, so that line stays untouched in every language.
  const QString said =
      "/m/a.wav: No such file or directory\n/m/b: Permission denied\n"
      "Error closing file /m/c.mp3: No space left on device\n/m/d: Invalid argument";
  const struct {
    const char* language;
    QString shown;
  } cases[] = {
      {"<Spanish>",
       "/m/a.wav: No existe el archivo o la carpeta: No such file or directory\n"
       "/m/b: No tiene permiso para ese archivo o carpeta: Permission denied\n"
       "Error closing file /m/c.mp3: El disco está lleno: No space left on device\n"
       "/m/d: Invalid argument"},
      {"<Portuguese>",
       "/m/a.wav: O arquivo ou a pasta não existe: No such file or directory\n"
       "/m/b: Você não tem permissão para esse arquivo ou pasta: Permission denied\n"
       "Error closing file /m/c.mp3: O disco está cheio: No space left on device\n"
       "/m/d: Invalid argument"},
      {"<English>", said},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Lang::LoadLanguage(c.language);
    // The translated cause goes between the path and the system's words, which are kept after it.
    EXPECT_EQ(Lang::TxtWithCausesSaid(said), c.shown);
    // Converting a text that was already converted changes nothing, so a text passed through twice
    // is not said twice.
    EXPECT_EQ(Lang::TxtWithCausesSaid(c.shown), c.shown);
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    // MsgToolFailure shows the converted text, not the raw one.
    Lang::MsgToolFailure(said);
    EXPECT_EQ(dialogs.Messages(), QStringList{c.shown});
  }
}

// The texts added beside it speak the language in force too, numbers included.
TEST_F(CatalogueTest, TheDesktopTablesTextsFollowTheLanguageInForce) {
  const struct {
    const char* language;
    QString partlyRead;
    QString busy;
    QString noViewer;
    QString noBrowser;
    // The same told by an opener that ran, and of a folder.
    QString onlyViewer;
    QString onlyBrowser;
    QString onlyFileManager;
    QString keptRead;
    QString keptDamaged;
    QString notWords;
  } cases[] = {
      {"<Spanish>",
       "Se conservó: solo se leyeron 9,5 s de 12,0 s; el archivo nuevo está incompleto",
       "Otra herramienta está en ejecución; espere a que termine",
       "Ningún programa pudo abrir \"/p/doc.pdf\". Instale xdg-utils y un visor de PDF",
       "Ningún programa pudo abrir \"https://x.org/d\". Instale xdg-utils y un navegador web",
       "Ningún programa pudo abrir \"/p/doc.pdf\". Instale un visor de PDF",
       "Ningún programa pudo abrir \"https://x.org/d\". Instale un navegador web",
       "Ningún programa pudo abrir el directorio \"/\". Instale un administrador de archivos",
       "Se conservó: no se pudo saber si se leyó entero",
       "Se conservó: ffmpeg encontró daños al leerlo",
       "Estos valores del archivo no se importaron porque no son una sola palabra:\nA: b c\nD: "
       "'e'"},
      {"<English>", "Kept: only 9.5 s of 12.0 s were read; the new file is incomplete",
       "Another tool is running; wait for it to finish",
       "No program could open \"/p/doc.pdf\". Install xdg-utils and a PDF viewer",
       "No program could open \"https://x.org/d\". Install xdg-utils and a web browser",
       "No program could open \"/p/doc.pdf\". Install a PDF viewer",
       "No program could open \"https://x.org/d\". Install a web browser",
       "No program could open the folder \"/\". Install a file manager",
       "Kept: it could not be told whether it was read whole",
       "Kept: ffmpeg met damage while reading it",
       "These values from the file were not imported because they are not a single word:\nA: b "
       "c\nD: 'e'"},
      {"<Portuguese>", "Mantido: só foram lidos 9,5 s de 12,0 s; o arquivo novo está incompleto",
       "Outra ferramenta está em execução; aguarde até que termine",
       "Nenhum programa pôde abrir \"/p/doc.pdf\". Instale xdg-utils e um visualizador de PDF",
       "Nenhum programa pôde abrir \"https://x.org/d\". Instale xdg-utils e um navegador web",
       "Nenhum programa pôde abrir \"/p/doc.pdf\". Instale um visualizador de PDF",
       "Nenhum programa pôde abrir \"https://x.org/d\". Instale um navegador web",
       "Nenhum programa pôde abrir o diretório \"/\". Instale um gerenciador de arquivos",
       "Mantido: não foi possível saber se foi lido por inteiro",
       "Mantido: o ffmpeg encontrou danos ao lê-lo",
       "Estes valores do arquivo não foram importados porque não são uma única palavra:\nA: b "
       "c\nD: 'e'"},
  };
  for (const auto& c : cases) {
    Lang::LoadLanguage(c.language);
    ScriptedDialogs dialogs;
    // Seven message boxes are scripted, one for each Msg call below, in the order of the list
    // compared at the end.
    dialogs.ExpectMessage().ExpectMessage().ExpectMessage().ExpectMessage();
    dialogs.ExpectMessage().ExpectMessage().ExpectMessage();
    Lang::MsgAnotherToolRunning();
    // NoOpener adds xdg-utils to what must be installed; the NoProgram calls below name only the
    // viewer, browser or file manager.
    Lang::MsgNoProgramToOpen("/p/doc.pdf", Dialogs::OpenFailure::NoOpener);
    Lang::MsgNoProgramToOpen("https://x.org/d", Dialogs::OpenFailure::NoOpener);
    // Each value that is not a single word goes on its own line after the heading.
    Lang::MsgProbedValuesNotWords({"A: b c", "D: 'e'"});
    Lang::MsgNoProgramToOpen("/p/doc.pdf", Dialogs::OpenFailure::NoProgram);
    Lang::MsgNoProgramToOpen("https://x.org/d", Dialogs::OpenFailure::NoProgram);
    // The root path is reported as a folder and asks for a file manager.
    Lang::MsgNoProgramToOpen("/", Dialogs::OpenFailure::NoProgram);
    // 9.48 s is shown with one decimal, rounded to 9,5 with a decimal comma in Spanish and
    // Portuguese and to 9.5 in English; 12 becomes 12,0 or 12.0.
    EXPECT_EQ(Lang::TxtPartlyRead(9.48, 12), c.partlyRead) << c.language;
    EXPECT_EQ(Lang::TxtKeptReadUnknown(), c.keptRead) << c.language;
    EXPECT_EQ(Lang::TxtKeptDamaged(), c.keptDamaged) << c.language;
    EXPECT_EQ(dialogs.Messages(), QStringList({c.busy, c.noViewer, c.noBrowser, c.notWords,
                                               c.onlyViewer, c.onlyBrowser, c.onlyFileManager}))
        << c.language;
    // The busy notice is Information, while the failure to open a target and the refused values
    // are Stop.
    EXPECT_EQ(dialogs.Shown()[0].style, kInformation);
    EXPECT_EQ(dialogs.Shown()[1].style, kStop);
    EXPECT_EQ(dialogs.Shown()[3].style, kStop);
  }
}

// The refusal of what is no regular file names each path, one a line, in the
// language in force.
TEST_F(CatalogueTest, TheRefusalOfPipesDevicesAndSocketsFollowsTheLanguageInForce) {
  const struct {
    const char* language;
    QString said;
  } cases[] = {
      {"<Spanish>",
       "No se pueden usar: no son archivos comunes, sino tuberías con nombre, dispositivos o "
       "sockets:\n/m/a pipe\n/dev/zero"},
      {"<English>",
       "These cannot be used: they are not regular files but named pipes, devices or "
       "sockets:\n/m/a pipe\n/dev/zero"},
      {"<Portuguese>",
       "Não podem ser usados: não são arquivos comuns, mas pipes nomeados, dispositivos ou "
       "sockets:\n/m/a pipe\n/dev/zero"},
  };
  for (const auto& c : cases) {
    Lang::LoadLanguage(c.language);
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    // Each path, spaces included, goes on a line of its own after the heading.
    Lang::MsgNotRegularFiles({"/m/a pipe", "/dev/zero"});
    EXPECT_EQ(dialogs.Messages(), QStringList{c.said}) << c.language;
    EXPECT_EQ(dialogs.Shown()[0].style, kStop) << c.language;
  }
}

TEST_F(CatalogueTest, JoinsWithEmptyArguments) {
  ScriptedDialogs dialogs;
  // The second box is the AskSaveChanges question, answered with Cancel.
  dialogs.ExpectMessage().Expect(Kind::Message, Dialogs::Button::Cancel);
  // An empty argument still leaves the space after the line, so the text ends in a space.
  Lang::MsgCannotDeleteFile("");
  // With an empty name the two halves of the question are joined by a single space, with no double
  // space where the name would be.
  Lang::AskSaveChanges("");
  EXPECT_EQ(dialogs.Messages(), QStringList({"No pudo eliminarse el archivo ",
                                             "El archivo ha cambiado, ¿guardar cambios?"}));
}

TEST_F(CatalogueTest, EveryBoxIsTitledWithTheMainWindowsCaption) {
  // While a MainWindow exists, its current caption titles message and input boxes alike.
  MainWindow main;
  main.setWindowTitle("Main caption");
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage().Expect(Kind::Input, QString());
  Lang::MsgNoSource();
  Lang::InputTestSeconds();
  for (const Dialogs::Request& shown : dialogs.Shown()) EXPECT_EQ(shown.title, "Main caption");
}

TEST_F(CatalogueTest, OnceTheMainWindowHasGoneBoxesAreTitledWithTheProgramsName) {
  {
    MainWindow main;
    main.setWindowTitle("Main caption");
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  Lang::MsgNoSource();
  ASSERT_EQ(dialogs.Shown().size(), 1);
  // Without the main window, the title falls back to the program's name.
  EXPECT_EQ(dialogs.Shown()[0].title, "Quillmoor 2.0");
}

TEST_F(CatalogueTest, FileNamePromptAsksAgainWithTheSameDefaultUntilValidOrCancelled) {
  ScriptedDialogs dialogs;
  // Entries holding ':' or '?' are refused and asked again; the empty entry ends the loop, and the
  // procedure returns empty.
  dialogs.Expect(Kind::Input, QString("a:b"))
      .Expect(Kind::Input, QString("a?b"))
      .Expect(Kind::Input, QString());
  EXPECT_EQ(Lang::InputValidFileName("x"), "");
  ASSERT_EQ(dialogs.Shown().size(), 3);
  // Every retry offers the original default "x", not the entry that was refused.
  for (const Dialogs::Request& shown : dialogs.Shown()) EXPECT_EQ(shown.defaultText, "x");

  ScriptedDialogs again;
  // A name with a space is accepted, which ends the prompts at the second box.
  again.Expect(Kind::Input, QString("a:b")).Expect(Kind::Input, QString("good name"));
  EXPECT_EQ(Lang::InputValidFileName("x"), "good name");
}

TEST_F(CatalogueTest, FileNamePromptFallsBackOnSpanishForAnEmptyLine) {
  WriteLanguage("short", SyntheticTable(5));
  Lang::LoadLanguage("short");
  ScriptedDialogs dialogs;
  // "ok" is accepted at once, so each procedure shows a single box.
  dialogs.Expect(Kind::Input, QString("ok")).Expect(Kind::Input, QString());
  Lang::InputValidFileName("x");
  Lang::InputDocParams();
  // The file-name prompt falls back to its Spanish text for the missing line, while InputDocParams
  // shows the missing line as empty text.
  EXPECT_EQ(
      dialogs.Shown()[0].text,
      "Ingrese un nombre válido para el archivo (no debe contener los caracteres :/\\*?|<>\")");
  EXPECT_EQ(dialogs.Shown()[1].text, "");
}

}  // namespace
