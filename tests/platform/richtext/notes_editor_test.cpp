// The notes editor through its own controls: typing, the format bar, the
// stored text it gives and takes.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/richtext/notes_editor.h"
#include "platform/richtext/rtf_reader.h"

namespace notes_editor_test {

// Widgets need a QApplication and a process may hold just one, so each test calls this first and
// later calls return at once. Qt keeps references to argc and argv, which is why they are static,
// and the application is left alive to the end of the process.
void EnsureApp() {
  if (QApplication::instance()) return;
  // The last argument, 0, keeps a platform already set in the environment. The variable must be
  // set before the application is made, as Qt reads it then.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "richtext_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// "text:flags" per run of the stored text, flags b i u.
std::string Runs(const std::string& stored) {
  std::string out;
  // The loop may run over a temporary because text and paragraphs are data members, so binding to
  // them keeps the whole result alive. A getter returning a reference would not do that.
  for (const richtext::Paragraph& p : richtext::ReadRtf(stored).text.paragraphs) {
    if (!out.empty()) out += " | ";
    if (p.align == richtext::Align::kCenter) out += "=C ";
    for (const richtext::Run& r : p.runs) {
      out += "[" + r.text + ":" + (r.format.bold ? "b" : "") + (r.format.italic ? "i" : "") +
             (r.format.underline ? "u" : "") + "]";
    }
  }
  return out;
}

TEST(NotesEditor, TypedTextWithTheFormatBarIsStoredAsRtf) {
  EnsureApp();
  richtext::NotesEditor editor;
  editor.resize(600, 300);
  editor.show();
  QSignalSpy changed(&editor, &richtext::NotesEditor::changed);
  EXPECT_EQ(editor.storedText(), "");  // nothing typed: nothing to store

  QTest::keyClicks(editor.edit(), "Plain ");
  // With nothing selected, a button sets the format of what is typed next, so it is clicked on
  // before the words and off after them. A bold left on would show as "bi" on " italic".
  QTest::mouseClick(editor.boldButton, Qt::LeftButton);
  QTest::keyClicks(editor.edit(), "bold");
  QTest::mouseClick(editor.boldButton, Qt::LeftButton);
  QTest::mouseClick(editor.italicButton, Qt::LeftButton);
  QTest::keyClicks(editor.edit(), " italic");
  QTest::mouseClick(editor.italicButton, Qt::LeftButton);
  QTest::keyClick(editor.edit(), Qt::Key_Return);
  QTest::mouseClick(editor.underlineButton, Qt::LeftButton);
  QTest::keyClicks(editor.edit(), "under");
  // Centring is clicked after the word is typed and works on the paragraph that holds the cursor,
  // so the first paragraph gets no "=C".
  QTest::mouseClick(editor.centerButton, Qt::LeftButton);
  // The number of signals per key is left open; what counts is that typing reports a change at
  // all.
  EXPECT_GT(changed.count(), 0);

  const std::string stored = editor.storedText();
  EXPECT_TRUE(richtext::LooksLikeRtf(stored)) << stored;
  EXPECT_EQ(Runs(stored), "[Plain :][bold:b][ italic:i] | =C [under:u]");
  EXPECT_EQ(editor.plainText(), "Plain bold italic\nunder");
}

TEST(NotesEditor, TheKeysOfTheWordProcessorsSwitchTheFormats) {
  EnsureApp();
  richtext::NotesEditor editor;
  editor.show();
  editor.edit()->setFocus();
  QTest::keyClicks(editor.edit(), "a");
  QTest::keyClick(editor.edit(), Qt::Key_B, Qt::ControlModifier);
  QTest::keyClicks(editor.edit(), "b");
  QTest::keyClick(editor.edit(), Qt::Key_I, Qt::ControlModifier);
  QTest::keyClicks(editor.edit(), "c");
  QTest::keyClick(editor.edit(), Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(editor.edit(), Qt::Key_U, Qt::ControlModifier);
  QTest::keyClicks(editor.edit(), "d");
  EXPECT_TRUE(editor.underlineButton->isChecked());
  EXPECT_FALSE(editor.boldButton->isChecked());
  EXPECT_EQ(Runs(editor.storedText()), "[a:][b:b][c:bi][d:iu]");
}

TEST(NotesEditor, FormatsApplyToTheSelection) {
  EnsureApp();
  richtext::NotesEditor editor;
  ASSERT_TRUE(editor.setStoredText("one two").ok());
  QTextCursor c = editor.edit()->textCursor();
  // In "one two" the positions 4 to 7 span "two"; KeepAnchor leaves the other end of the selection
  // at 4. textCursor() gives a copy, so the selection counts once setTextCursor hands it back.
  c.setPosition(4);
  c.setPosition(7, QTextCursor::KeepAnchor);
  editor.edit()->setTextCursor(c);
  QTest::mouseClick(editor.boldButton, Qt::LeftButton);
  editor.setColor(QColor(0xC0, 0, 0));
  editor.setFontSize(16);
  const richtext::RichText read = richtext::ReadRtf(editor.storedText()).text;
  ASSERT_EQ(read.paragraphs.size(), 1u);
  // Two runs mean that bold, colour and size all landed on the same characters; a format that
  // reached further or less far would split the text differently.
  ASSERT_EQ(read.paragraphs[0].runs.size(), 2u);
  const richtext::Run& two = read.paragraphs[0].runs[1];
  EXPECT_EQ(two.text, "two");
  EXPECT_TRUE(two.format.bold);
  EXPECT_EQ(two.format.size, 16);
  EXPECT_EQ(two.format.color, 0xC00000u);
  EXPECT_FALSE(read.paragraphs[0].runs[0].format.bold);
}

TEST(NotesEditor, StoredNotesOpenWithTheirFormatsAndLoadingIsNoChange) {
  EnsureApp();
  richtext::NotesEditor editor;
  // The spy is connected before the load, so a signal sent while loading would be counted.
  QSignalSpy changed(&editor, &richtext::NotesEditor::changed);
  ASSERT_TRUE(
      editor.setStoredText(R"({\rtf1\ansi{\fonttbl{\f0 DejaVu Sans;}}\f0\b Bold\b0  then \i italic\par})").ok());
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(editor.boldButton->isChecked());  // the cursor stands at the bold start
  EXPECT_EQ(editor.plainText(), "Bold then italic");
  // One blank after a control word belongs to the word, so of the two after \b0 the second is text
  // and the run begins with it.
  EXPECT_EQ(Runs(editor.storedText()), "[Bold:b][ then :][italic:i]");
  // Plain stored text opens as it stands, braces and all.
  ASSERT_TRUE(editor.setStoredText("{not rtf} \\b x").ok());
  EXPECT_EQ(editor.plainText(), "{not rtf} \\b x");
  // A damaged note opens as far as it reads, and says so.
  EXPECT_FALSE(editor.setStoredText(R"({\rtf1 cut {\b off)").ok());
  EXPECT_EQ(editor.plainText(), "cut off");
  // Clearing all the text stores nothing.
  editor.edit()->clear();
  // A cleared document still has one empty paragraph, yet the stored text must be an empty string
  // and not RTF without characters.
  EXPECT_EQ(editor.storedText(), "");
}

}  // namespace notes_editor_test
