/*
 * A fixed-size dialog for choosing the interface language among three built-in names and the saved
 * custom ones, and for making a new language from a translation template. Apply loads the chosen
 * language at once. Ok keeps it, while Cancel, Escape and closing load back the language active at
 * opening. The maker panel covers the chooser's controls, and while it is open every close request
 * only hides the panel. The template box is filled from a built-in table and is refilled on
 * switching its language only until the user edits it.
 */
#include "gui/frame/LanguageWindow.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include "core/frame/DesktopServices.h"
#include "core/ground/Dialogs.h"
#include "core/lang/Lang.h"
#include "gui/frame/ScreenFit.h"
#include "gui/ground/TextFit.h"
#include "gui/ground/WidgetFactory.h"

using WidgetFactory::Named;

namespace {

// The design in pixels, scaled to the desktop's font as it is placed.
constexpr int kWidth = 480;
// The template box's top and height and the save button's top are kept as constants because
// FitMakerToScreen recomputes them.
constexpr int kTemplateTop = 136;
constexpr int kTemplateHeight = 218;
constexpr int kSaveTop = 360;

// Every design value passes through here, so controls and window sizes follow the desktop's font
// together.
int S(int designPixels) { return TextFit::Scaled(designPixels); }
QRect S(const QRect& design) {
  return {S(design.x()), S(design.y()), S(design.width()), S(design.height())};
}

// Always the first three entries of the combo, before any custom language.
const char* const kBuiltInLanguages[] = {"<Spanish>", "<English>", "<Portuguese>"};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Qt's text boxes and message boxes break lines at LF alone.
QString Lines(std::initializer_list<const char*> lines) {
  QStringList texts;
  for (const char* line : lines) texts << Utf8(line);
  return texts.join('\n');
}

const QString kFirstInstructions =
    Lines({"Para crear un lenguaje:", "Traduce línea por línea el siguiente texto",
           "Sugerencia: Copia el texto tradúcelo con el servicio ",
           "de google y pega el resultado en el cuadro de ", "texto", "necesario hacer esto", ""});
const QString kSpanishInstructions =
    Lines({"Para crear un lenguaje:", "Traduce línea por línea el siguiente texto",
           "Sugerencia: corta el texto y utiliza el servicio de google para traducir, después "
           "pega el resultado en el cuadro de texto"});
const QString kEnglishInstructions =
    Lines({"To add a new language:", "Translate line by line the following text",
           "Tip You: short text and use the google translate service, then paste the output "
           "into the text box"});

// Case is ignored, so "english" and "English" name the same language.
bool SameLanguage(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

void Box(const QString& text, Dialogs::Icon icon) {
  Dialogs::MsgBox(text, {Dialogs::Buttons::Ok, icon}, Lang::BoxTitle());
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* button = Named(new QPushButton(Utf8(caption), parent), name);
  button->setGeometry(S(geometry));
  return button;
}

QPlainTextEdit* TextBox(QWidget* parent, const char* name, QRect geometry) {
  auto* box = Named(new QPlainTextEdit(parent), name);
  box->setGeometry(S(geometry));
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  return box;
}

// The box's lines as typed: unlike toPlainText, no blank of any kind is changed.
QStringList TemplateLines(const QPlainTextEdit* box) {
  // toRawText keeps Unicode line and paragraph separators. Turning line separators into paragraph
  // separators makes both split lines: "a", U+2028, "b", U+2029, "c" gives three lines.
  QString text = box->document()->toRawText();
  text.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
  return text.split(QChar::ParagraphSeparator);
}

}  // namespace

LanguageWindow::LanguageWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("Form13");
  setWindowTitle("Language / Lenguaje");
  CreateControls();
  WireControls();
  // Starts at the closed height; OpenMaker enlarges it and ClosePanel restores it.
  setFixedSize(S(kWidth), S(ClosedHeight));
}

void LanguageWindow::CreateControls() {
  languageCombo = Named(new QComboBox(this), "Combo1");
  languageCombo->setGeometry(S(QRect(8, 8, 300, 28)));
  for (const char* language : kBuiltInLanguages)
    languageCombo->addItem(QString::fromLatin1(language));
  openMakerButton = Button(this, "Command1", "+", {316, 8, 32, 28});
  deleteLanguageButton = Button(this, "Command2", "-", {352, 8, 32, 28});
  applyButton = Button(this, "Command6", "Apply / Aplicar", {8, 60, 150, 32});
  cancelButton = Button(this, "Command7", "Cancel / Cancelar", {166, 60, 150, 32});
  okButton = Button(this, "Command8", "Ok", {324, 60, 148, 32});
  CreatePanel();
  WidgetFactory::SetEnterButton(this, okButton);
}

