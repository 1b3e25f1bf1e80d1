/*
 * Checks whether each control's caption fits its widget, measuring the text with the widget's own
 * font and style, and records a Cut for every shortfall. It also checks whether a control can be
 * reached inside its window, scrolling where a scroll area shows it. CaptionCuts picks the checks
 * by widget type, and Describe formats a Cut for failure messages. RunOnLaptopScreen reruns the
 * current test in a child copy of the test program. The child runs on Qt's offscreen platform with
 * one 1366-wide screen of a chosen height, and InScreenRun tells it that it is that run.
 */
#include "WindowFit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

namespace window_fit {

namespace {

// Set in the test program that RunOnLaptopScreen starts.
constexpr char kScreenRun[] = "QUILLMOOR_SCREEN_RUN";

// Whether the scroll area can bring a place in its content into view.
bool ScrollsTo(const QScrollArea* area, const QRect& place) {
  // The scroll bar's maximum must cover how far the place's far edge reaches past the viewport.
  // For example, a 300 px tall viewport and a place whose bottom is 449 need a vertical maximum of
  // at least 150.
  const QSize view = area->viewport()->size();
  return area->horizontalScrollBar()->maximum() >= place.right() + 1 - view.width() &&
         area->verticalScrollBar()->maximum() >= place.bottom() + 1 - view.height();
}

QString ScreenDescription(const ScreenRun& run) {
  // This is the offscreen platform's config: one screen at 0,0, 1366 wide and of the run's height,
  // with 96 dpi and a device pixel ratio of 1.
  return QString(R"({"windowFrameMargins": %1, "screens": [{"name": "laptop", "x": 0, "y": 0,
                    "width": 1366, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
                    "dpr": 1}]})")
      .arg(run.windowFrameMargins ? "true" : "false")
      .arg(run.screenHeight);
}

}  // namespace

int TextWidth(const QWidget* widget, const QString& text) {
  // TextShowMnemonic measures "&File" as "File", so mnemonic markers add no width.
  return widget->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

void CheckButton(const QAbstractButton* button, QList<Cut>& cuts) {
  if (button->text().isEmpty()) return;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  // QCheckBox and QRadioButton are also QAbstractButton, so each one gets its own contents rect
  // instead of a push button's.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
  const int available = button->style()->subElementRect(contents, &option, button).width();
  int needed = TextWidth(button, button->text());
  // The icon adds its width plus 4 px of spacing. An 80 px text with a 16 px icon needs 100 px.
  if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
  if (needed > available) cuts << Cut{button->objectName(), button->text(), needed, available};
}

void CheckLabel(const QLabel* label, QList<Cut>& cuts) {
  // Rich text is skipped because font metrics measure plain text only.
  if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return;
  if (label->wordWrap()) {
    // A wrapped label is judged by the height its current width needs against its actual height.
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height())
      cuts << Cut{label->objectName() + " (height)", label->text(), needed, label->height()};
    return;
  }
  const int margin = label->margin() + label->indent();
  // margin plus indent is taken off both sides of the contents rect.
  const QRect room = label->contentsRect().adjusted(margin, 0, -margin, 0);
  const QSize needed = label->fontMetrics().size(Qt::TextShowMnemonic, label->text());
  if (needed.width() > room.width())
    cuts << Cut{label->objectName(), label->text(), needed.width(), room.width()};
  if (needed.height() > room.height())
    cuts << Cut{label->objectName() + " (height)", label->text(), needed.height(), room.height()};
}

void CheckGroupTitle(const QGroupBox* group, QList<Cut>& cuts) {
  if (group->title().isEmpty()) return;
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  const QRect label =
      group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
  // The title starts at the label rect's left edge and must end within the group's width.
  const int needed = label.left() + TextWidth(group, group->title());
  if (needed > group->width())
    cuts << Cut{group->objectName(), group->title(), needed, group->width()};
}

// An item's text starts after the style's margin (and its check box) and must end in the list.
void CheckList(const QListWidget* list, QList<Cut>& cuts) {
  QStyleOptionViewItem option;
  option.initFrom(list);
  // The text starts after the focus frame margin plus 1. A checkable item adds the indicator and
  // two more margins. With a margin of 3, an indicator of 13 and 100 px of text, it needs 122 px.
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, list) + 1;
  const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, list);
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* item = list->item(row);
    int needed = margin + TextWidth(list, item->text());
    if (item->flags() & Qt::ItemIsUserCheckable) needed += indicator + 2 * margin;
    if (needed > list->viewport()->width())
      cuts << Cut{list->objectName() + QString("[%1]").arg(row), item->text(), needed,
                  list->viewport()->width()};
  }
}

