/*
 * Checks that EditorFiles::Told shows each failure in an Outcome as its own message box with an Ok
 * button and a stop icon, in the order the outcome lists them, with the text built from the
 * failure's kind and its name. Told returns the outcome's done flag whether or not anything was
 * shown. A table pairs each outcome with the exact texts expected, and a fresh ScriptedDialogs per
 * row is armed with one expected message per text.
 */
#include "TestEnv.h"
#include "core/ground/EditorFiles.h"
#include "gui/frame/EditorFileFailures.h"

namespace {

using EditorFiles::Failed;
using EditorFiles::Outcome;

class EditorFileFailuresTest : public TestEnv {};

// Each failure an editor reports is told in its own box, named as reported,
// in the order met; whether the step was done comes back either way.
TEST_F(EditorFileFailuresTest, EachFailureIsToldInTheOrderMet) {
  const struct {
    Outcome outcome;
    QStringList said;
  } cases[] = {
      {{true}, {}},
      {{false}, {}},
      {{false, {{Failed::FindFile, "perdido"}}}, {"No se encuentra el archivo perdido"}},
      {{false, {{Failed::ReadFile, "/p/a b.qfm"}}}, {"No se pudo leer el archivo /p/a b.qfm"}},
      {{true, {{Failed::MakeFolder, "/p/editp"}}}, {"No se pudo crear el directorio /p/editp"}},
      {{false, {{Failed::MakeFolder, "/p/editp"}, {Failed::WriteFile, "/p/editp/x.qep"}}},
       {"No se pudo crear el directorio /p/editp",
        "No se pudo escribir el archivo /p/editp/x.qep"}},
      {{false, {{Failed::WriteFile, ""}}}, {"No se pudo escribir el archivo "}},
      {{false, {{Failed::ReadCodec, "lame"}}}, {"No se pudo cargar el codec externo lame"}},
      {{false, {{Failed::FindCodec}}},
       {"No se encontró información de codec externo en el formato seleccionado"}},
  };
  for (const auto& c : cases) {
    ScriptedDialogs dialogs;
    // One ExpectMessage is armed per expected text, so the first two rows, with no failures,
    // expect no box at all whether done is true or false.
    for (qsizetype i = 0; i < c.said.size(); ++i) dialogs.ExpectMessage();
    // The joined expected texts are printed on a mismatch to show which row broke.
    EXPECT_EQ(EditorFiles::Told(c.outcome), c.outcome.done) << c.said.join('|').toStdString();
    EXPECT_EQ(dialogs.Messages(), c.said);
    for (const Dialogs::Request& shown : dialogs.Shown())
      EXPECT_EQ(shown.style, (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
  }
}

}  // namespace