// The panel lies over the chooser's own controls while it is open.
void LanguageWindow::CreatePanel() {
  makerPanel = Named(new QWidget(this), "Picture1");
  makerPanel->setAutoFillBackground(true);
  makerPanel->resize(S(kWidth - 16), S(OpenHeight - 16));
  makerHelpLabel =
      Named(new QLabel(Utf8("How Translate? / ¿Cómo traducir?"), makerPanel), "Label1");
  makerHelpLabel->setGeometry(S(QRect(0, 0, 300, 24)));
  englishTemplateButton = Button(makerPanel, "Command4", "Eng", {336, 0, 60, 24});
  spanishTemplateButton = Button(makerPanel, "Command5", "Es", {400, 0, 60, 24});
  instructionsText = TextBox(makerPanel, "Text1", {0, 28, kWidth - 16, 104});
  instructionsText->setPlainText(kFirstInstructions);
  templateText = TextBox(makerPanel, "Text2", {0, kTemplateTop, kWidth - 16, kTemplateHeight});
  saveLanguageButton = Button(makerPanel, "Command3", "Save / Guardar", {0, kSaveTop, 150, 32});
  makerPanel->hide();
}

void LanguageWindow::WireControls() {
  connect(openMakerButton, &QPushButton::clicked, this, &LanguageWindow::OpenMaker);
  connect(deleteLanguageButton, &QPushButton::clicked, this, &LanguageWindow::DeleteLanguage);
  connect(saveLanguageButton, &QPushButton::clicked, this, &LanguageWindow::SaveLanguage);
  connect(englishTemplateButton, &QPushButton::clicked, this, &LanguageWindow::UseEnglishTemplate);
  connect(spanishTemplateButton, &QPushButton::clicked, this, &LanguageWindow::UseSpanishTemplate);
  connect(applyButton, &QPushButton::clicked, this, &LanguageWindow::Apply);
  connect(cancelButton, &QPushButton::clicked, this, &LanguageWindow::Cancel);
  connect(okButton, &QPushButton::clicked, this, &LanguageWindow::Accept);
  connect(templateText, &QPlainTextEdit::textChanged, this, &LanguageWindow::OnTemplateEdited);
}

// Centred on the screen: at the first start the main window has only just been
// shown and may not be placed yet, so centring over it can put the chooser in
// a corner.
void LanguageWindow::ShowModal(QWidget* owner) {
  LanguageWindow window(owner);
  window.Load();
  // Without an owner the primary screen is used; with no screen at all the window keeps Qt's
  // placement.
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect frame(QPoint(), window.size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
  }
  window.exec();
}

void LanguageWindow::Load() {
  // Custom languages are appended after the built-in ones. The active language is matched without
  // regard to case, and index 0 is chosen when nothing matches.
  languageCombo->addItems(Lang::CustomLanguages());
  int selected = 0;
  for (int i = 0; i < languageCombo->count(); ++i) {
    if (SameLanguage(languageCombo->itemText(i), Lang::State().LanguageName)) {
      selected = i;
      break;
    }
  }
  languageCombo->setCurrentIndex(selected);
  setFixedHeight(S(ClosedHeight));
  // The panel's corner is put on the combo's, covering the chooser's controls.
  makerPanel->move(languageCombo->pos());
  // Recorded so Cancel and closing can load it back.
  languageAtOpen = Lang::State().LanguageName;
}

int LanguageWindow::SelectedIndex() const { return languageCombo->currentIndex(); }

void LanguageWindow::Apply() {
  // With no selection, an empty name is passed on.
  Lang::LoadLanguage(SelectedIndex() < 0 ? QString() : languageCombo->currentText());
}

void LanguageWindow::Accept() {
  if (SelectedIndex() >= 0) {
    // The language is loaded only when it differs from the active one. Updating languageAtOpen
    // afterwards keeps MayClose from reverting it.
    if (!SameLanguage(languageCombo->currentText(), Lang::State().LanguageName)) {
      Lang::LoadLanguage(languageCombo->currentText());
    }
    languageAtOpen = Lang::State().LanguageName;
  }
  RequestClose();
}

void LanguageWindow::Cancel() {
  if (!SameLanguage(Lang::State().LanguageName, languageAtOpen)) Lang::LoadLanguage(languageAtOpen);
  RequestClose();
}

// Escape and the window's close button both reach reject, so they follow the same path as Cancel.
void LanguageWindow::reject() { RequestClose(); }

void LanguageWindow::RequestClose() {
  // Ok closes with Rejected too; ShowModal does not read the result.
  if (MayClose()) done(QDialog::Rejected);
}

bool LanguageWindow::MayClose() {
  // While the maker panel is open, a close request only hides it and the chooser stays.
  if (makerPanel->isVisibleTo(this)) {
    ClosePanel();
    return false;
  }
  if (!SameLanguage(Lang::State().LanguageName, languageAtOpen)) Lang::LoadLanguage(languageAtOpen);
  return true;
}

