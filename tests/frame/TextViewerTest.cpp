/*
 * Tests the text viewer: its search functions, the KeptOutput buffer that keeps only the start and
 * end of a long output, CommandOutput, which returns a command's text without a window, and
 * ShowCommandOutput, which opens a TextViewerWindow. A call that opens a viewer returns only after
 * that viewer has closed. Each window test therefore first arms a 10 ms poll through WhenShown or
 * WhileRunning, and the poll's callback inspects, drives and closes the viewer from inside that
 * call. Tool scripts that wait for a file named go let a test act while the command still runs,
 * then release it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include "Children.h"
#include "TestEnv.h"
#include "core/frame/TextViewer.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/frame/TextViewerWindow.h"

namespace {

// In the text, "ffmpeg" sits at 0 and 29 and "FFMPEG" at 16. A position is one past a match's
// start, as searchPosition keeps it. FindNext looks from the index equal to the position, so from
// 1 it skips the match at 0. FindPrevious takes only matches that lie wholly within the first
// position - 1 characters. From 23 it searches 22 characters and finds 16 (which ends at 22); from
// 22 it searches 21, misses 16 and finds 0. Position 0 searches the whole text, and neither search
// wraps.
TEST(TextViewerSearch, FindsForwardAndBackwardFromTheSearchPosition) {
  const QString text = "ffmpeg version; FFMPEG help; ffmpeg";
  struct Case {
    const char* what;
    bool next;
    int position;
    bool matchCase;
    int expected;
  } cases[] = {
      {"ffmpeg", true, 0, true, 0},     {"ffmpeg", true, 1, true, 29},
      {"ffmpeg", true, 1, false, 16},   {"ffmpeg", true, 30, false, -1},
      {"FFMPEG", true, 0, true, 16},    {"", true, 0, false, -1},
      {"ffmpeg", false, 0, true, 29},   {"ffmpeg", false, 1, false, -1},
      {"ffmpeg", false, 30, false, 16}, {"ffmpeg", false, 30, true, 0},
      {"ffmpeg", false, 23, false, 16}, {"ffmpeg", false, 22, false, 0},
      {"help", false, 0, true, 23},
  };
  for (const Case& c : cases) {
    // Both searches take the same arguments, so one table drives both directions.
    const int found = c.next ? TextViewer::FindNext(text, c.what, c.position, c.matchCase)
                             : TextViewer::FindPrevious(text, c.what, c.position, c.matchCase);
    EXPECT_EQ(found, c.expected) << c.what << (c.next ? " next from " : " previous from ")
                                 << c.position << (c.matchCase ? " case" : "");
  }
}

// The text a KeptOutput hands out of text given in chunks of chunkSize, and
// the most it held at once.
struct Kept {
  QString text;
  qsizetype mostHeld = 0;
};
// Feeds the text to a fresh KeptOutput in pieces of chunkSize, then drains it; the last piece may
// be shorter than chunkSize.
Kept KeepInChunks(const QString& text, qsizetype chunkSize) {
  TextViewer::KeptOutput kept;
  Kept result;
  for (qsizetype start = 0; start < text.size(); start += chunkSize) {
    kept.Add(text.mid(start, chunkSize));
    // Sampled after every Add, so mostHeld is the peak the buffer reached during the feed, not
    // what it holds at the end.
    result.mostHeld = std::max(result.mostHeld, kept.Held());
  }
  // Finish comes before the drain, and the loop calls TakeNew with 64 << 10 (65536) until Done
  // reports nothing is left.
  kept.Finish();
  while (!kept.Done()) result.text += kept.TakeNew(64 << 10);
  return result;
}

// Each number gets its own line end, so NumberedLines(9, 11) is "9\n10\n11\n", 9 characters long.
QString NumberedLines(int first, int last) {
  QString lines;
  for (int n = first; n <= last; ++n) lines += QString::number(n) + '\n';
  return lines;
}

class TextViewerTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // The runner is reset before each test, so a run or closing from an earlier test does not
    // carry over.
    ToolRunner::Reset();
    ffmpeg_ = QStandardPaths::findExecutable("ffmpeg");
    // Every test in this fixture runs the ffmpeg found on the search path; without it, SetUp fails
    // and the test stops.
    ASSERT_FALSE(ffmpeg_.isEmpty());
  }
  // Runs inspect on the viewer once its output is in, from inside ShowCommandOutput.
  void WhenShown(std::function<void(TextViewerWindow*)> inspect) { WhenViewer(false, inspect); }
  // Runs inspect on the viewer while its command runs: its wait notice is up
  // until the output is in.
  void WhileRunning(std::function<void(TextViewerWindow*)> inspect) { WhenViewer(true, inspect); }
  // Polls every 10 ms until a viewer exists and its wait frame's visibility matches running: shown
  // while the command runs, hidden once the output is in. The timer stops and deletes itself
  // before inspect runs, so each call inspects one viewer once.
  void WhenViewer(bool running, std::function<void(TextViewerWindow*)> inspect) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, running, inspect] {
      TextViewerWindow* viewer = TextViewerWindow::Instance();
      if (!viewer || viewer->waitFrame->isHidden() == running) return;
      poll->stop();
      poll->deleteLater();
      inspect(viewer);
    });
    poll->start(10);
  }
  QString ffmpeg_;
};

using TextViewer::KeptOutput;

// However much a tool prints, and however short its lines, the viewer keeps
// its start and its end within their sizes, each beginning and ending with
// whole lines, and one line between them that says how much it left out; no
// line is longer than a box lays out at once.
TEST_F(TextViewerTest, TheViewerKeepsTheStartAndTheEndOfALongOutput) {
  // 5 << 20 is 5,242,880 characters with no line end, far past any line length the box lays out.
  const QString wide(5 << 20, 'x');
  QString wideBroken;
  // The expected form of wide: the same characters, broken every LineChars characters.
  for (qsizetype start = 0; start < wide.size(); start += KeptOutput::LineChars)
    wideBroken += wide.mid(start, KeptOutput::LineChars) + '\n';
  // The printed text has no final line end, so the one added after its last piece is dropped.
  wideBroken.chop(1);
  QString fits;
  // Adds numbered lines while the characters so far, plus LineCost for each line already held,
  // stay under HeadSize + TailSize. This gives a text that the case expects back unchanged.
  for (int n = 1;
       fits.size() + (n - 1) * KeptOutput::LineCost < KeptOutput::HeadSize + KeptOutput::TailSize;
       ++n)
    fits += QString::number(n) + '\n';
  // 3,000,000 lines of "y\n", 6,000,000 characters.
  const QString oneLetterLines = QString("y\n").repeated(3000000);
  struct Case {
    const char* name;
    QString printed;
    QString shown;  // as printed, its long lines broken
    bool whole;
  } cases[] = {
      {"a short listing", "ffmpeg\nversion 5.1\n\tno line end",
       "ffmpeg\nversion 5.1\n\tno line end", true},
      {"as much as is kept", fits, fits, true},
      {"numbered lines, megabytes past the bound", NumberedLines(1, 1500000),
       NumberedLines(1, 1500000), false},
      {"megabytes in one line", wide, wideBroken, false},
      {"one letter a line", oneLetterLines, oneLetterLines, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const qsizetype chunk : {qsizetype(7), qsizetype(10240)}) {
      // Chunks of 7 characters are used only for texts of up to 100 characters, so the megabyte
      // cases are fed in chunks of 10240 alone.
      if (chunk == 7 && c.printed.size() > 100) continue;
      const Kept kept = KeepInChunks(c.printed, chunk);
      // What the buffer holds at any moment stays within HeadSize plus twice TailSize, however the
      // text arrives.
      EXPECT_LE(kept.mostHeld, KeptOutput::HeadSize + 2 * KeptOutput::TailSize);
      for (const QString& line : kept.text.split('\n'))
        ASSERT_LE(line.size(), KeptOutput::LineChars);
      if (c.whole) {
        EXPECT_EQ(kept.text, c.shown);
        continue;
      }
      // Splits around the one line of the form "[... text ...]". Exactly two parts means a single
      // marker, with the head before it and the tail after it.
      const QStringList parts = kept.text.split(QRegularExpression(R"(\n\[\.\.\. .* \.\.\.\]\n)"));
      ASSERT_EQ(parts.size(), 2) << kept.text.size();
      // The split consumed the line end that closed the head's last line, so it is put back.
      const QString head = parts[0] + '\n';
      const QString& tail = parts[1];
      // The most one whole line can weigh: LineChars characters, its line end and LineCost. Head
      // and tail may each fall short of their size by less than this, because they end and begin
      // on whole lines.
      const qsizetype longestLine = KeptOutput::LineChars + 1 + KeptOutput::LineCost;
      EXPECT_GT(KeptOutput::Size(head), KeptOutput::HeadSize - longestLine);
      EXPECT_LE(KeptOutput::Size(head), KeptOutput::HeadSize);
      EXPECT_GE(KeptOutput::Size(tail), KeptOutput::TailSize - longestLine);
      EXPECT_LE(KeptOutput::Size(tail), KeptOutput::TailSize);
      EXPECT_TRUE(c.shown.startsWith(head));
      EXPECT_TRUE(c.shown.endsWith(tail));
      // Characters of the shown text that neither the head nor the tail kept.
      const qsizetype leftOut = c.shown.size() - head.size() - tail.size();
      // The character just before the tail is a line end, so the tail starts at the beginning of a
      // line.
      EXPECT_EQ(c.shown[head.size() + leftOut - 1], '\n') << "the end starts at a whole line";
      // The marker reports the left-out amount in characters, matching leftOut exactly.
      EXPECT_TRUE(kept.text.contains('\n' + Lang::TxtOutputLeftOut(leftOut) + '\n'));
    }
  }
}

TEST_F(TextViewerTest, ACommandsOutputComesBackWithoutAWindow) {
  const std::optional<QString> output = TextViewer::CommandOutput({ffmpeg_, {"-version"}});
  ASSERT_TRUE(output.has_value());
  EXPECT_TRUE(output->startsWith("ffmpeg version")) << output->left(80).toStdString();
  // CommandOutput opens no window, so no viewer instance is left.
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
}

// A command that could not start, failed or ended well without a word shows
// what it printed and a line that says so below it, never an empty text; one
// that ended well with an answer, nothing more.
TEST_F(TextViewerTest, ACommandThatFailsIsSaidToHaveFailedBelowItsOutput) {
  const QString missing = Folder() + "/no such tool";
  // The ending that every "ended well but printed nothing" message shares after the tool's name.
  const QString saidNothing = QString::fromUtf8(" terminó con el código 0 sin escribir nada]\n");
  struct Case {
    const char* name;
    CommandLine::Command command;
    QString shown;  // the whole output, or its end when the tool prints more
    bool whole;
  } cases[] = {
      {"a missing tool", {missing, {"-h"}}, "[No se pudo iniciar " + missing + "]\n", true},
      {"exit 3 without a word",
       {WriteTool("quiet", "exit 3\n"), {}},
       QString::fromUtf8("[quiet terminó con el código 3]\n"),
       true},
      {"half a line, then exit 1",
       {WriteTool("half", "printf 'usage: half'\nexit 1\n"), {}},
       QString::fromUtf8("usage: half\n[half terminó con el código 1]\n"),
       true},
      {"killed by a signal",
       {WriteTool("killed", "echo started\nkill -KILL $$\n"), {}},
       QString::fromUtf8("started\n[killed terminó con el código 137]\n"),
       true},
      {"ffmpeg given an option it does not know",
       {ffmpeg_, {"-no-such-option"}},
       QString::fromUtf8("\n[ffmpeg terminó con el código 1]\n"),
       false},
      {"nothing printed, exit 0",
       {WriteTool("silent", "exit 0\n"), {}},
       "[silent" + saidNothing,
       true},
      {"a blank line, exit 0",
       {WriteTool("blank", "echo ' '\n"), {}},
       " \n[blank" + saidNothing,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QString> output = TextViewer::CommandOutput(c.command);
    ASSERT_TRUE(output.has_value());
    if (c.whole) {
      EXPECT_EQ(*output, c.shown);
    } else {
      EXPECT_TRUE(output->endsWith(c.shown)) << output->right(200).toStdString();
      EXPECT_TRUE(output->contains("no-such-option")) << output->right(200).toStdString();
    }
  }
}

// The viewer of an ffmpeg that ends well without a word says so, and the
// next look with a working ffmpeg shows its answer alone.
TEST_F(TextViewerTest, TheViewerOfAToolThatSaysNothingSaysSoAndTheNextLookWorks) {
  // Written as tools/ffmpeg, so the message names it "ffmpeg" just as the real tool would be
  // named.
  const QString silent = WriteTool("tools/ffmpeg", "exit 0\n");
  QString shown;
  for (const QString& tool : {silent, ffmpeg_}) {
    SCOPED_TRACE(tool.toStdString());
    shown.clear();
    // Armed before the call, because the call returns only once the viewer is closed.
    WhenShown([&](TextViewerWindow* viewer) {
      shown = viewer->outputText->toPlainText();
      viewer->close();
    });
    TextViewer::ShowCommandOutput({tool, {"-version"}}, nullptr);
    if (tool == silent) {
      EXPECT_EQ(shown, QString::fromUtf8("[ffmpeg terminó con el código 0 sin escribir nada]\n"));
    }
  }
  // After the loop, shown holds what the real ffmpeg viewer showed. It must carry no failure line
  // left over from the silent run.
  EXPECT_TRUE(shown.startsWith("ffmpeg version")) << shown.left(80).toStdString();
  EXPECT_FALSE(shown.contains(QString::fromUtf8("terminó"))) << shown.toStdString();
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
}

// While another tool has the runner the command does not run, and no output
// at all is not the same as an empty one.
TEST_F(TextViewerTest, NoOutputComesBackWhileAnotherToolRuns) {
  // Starts with a value, so an empty optional afterwards proves CommandOutput itself returned
  // none.
  std::optional<QString> output = QString("unset");
  ASSERT_TRUE(WhileAnotherToolRuns([&] {
    output = TextViewer::CommandOutput({ffmpeg_, {"-version"}});
  }));
  // The message is built only when the check fails, that is, only when output holds a value.
  EXPECT_FALSE(output.has_value()) << output->toStdString();
}

TEST_F(TextViewerTest, ShowsTheWholeHelpOfFfmpegAndSearchesIt) {
  QWidget owner;
  owner.show();
  bool inspected = false;
  WhenShown([&](TextViewerWindow* viewer) {
    inspected = true;
    const QString text = viewer->outputText->toPlainText();
    EXPECT_TRUE(text.contains("usage: ffmpeg")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("-codecs"));
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_EQ(viewer->windowTitle(), "Visor de texto");
    EXPECT_EQ(viewer->searchFrame->title(), "Buscar");
    // Before any search, the position is 0, so the first Find Next starts at the first character.
    EXPECT_EQ(viewer->searchPosition, 0);

    ASSERT_TRUE(text.startsWith("ffmpeg"));
    viewer->searchEdit->setText("FFMPEG");
    viewer->matchCaseCheck->setChecked(true);
    viewer->findNextButton->click();
    // With case matching on, the search skips the "ffmpeg" at 0 and lands one past the first
    // "FFMPEG".
    EXPECT_EQ(viewer->searchPosition, text.indexOf("FFMPEG") + 1) << "with case";
    // Reset so the next search starts from the top again.
    viewer->searchPosition = 0;
    viewer->matchCaseCheck->setChecked(false);
    viewer->findNextButton->click();
    // Without case matching, the match at 0 is found, leaving the position at 1.
    EXPECT_EQ(viewer->searchPosition, 1);
    EXPECT_EQ(viewer->outputText->textCursor().selectedText(), "ffmpeg");
    viewer->findPreviousButton->click();
    // From position 1, FindPrevious searches zero characters, so the position is left as it was.
    EXPECT_EQ(viewer->searchPosition, 1) << "nothing before the first match";

    viewer->searchEdit->setText("usage: ffmpeg");
    viewer->findNextButton->click();
    const int usage = static_cast<int>(text.indexOf("usage: ffmpeg")) + 1;
    EXPECT_EQ(viewer->searchPosition, usage);
    EXPECT_EQ(viewer->outputText->textCursor().selectedText(), "usage: ffmpeg");

    QTextCursor caret = viewer->outputText->textCursor();
    caret.setPosition(usage + 5);
    viewer->outputText->setTextCursor(caret);
    // A left-button release on the viewport sets the search position to the caret's position,
    // whatever point the event carries.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->outputText->viewport(), &release);
    EXPECT_EQ(viewer->searchPosition, usage + 5) << "a click sets where the search goes on";
    // Put back on the usage match, so the backward search below looks only before it.
    viewer->searchPosition = usage;

    viewer->searchEdit->setText("ffmpeg");
    viewer->findPreviousButton->click();
    // Restates FindPrevious's rule: the last case-insensitive match within the usage - 1
    // characters before the current match, plus one.
    EXPECT_EQ(viewer->searchPosition,
              text.left(usage - 1).lastIndexOf("ffmpeg", -1, Qt::CaseInsensitive) + 1);

    const int size = viewer->outputText->font().pointSize();
    viewer->largerFontButton->click();
    EXPECT_EQ(viewer->outputText->font().pointSize(), size + 1);
    viewer->smallerFontButton->click();
    viewer->smallerFontButton->click();
    // One step up and two steps down leave the font one point below where it started.
    EXPECT_EQ(viewer->outputText->font().pointSize(), size - 1);
    viewer->close();
  });
  TextViewer::ShowCommandOutput({ffmpeg_, {"-h"}}, &owner);
  // Proves the callback ran; a poll that never fired would leave every check inside it unmade.
  EXPECT_TRUE(inspected);
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
}

// A tool printing megabytes fills the box while it still runs, and the box
// ends up holding its first and last lines alone, the lines left out told.
TEST_F(TextViewerTest, TheBoxFillsAsALongOutputComesAndKeepsItsStartAndEnd) {
  const QString go = Folder() + "/go";
  const QString tool =
      WriteFile("tools/long-listing", "#!/bin/sh\nseq 1 1000000\nwhile [ ! -e '" + go.toUtf8() +
                                          "' ]; do sleep 0.05; done\nseq 1000001 1100000\n");
  QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
  QWidget owner;
  owner.show();
  bool filledWhileRunning = false;
  QString shown;
  WhileRunning([&](TextViewerWindow* viewer) {
    // Runs while the script waits for go: the box must already hold more than half of HeadSize
    // before the tool ends.
    filledWhileRunning = WaitFor([&] {
      return TextViewer::KeptOutput::Size(viewer->outputText->toPlainText()) >
             TextViewer::KeptOutput::HeadSize / 2;
    });
    WhenShown([&](TextViewerWindow* done) {
      shown = done->outputText->toPlainText();
      done->close();
    });
    // Creating go lets the script print its last lines and end. The WhenShown armed just before
    // reads the final text.
    QFile(go).open(QIODevice::WriteOnly);
  });
  TextViewer::ShowCommandOutput({tool, {}}, &owner);
  EXPECT_TRUE(filledWhileRunning);
  EXPECT_TRUE(shown.startsWith("1\n2\n3\n")) << shown.left(20).toStdString();
  EXPECT_TRUE(shown.endsWith("\n1099999\n1100000\n")) << shown.right(20).toStdString();
  // Allows 200 beyond the kept head and tail.
  EXPECT_LE(TextViewer::KeptOutput::Size(shown),
            TextViewer::KeptOutput::HeadSize + TextViewer::KeptOutput::TailSize + 200);
  const QRegularExpressionMatch cut =
      QRegularExpression(R"(\n(\d+)\n(\[\.\.\. .* \.\.\.\])\n(\d+)\n)").match(shown);
  ASSERT_TRUE(cut.hasMatch());
  const qint64 lastBefore = cut.captured(1).toLongLong();
  const qint64 firstAfter = cut.captured(3).toLongLong();
  // Every line ends in a line end, so the count of line ends equals the count of lines. With
  // lastBefore 1000 and firstAfter 1099000, that is 1000 + 1 + 1001 = 2002.
  EXPECT_EQ(shown.count('\n'), lastBefore + 1 + (1100000 - firstAfter + 1))
      << "whole lines, in order, on each side of the cut";
  EXPECT_EQ(cut.captured(2),
            Lang::TxtOutputLeftOut(NumberedLines(lastBefore + 1, firstAfter - 1).size()));
}

// A tool printing one letter a line, or progress lines that end in a
// carriage return, fills the box no more than a listing does: the lines it
// keeps are bounded by what each costs the box, and all it shows is copied whole.
TEST_F(TextViewerTest, ShortLinesAreKeptByWhatTheBoxHoldsForThem) {
  const struct {
    const char* name;
    QString script;
  } cases[] = {
      {"one letter a line", "yes | head -c 16000000"},
      {"progress lines", "yes 'frame=1 fps=25\r' | tr -d '\\n' | head -c 16000000"},
  };
  const qsizetype mostLines =
      (KeptOutput::HeadSize + KeptOutput::TailSize) / (KeptOutput::LineCost + 2) + 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int lines = 0;
    QString shown;
    QString copied;
    WhenShown([&](TextViewerWindow* viewer) {
      // blockCount is the number of lines the box lays out.
      lines = viewer->outputText->blockCount();
      shown = viewer->outputText->toPlainText();
      viewer->outputText->selectAll();
      viewer->outputText->copy();
      // Select all and copy put the box's whole text on the clipboard. It must match the plain
      // text exactly, so nothing shown is lost on copy.
      copied = QApplication::clipboard()->text();
      viewer->close();
    });
    TextViewer::ShowCommandOutput({"/bin/sh", {"-c", c.script}}, nullptr);
    EXPECT_LE(lines, mostLines);
    // More than half the bound, so the kept lines are not cut far below what fits.
    EXPECT_GT(lines, mostLines / 2);
    EXPECT_TRUE(shown.contains(QRegularExpression(R"(\n\[\.\.\. .* \.\.\.\]\n)")));
    EXPECT_EQ(copied, shown);
  }
}

TEST_F(TextViewerTest, ClosingOrDestroyingTheOwnerClosesTheViewer) {
  QWidget closedOwner;
  closedOwner.show();
  WhenShown([&](TextViewerWindow*) { closedOwner.close(); });
  TextViewer::ShowCommandOutput({ffmpeg_, {"-version"}}, &closedOwner);
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);

  auto* destroyedOwner = new QWidget;
  destroyedOwner->show();
  // Deleting the owner outright, not closing it, must also take the viewer.
  WhenShown([&](TextViewerWindow*) { delete destroyedOwner; });
  TextViewer::ShowCommandOutput({ffmpeg_, {"-version"}}, destroyedOwner);
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);

  QWidget closedWhileRunning;
  closedWhileRunning.show();
  WhileRunning([&](TextViewerWindow*) { closedWhileRunning.close(); });
  TextViewer::ShowCommandOutput(
      {ffmpeg_, {"-hide_banner", "-re", "-f", "lavfi", "-i", "sine=d=0.5", "-f", "null", "-"}},
      &closedWhileRunning);
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
}

// A second listing asked for while the first one's command still runs (a
// slow disk, an impatient user) waits quietly: the viewer that stands keeps
// its command and shows its output, and no empty viewer takes its place.
TEST_F(TextViewerTest, AnotherListingAskedForWhileOneRunsLeavesTheRunningOneAlone) {
  QWidget owner;
  owner.show();
  const QString go = Folder() + "/go";
  const QString slow = WriteWaitingTool("tools/slow-listing", go, "echo first listing\n");
  bool firstStands = false;
  QStringList shownTexts;
  WhileRunning([&](TextViewerWindow* viewer) {
    // Whatever viewer shows output from now on is read and closed.
    WhenShown([&](TextViewerWindow* shown) {
      shownTexts << shown->outputText->toPlainText();
      shown->close();
    });
    TextViewer::ShowCommandOutput({ffmpeg_, {"-version"}}, &owner);
    // The second request returned at once: the same viewer is still the instance, and its wait
    // notice is still up.
    firstStands = TextViewerWindow::Instance() == viewer && !viewer->waitFrame->isHidden();
    // Releases the slow tool, so the first viewer gets its output.
    QFile(go).open(QIODevice::WriteOnly);
  });
  TextViewer::ShowCommandOutput({slow, {}}, &owner);
  EXPECT_TRUE(firstStands);
  // Only one viewer ever showed output, and it was the first listing's.
  ASSERT_EQ(shownTexts.size(), 1) << shownTexts.join('|').toStdString();
  EXPECT_TRUE(shownTexts[0].contains("first listing")) << shownTexts[0].toStdString();
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
  EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::Idle);
}

TEST_F(TextViewerTest, AHiddenOwnerKeepsTheViewerAndCloseViewerEndsIt) {
  QWidget owner;
  owner.show();
  WhenShown([&](TextViewerWindow* viewer) {
    owner.hide();
    // Queued after anything the hiding queued, so whatever it set off has run.
    QTimer::singleShot(0, [&owner, viewer] {
      EXPECT_TRUE(viewer->isVisible()) << "a hidden owner is still loaded";
      owner.show();
      // The owner is shown again before CloseViewer, so the final checks see a visible owner and
      // no viewer.
      TextViewer::CloseViewer();
    });
  });
  TextViewer::ShowCommandOutput({ffmpeg_, {"-version"}}, &owner);
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
  EXPECT_TRUE(owner.isVisible());
}

TEST_F(TextViewerTest, ClosingTheViewerWhileTheCommandRunsStopsTheCommand) {
  QWidget owner;
  owner.show();
  bool accepted = false;
  QList<qint64> commands;
  WhileRunning([&](TextViewerWindow* viewer) {
    // Taken while the command runs, so it holds the sleep process that closing must end.
    commands = ChildProcesses("sleep");
    // close returns whether the close was accepted; the viewer does not refuse it while the
    // command runs.
    accepted = viewer->close();
  });
  TextViewer::ShowCommandOutput({"/bin/sleep", {"60"}}, &owner);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
  ASSERT_EQ(commands.size(), 1);
  EXPECT_TRUE(AllEnd(commands));
  EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::Idle);
}

// A stand-in tool that starts a command of its own and waits for it: closing
// the viewer ends both.
TEST_F(TextViewerTest, ClosingTheViewerEndsWhatItsCommandStarted) {
  const QString tool = Folder() + "/tool";
  const QString pidFile = Folder() + "/child";
  QFile script(tool);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The tool runs sleep in the background, writes that sleep's process id to its first argument,
  // and waits for it.
  script.write("#!/bin/sh\nsleep 60 & echo $! > \"$1\"; wait\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QWidget owner;
  owner.show();
  QList<qint64> started;
  WhileRunning([&](TextViewerWindow* viewer) {
    // Waits until the tool has written the child's id, so the list below holds both processes.
    ASSERT_TRUE(WaitFor([&] { return QFile(pidFile).size() > 0; }));
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    // The tool's own process, then the child it started: two ids to check after the close.
    started = ChildProcesses("tool") << pid.readAll().trimmed().toLongLong();
    viewer->close();
  });
  TextViewer::ShowCommandOutput({tool, {pidFile}}, &owner);
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
  ASSERT_EQ(started.size(), 2);
  EXPECT_TRUE(AllEnd(started));
  EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::Idle);
}

TEST_F(TextViewerTest, ANewCallReplacesTheOpenViewerAndAMissingToolIsSaidSo) {
  QWidget owner;
  owner.show();
  QPointer<TextViewerWindow> first;
  QString secondText = "unset";
  WhenShown([&](TextViewerWindow* viewer) {
    first = viewer;
    // Armed for the viewer that the inner call opens; the inner call returns only when that viewer
    // is closed.
    WhenShown([&](TextViewerWindow* second) {
      // The QPointer went null, so opening the second viewer destroyed the first.
      EXPECT_TRUE(first.isNull());
      secondText = second->outputText->toPlainText();
      second->close();
    });
    TextViewer::ShowCommandOutput({Folder() + "/no such tool", {"-h"}}, &owner);
  });
  TextViewer::ShowCommandOutput({ffmpeg_, {"-version"}}, &owner);
  // A missing tool is reported with its full path, the same text CommandOutput gives.
  EXPECT_EQ(secondText, "[No se pudo iniciar " + Folder() + "/no such tool]\n");
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
}

}  // namespace