// A read-only box holds a caption; its text keeps two pixels on each side.
void CheckCaptionBox(const QLineEdit* box, QList<Cut>& cuts) {
  // Only read-only boxes with text are checked, since editable boxes hold what the user types.
  if (!box->isReadOnly() || box->text().isEmpty()) return;
  QStyleOptionFrame option;
  option.initFrom(box);
  // The frame width is set as the box draws it, so the contents rect matches the painted one.
  option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QMargins margins = box->textMargins();
  const int available =
      box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() -
      margins.left() - margins.right();
  const int needed = TextWidth(box, box->text()) + 2 * 2;
  if (needed > available) cuts << Cut{box->objectName(), box->text(), needed, available};
}

// A combo that offers fixed choices shows each of them whole.
void CheckCombo(const QComboBox* combo, QList<Cut>& cuts) {
  // Editable combos are skipped. Every fixed item must fit the edit field, and cuts are named with
  // "[i]".
  if (combo->isEditable()) return;
  QStyleOptionComboBox option;
  option.initFrom(combo);
  const int available =
      combo->style()
          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
          .width();
  for (int i = 0; i < combo->count(); ++i) {
    const int needed = TextWidth(combo, combo->itemText(i));
    if (needed > available)
      cuts << Cut{combo->objectName() + QString("[%1]").arg(i), combo->itemText(i), needed,
                  available};
  }
}

QList<Cut> CaptionCuts(const QWidget* control) {
  // Each check runs on its own. A widget of none of these types gives no cuts.
  QList<Cut> cuts;
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) CheckButton(button, cuts);
  if (auto* label = qobject_cast<const QLabel*>(control)) CheckLabel(label, cuts);
  if (auto* group = qobject_cast<const QGroupBox*>(control)) CheckGroupTitle(group, cuts);
  if (auto* list = qobject_cast<const QListWidget*>(control)) CheckList(list, cuts);
  if (auto* box = qobject_cast<const QLineEdit*>(control)) CheckCaptionBox(box, cuts);
  if (auto* combo = qobject_cast<const QComboBox*>(control)) CheckCombo(combo, cuts);
  return cuts;
}

QString Describe(const Cut& cut) {
  // The message reads, for example, ok: "Aceptar" needs 60 px, has 52.
  return QString("%1: \"%2\" needs %3 px, has %4")
      .arg(cut.control, cut.text)
      .arg(cut.needed)
      .arg(cut.available);
}

const QScrollArea* AreaShowing(const QWidget* content) {
  const QWidget* viewport = content->parentWidget();
  // A scroll area's content has the viewport as its parent, and the viewport has the area. The
  // area counts only when content is its widget, not some other child of the viewport.
  auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
  return area && area->widget() == content ? area : nullptr;
}

bool Reachable(const QWidget* control, const QWidget* window) {
  // place is kept in the current parent's coordinates. Every ancestor, the window included, must
  // wholly contain it.
  QRect place = control->geometry();
  for (const QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
    if (!parent->rect().contains(place)) return false;
    if (parent == window) return true;
    if (const QScrollArea* area = AreaShowing(parent)) {
      // At a scroll area's content, reachability becomes whether the area can scroll to place and
      // whether the area itself can be reached.
      return ScrollsTo(area, place) && Reachable(area, window);
    }
    place.translate(parent->pos());
  }
  // A control whose parent chain never meets window is unreachable.
  return false;
}

bool InScreenRun() { return qEnvironmentVariable(kScreenRun) == "1"; }

void RunOnLaptopScreen(const QString& folder, const ScreenRun& run) {
  const QString config = folder + "/screen.json";
  QFile file(config);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(ScreenDescription(run).toUtf8());
  file.close();
  const ::testing::TestInfo* current = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString test = run.test.isEmpty()
                           ? QString("%1.%2").arg(current->test_suite_name(), current->name())
                           : run.test;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The inherited QT_FONT_DPI is dropped, so only run.fontDpi sets it. An empty fontDpi or
  // highDpiScaling leaves that variable unset.
  environment.remove("QT_FONT_DPI");
  if (*run.fontDpi) environment.insert("QT_FONT_DPI", run.fontDpi);
  if (*run.highDpiScaling) environment.insert("QT_ENABLE_HIGHDPI_SCALING", run.highDpiScaling);
  // This marks the child as the screen run, which InScreenRun reads.
  environment.insert(kScreenRun, "1");
  // The child runs this one test, whichever shard of the suite its parent runs.
  environment.remove("GTEST_TOTAL_SHARDS");
  environment.remove("GTEST_SHARD_INDEX");
  QProcess program;
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  // The child gets the offscreen platform with the written config and runs only this test.
  program.start(QCoreApplication::applicationFilePath(),
                {"-platform", "offscreen:configfile=" + config, "--gtest_filter=" + test});
  // The limit only tells a hung program from one that ran its windows through.
  ASSERT_TRUE(program.waitForFinished(240000));
  const QString output = QString::fromUtf8(program.readAll());
  EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
  // An exit code of 0 alone would also pass a filter that matched no test. The output must report
  // exactly one passed test.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

}  // namespace window_fit