void LanguageWindow::ClosePanel() {
  makerPanel->hide();
  // Ok becomes the Enter button again now that it is no longer covered.
  okButton->setDefault(true);
  setFixedHeight(S(ClosedHeight));
}

void LanguageWindow::DeleteLanguage() {
  const int selected = SelectedIndex();
  // Nothing selected, or the first entry, is never deleted.
  if (selected <= 0) return;
  const QString language = languageCombo->itemText(selected);
  if (SameLanguage(language, Lang::State().LanguageName)) {
    Box(Lines({"No se puede eliminar el lenguaje seleccionado porque está en uso",
               "Can not delete the selected language because it is in use"}),
        Dialogs::Icon::None);
    return;
  }
  // The language file is sent to the trash; on failure the message names no file.
  if (!DesktopServices::ShellDeleteFile(Lang::LanguageFilePath(language),
                                        DesktopServices::DeleteMode::Trash)) {
    Lang::MsgCannotDeleteFile(QString());
    return;
  }
  languageCombo->removeItem(selected);
  // The combo is left without a selection, so Apply then passes an empty name and Ok keeps the
  // active language.
  languageCombo->setCurrentIndex(-1);
}

void LanguageWindow::FillTemplate() {
  // The built-in table's lines are joined with LF, one line per template line.
  templateText->setPlainText(Lang::BuiltInTable(templateIsEnglish ? Lang::BuiltInLanguage::English
                                                                  : Lang::BuiltInLanguage::Spanish)
                                 .join('\n'));
  // Filling the box counts as a change.
  templateEdited = false;
}

void LanguageWindow::OpenMaker() {
  FillTemplate();
  // Ok lies under the panel: Enter there must not close the chooser.
  okButton->setDefault(false);
  makerPanel->show();
  makerPanel->raise();
  setFixedHeight(FitMakerToScreen());
  // The focus would stay on "+", under the panel.
  templateText->setFocus(Qt::OtherFocusReason);
}

// At a large font the maker is taller than a laptop's screen: the template
// box, which scrolls, gives up the height the screen lacks, up to half its
// own, so that "Save" stays in the window. The window's height is returned;
// a window still too tall scrolls as a whole.
int LanguageWindow::FitMakerToScreen() {
  // Example at scale 1: if the open height is 420 and the room is 380, 40 pixels are lacking, so
  // the panel, the box and the save button's top each give up 40 and the window gets 380. The
  // amount is capped at half the box, 218 / 2 = 109.
  const int lacking =
      qBound(0, S(OpenHeight) - ScreenFit::Room(this).height(), S(kTemplateHeight) / 2);
  makerPanel->resize(makerPanel->width(), S(OpenHeight - 16) - lacking);
  templateText->resize(templateText->width(), S(kTemplateHeight) - lacking);
  saveLanguageButton->move(saveLanguageButton->x(), S(kSaveTop) - lacking);
  return S(OpenHeight) - lacking;
}

void LanguageWindow::UseSpanishTemplate() {
  instructionsText->setPlainText(kSpanishInstructions);
  templateIsEnglish = false;
  // A box the user has edited is kept; only the instructions change.
  if (!templateEdited) FillTemplate();
}

void LanguageWindow::UseEnglishTemplate() {
  instructionsText->setPlainText(kEnglishInstructions);
  templateIsEnglish = true;
  if (!templateEdited) FillTemplate();
}

void LanguageWindow::OnTemplateEdited() { templateEdited = true; }

void LanguageWindow::SaveLanguage() {
  const QString name = Dialogs::InputBox(
      Lines({"Ingrese un nombre para el lenguaje", "Enter a name for the language"}),
      Lang::BoxTitle(), QString());
  // A cancelled or blank name saves nothing.
  if (name.isEmpty()) return;
  switch (Lang::SaveLanguageFile(name, TemplateLines(templateText))) {
    case Lang::SaveResult::Saved:
      // Only a saved language joins the combo; each failure shows a stop box and changes nothing.
      languageCombo->addItem(name);
      Box(Lines({"Nuevo lenguaje fue agregado", "New language was added"}), Dialogs::Icon::None);
      break;
    case Lang::SaveResult::NoFolder:
      Box(Lines({"No se pudo crear el directorio / Could not create directory", ""}) +
              Lang::LanguageFolder(),
          Dialogs::Icon::Stop);
      break;
    case Lang::SaveResult::Exists:
      Box(Lines({"Ya existe un archivo con ese nombre", "A file already exists with that name"}),
          Dialogs::Icon::Stop);
      break;
    case Lang::SaveResult::WriteFailed:
      Box(Lines({"Error: No se pudo guardar", "Error: It could not be saved"}),
          Dialogs::Icon::Stop);
      break;
  }
}
