// The letter-template list and form through the real windows: adding and
// editing templates, the template numbers, failed saves keeping the form,
// the record a form saves into, deleting, and opening a template's file.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "helpers/pel2dll/record_helpers.h"
#include "peldll/reports/add_commands.h"
#include "peldll/reports/letter_form.h"
#include "peldll/reports/letter_list.h"
#include "platform/gui/window_registry.h"
#include "platform/os/document_open.h"
#include "platform/richtext/plain_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/runtime/strfuncs.h"
#include "tests/peldll/reports/fake_printers.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;
using peldll::Letter;
using peldll::LetterForm;
using peldll::LetterList;

// Drives the letter-template list and its form as a user would, with typed keys and clicks, and
// then checks what reached the table. Add puts templates into temporary tables, a test works
// through LetterList and LetterForm, and Read opens the table afresh to see the stored result.
// Message boxes and questions go to a recording sink, which also supplies the answers. The last
// part covers the document file a template names, with a launcher that notes paths in place of
// starting programs.
struct Template {
  std::string name;
  std::string file;
  std::string subject;
};

// One stored template as another workstation reads it.
struct Stored {
  // The texts have their padding trimmed, except for the letter itself, which is kept exactly as
  // stored.
  std::string name, file, subject, printer, bin, text;
  int key = 0;
  bool external = false, history = false, deleted = false;
};

class LetterTemplates : public ::testing::Test {
 protected:
  // The application must exist before any window is made, and the table before a test adds or
  // opens templates.
  void SetUp() override {
    App();
    folders_.Create(Letter::Description());
  }
  // Stores a template whose number equals its record number and whose letter is "Dear " and its
  // name. The new record is released at the end, so that the windows under test can lock it later.
  void Add(const Template& t) {
    Letter l;
    ASSERT_TRUE(pel2dll::AddRecNS(l));
    EXPECT_TRUE(l.fieldPut("LETTERNAME", runtime::Value(t.name)));
    EXPECT_TRUE(l.fieldPut("LETTERFILE", runtime::Value(t.file)));
    EXPECT_TRUE(l.fieldPut("ESUBJECT", runtime::Value(t.subject)));
    EXPECT_TRUE(l.fieldPut("KEY", runtime::Value(static_cast<int>(l.recNo()))));
    EXPECT_TRUE(l.fieldPut("LETTER", runtime::Value("Dear " + t.name)));
    ASSERT_TRUE(pel2dll::DbRelease(l));
  }
  // Opens the table anew for each call, so it sees only what has been stored and not what a form
  // still holds. Order 0 switches the index off, and records are reached by their number, deleted
  // ones included.
  static Stored Read(uint32_t recno) {
    Letter l;
    l.setOrder(0);
    EXPECT_TRUE(l.goTo(recno));
    auto text = [&](const char* f) { return runtime::Trim(l.fieldGet(f).text()); };
    return Stored{text("LETTERNAME"),
                  text("LETTERFILE"),
                  text("ESUBJECT"),
                  text("PNAME"),
                  text("PBIN"),
                  l.fieldGet("LETTER").text(),
                  static_cast<int>(l.fieldGet("KEY").number()),
                  l.fieldGet("PRINTEXT").logic(),
                  l.fieldGet("ADDTOHIST").logic(),
                  l.deleted()};
  }
  static uint32_t Count() {
    Letter l;
    return l.recCount();
  }
  // Real key presses are sent, because setText would not raise the signal that Qt keeps for edits
  // by the user. Selecting everything first makes the typed text replace the old one.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }

  // Declared first and so destroyed last, after the sink and the lock settings.
  peldll::testing::TableFolders folders_;
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_F(LetterTemplates, ATemplateIsAddedThroughTheListAndForm) {
  LetterList list(nullptr);
  list.show();
  EXPECT_EQ(list.windowTitle(), "List of Letter Templates");
  // With no record there is nothing to show, so lastForm stays null.
  list.ViewForm();
  EXPECT_EQ(list.lastForm(), nullptr) << "an empty list opens no form";

  LetterForm* form = list.AddRecord();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Letter");
  EXPECT_FALSE(form->saveButton->isEnabled()) << "Save waits for the first change";
  Type(form->mNAME, "Overdue Reminder");
  EXPECT_TRUE(form->saveButton->isEnabled());
  Type(form->mfile, "/letters/overdue.rtf");
  Type(form->mesubject, "Your account");
  QTest::mouseClick(form->mAddToHist, Qt::LeftButton);
  // The boxes accept names that are not in their lists, and such a name is stored like a chosen
  // one.
  form->PrinterBox->setEditText("Front Office");
  form->PaperBox->setEditText("Tray 2");
  form->letterText->edit()->setPlainText("Dear {name},\nplease pay.");
  // The form may be destroyed once it closes. The guarded pointer turns null then, so the check
  // below does not touch a dead object.
  QPointer<LetterForm> watch(form);
  QTest::mouseClick(form->saveButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(watch.isNull() || !watch->isVisible()) << "a saved template closes its form";

  const Stored s = Read(1);
  EXPECT_EQ(s.name, "Overdue Reminder");
  EXPECT_EQ(s.file, "/letters/overdue.rtf");
  EXPECT_EQ(s.subject, "Your account");
  EXPECT_EQ(s.printer, "Front Office");
  EXPECT_EQ(s.bin, "Tray 2");
  // The letter was set as plain text, yet the form stores RTF; reading it back as plain text gives
  // the same two lines.
  EXPECT_TRUE(richtext::LooksLikeRtf(s.text)) << s.text;
  EXPECT_EQ(richtext::PlainText(s.text), "Dear {name},\nplease pay.");
  EXPECT_EQ(s.key, 1) << "the first template of an empty table is number 1";
  EXPECT_TRUE(s.history);
  EXPECT_FALSE(s.external);
  EXPECT_EQ(list.oGrid->rowCount(), 1u) << "the list shows the new template";
}

TEST_F(LetterTemplates, TemplateNumbersContinueAboveDeletedRows) {
  Add({"Alpha", "", ""});
  Add({"Beta", "", ""});
  LetterList list(nullptr);
  list.show();
  list.letters().goTo(2);
  // The row is made current and selected as well, so both the list's record and its selection
  // point at Beta.
  list.oGrid->selectRecord(2, true);
  list.DeleteRecord();
  // The rest of the test depends on this deletion, so it stops here if the row is still live.
  ASSERT_TRUE(Read(2).deleted);

  LetterForm* form = list.AddRecord();
  // A click on this box is the only change made, which leaves the name empty and still allows the
  // save.
  QTest::mouseClick(form->ExtBox, Qt::LeftButton);  // nothing typed: stored as it is
  ASSERT_TRUE(form->savebutton());
  const Stored s = Read(3);
  // Alpha has 1 and the deleted Beta 2, so the new template gets 3. Were deleted rows passed over,
  // 2 would be given out a second time.
  EXPECT_EQ(s.key, 3);
  EXPECT_EQ(s.name, "");
  EXPECT_TRUE(s.external);
}

TEST_F(LetterTemplates, TheFormSavesIntoTheRecordItWasOpenedOn) {
  Add({"Alpha", "", "First"});
  Add({"Beta", "", "Second"});
  LetterList list(nullptr);
  list.show();
  list.letters().goTop();
  list.ViewForm();
  LetterForm* form = list.lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->mNAME->text(), "Alpha");
  EXPECT_EQ(form->mesubject->text(), "First");
  EXPECT_EQ(form->letterText->plainText(), "Dear Alpha");
  // The form remembers the record number it was opened on, and the save below relies on it.
  EXPECT_EQ(form->loadedRecord(), 1u);

  Type(form->mNAME, "Alpha Two");
  QTest::mouseClick(form->mAddToHist, Qt::LeftButton);
  // The list's record is now Beta. A form that saved to the list's current record would overwrite
  // the wrong template.
  list.letters().skip(1);    // the user moves on in the list
  list.letters().notify(3);  // and another window saves there
  // The notice must not make the form load its fields again, as that would lose the user's typing.
  EXPECT_EQ(form->mNAME->text(), "Alpha Two") << "what was typed stays";
  ASSERT_TRUE(form->savebutton());

  EXPECT_EQ(Read(1).name, "Alpha Two");
  EXPECT_TRUE(Read(1).history);
  EXPECT_EQ(Read(1).key, 1) << "an edit keeps the number";
  // Beta's name and history flag are checked because those are the two fields changed in the form.
  EXPECT_EQ(Read(2).name, "Beta");
  EXPECT_FALSE(Read(2).history);

  list.letters().goTo(1);
  list.ViewForm();
  EXPECT_TRUE(list.lastForm()->mAddToHist->isChecked()) << "the stored setting shows again";
}

TEST_F(LetterTemplates, TheLetterKeepsItsFormattingThroughSaveAndOpen) {
  Add({"Alpha", "", ""});  // stored as plain text, as older templates are
  LetterList list(nullptr);
  list.show();
  list.ViewForm();
  LetterForm* form = list.lastForm();
  ASSERT_NE(form, nullptr);
  form->show();
  EXPECT_EQ(form->letterText->plainText(), "Dear Alpha");
  EXPECT_FALSE(form->saveButton->isEnabled()) << "opening a letter is no change";

  QTextEdit* edit = form->letterText->edit();
  // Typing must go on after the existing text; at the start it would end up before "Dear Alpha".
  edit->moveCursor(QTextCursor::End);
  QTest::keyClicks(edit, ",");
  QTest::keyClick(edit, Qt::Key_Return);
  // The button works as a switch for the text typed next: on before "Your account", off after it.
  // Italic is switched on later and stays on to the end.
  QTest::mouseClick(form->letterText->boldButton, Qt::LeftButton);
  QTest::keyClicks(edit, "Your account");
  QTest::mouseClick(form->letterText->boldButton, Qt::LeftButton);
  QTest::keyClicks(edit, " is ");
  QTest::mouseClick(form->letterText->italicButton, Qt::LeftButton);
  QTest::keyClicks(edit, "#34");
  EXPECT_TRUE(form->saveButton->isEnabled());
  if (const char* dir = std::getenv("GLASS_SHOT_DIR")) form->grab().save(QString(dir) + "/letter_form.png");
  ASSERT_TRUE(form->savebutton());

  const std::string stored = Read(1).text;
  ASSERT_TRUE(richtext::LooksLikeRtf(stored)) << stored;
  const richtext::ReadResult r = richtext::ReadRtf(stored);
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  // The Return key made the second paragraph. The loop below reads paragraph 1, so the count has
  // to hold first.
  ASSERT_EQ(r.text.paragraphs.size(), 2u);
  // Writes each run in brackets with its formats after it, so one comparison covers the text, the
  // formats and the places where runs divide.
  std::string shown;
  for (const richtext::Run& run : r.text.paragraphs[1].runs) {
    shown += "[" + run.text + (run.format.bold ? "/b" : "") + (run.format.italic ? "/i" : "") + "]";
  }
  EXPECT_EQ(shown, "[Your account/b][ is ][#34/i]");

  // Opened again, the letter shows its formats and stores them unchanged.
  list.letters().goTo(1);
  list.ViewForm();
  LetterForm* again = list.lastForm();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->letterText->plainText(), "Dear Alpha,\nYour account is #34");
  // The comparison is exact, so reading the RTF and writing it again must produce the same text,
  // not merely a similar look.
  EXPECT_EQ(again->letterText->storedText(), stored);

  // Clearing the letter stores an empty letter.
  again->letterText->edit()->clear();
  ASSERT_TRUE(again->savebutton());
  // An emptied letter is stored as no text at all, not as an RTF frame around nothing.
  EXPECT_EQ(Read(1).text, "");
}

TEST_F(LetterTemplates, ARefusedSaveKeepsTheFormOpenWithItsValues) {
  Add({"Alpha", "", ""});
  LetterList list(nullptr);
  list.show();

  // An edit whose record another workstation holds.
  list.ViewForm();
  LetterForm* edit = list.lastForm();
  edit->show();
  Type(edit->mNAME, "Changed");
  // A second table object plays the other workstation, with a position and locks of its own.
  Letter other;
  other.goTo(1);
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_FALSE(edit->savebutton());
  // The refusal names the file and the reason, and the form stays open so that the user can try
  // again.
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : LETSTORE: Record In Use"));
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->mNAME->text(), "Changed");
  other.table().unlock();
  // The refused save must leave no part of the change in the record.
  EXPECT_EQ(Read(1).name, "Alpha");

  // A new template while the file is locked.
  LetterForm* add = list.AddRecord();
  Type(add->mNAME, "Beta");
  // A lock on the whole file stops a record from being added, where the lock above stopped only
  // the edit of one.
  ASSERT_TRUE(other.table().lockFile());
  // Cleared so that the next check cannot be met by the message from the first refusal.
  sink_.boxes.clear();
  EXPECT_FALSE(add->savebutton());
  EXPECT_TRUE(sink_.saw("Unable to Add Record - File : LETSTORE is Already in Use"));
  EXPECT_TRUE(add->isVisible());
  EXPECT_EQ(add->mNAME->text(), "Beta");
  other.table().unlock();
  // The refused addition must not leave an empty row behind.
  EXPECT_EQ(Count(), 1u);

  // Once the lock is gone the same forms save.
  EXPECT_TRUE(edit->savebutton());
  EXPECT_TRUE(add->savebutton());
  EXPECT_EQ(Read(1).name, "Changed");
  EXPECT_EQ(Read(2).name, "Beta");
}

TEST_F(LetterTemplates, DeletingNamesTheCurrentTemplate) {
  Add({"Alpha", "", ""});
  Add({"Beta", "", ""});
  Add({"Gamma", "", ""});
  LetterList list(nullptr);
  list.show();
  list.letters().goTo(2);
  list.oGrid->selectRecord(2, true);

  // Answers the question with no, after which the template must still be there.
  sink_.answer = false;
  list.DeleteRecord();
  // The count is asserted before the first question is read, and it shows that one request asks
  // once.
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, "Confirm Delete Beta");
  EXPECT_FALSE(Read(2).deleted);

  // The Del key asks the same.
  sink_.answer = true;
  // The grid contains more than one table view, and the key has to go to a visible one to reach
  // the handler.
  QTableView* view = nullptr;
  for (QTableView* v : list.oGrid->findChildren<QTableView*>()) {
    if (v->isVisible()) view = v;
  }
  ASSERT_NE(view, nullptr);
  // The record is set again so that the key press refers to Beta, whatever the refused deletion
  // left current.
  list.letters().goTo(2);
  QTest::keyClick(view, Qt::Key_Delete);
  // Questions add up over the test, so this is the second one and it sits at index 1.
  ASSERT_EQ(sink_.questions.size(), 2u);
  EXPECT_EQ(sink_.questions[1].text, "Confirm Delete Beta");
  // The neighbours on both sides are checked, so a deletion that is off by one row would be
  // noticed.
  EXPECT_FALSE(Read(1).deleted);
  EXPECT_TRUE(Read(2).deleted);
  EXPECT_FALSE(Read(3).deleted);
}

TEST_F(LetterTemplates, AFormOutlivesItsList) {
  Add({"Alpha", "", ""});
  // Held by pointer so that the list can be destroyed in the middle of the test.
  auto list = std::make_unique<LetterList>(nullptr);
  list->show();
  list->ViewForm();
  QPointer<LetterForm> form = list->lastForm();
  ASSERT_FALSE(form.isNull());
  Type(form->mNAME, "Renamed");
  list.reset();  // the user closes the list first
  // Closing the list must not destroy the form, and the form must still have a usable table, since
  // the save below goes through it.
  ASSERT_FALSE(form.isNull());
  EXPECT_TRUE(form->savebutton());
  EXPECT_EQ(Read(1).name, "Renamed");
}

TEST_F(LetterTemplates, TheListServesItsMenuGroupsAndOpensByItsClassName) {
  LetterList list(nullptr);
  EXPECT_EQ(list.aMenu(), (std::vector<int>{4, 1, 2, 996}));
  // The commands have to be registered before the window class can be looked up by name.
  peldll::reports::AddCommands(gui::Commands::shell());
  // The name is given in capitals, though the class is spelled LetterList.
  EXPECT_TRUE(gui::IsWindowClass("LETTERLIST"));
}

TEST_F(LetterTemplates, AnUnknownPrinterLeavesTheTraysAndStillCountsAsAChange) {
  Add({"Alpha", "", ""});
  // The form works here without a list, on a table that it shares through the pointer.
  auto letters = std::make_shared<Letter>();
  LetterForm form(nullptr, peldll::OwnRecordTable(letters), false);
  form.show();
  // A tray put in by hand shows whether the choice below clears the box.
  form.PaperBox->addItem("Tray 1");
  form.PrinterBox->setEditText("No Such Printer Anywhere");
  // Setting the text from code does not count as a change; Save waits for the choice that follows.
  EXPECT_FALSE(form.saveButton->isEnabled());
  // The handler for a choice is called directly, as a printer that is not in the list cannot be
  // picked with the mouse.
  form.ListBoxSelect(form.PrinterBox);
  EXPECT_EQ(form.PaperBox->count(), 1);
  EXPECT_EQ(form.PaperBox->itemText(0), "Tray 1");
  EXPECT_TRUE(form.saveButton->isEnabled());
}

TEST_F(LetterTemplates, ThePrinterBoxListsTheDevicesPrintersAndAChoiceItsTrays) {
  // The made-up devices must be installed before any form is opened, because the form fills its
  // printer box from them.
  printer_testing::PrinterScope printers;
  Add({"Alpha", "", ""});
  {
    // A stored printer and tray show in the boxes of an existing template.
    Letter l;
    l.goTo(1);
    // The record is locked before its fields are written and released afterwards, so the form can
    // lock it for its own save.
    ASSERT_TRUE(pel2dll::RecLockNS(l));
    EXPECT_TRUE(l.fieldPut("PNAME", runtime::Value("Office Inkjet")));
    EXPECT_TRUE(l.fieldPut("PBIN", runtime::Value("Photo Tray")));
    ASSERT_TRUE(pel2dll::DbRelease(l));
  }
  LetterList list(nullptr);
  list.show();
  list.letters().goTo(1);
  list.ViewForm();
  LetterForm* form = list.lastForm();
  ASSERT_NE(form, nullptr);
  // Collects each entry's text and value in the box's order, so one comparison covers sorting and
  // values together.
  const auto entries = [](const QComboBox* box) {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < box->count(); ++i) out.emplace_back(box->itemText(i).toStdString(), box->itemData(i).toInt());
    return out;
  };
  // Sorted by name; each valued by its position in the device's list, and
  // "PDF file" for a workstation without a printer.
  EXPECT_EQ(entries(form->PrinterBox),
            (std::vector<std::pair<std::string, int>>{{"Office Inkjet", 2}, {"PDF file", 3}, {"Workshop Laser", 1}}));
  EXPECT_EQ(form->PrinterBox->currentText(), "Office Inkjet");
  EXPECT_EQ(form->PaperBox->currentText(), "Photo Tray");
  // The stored tray appears as the box's text only, so the list behind it is still empty.
  EXPECT_EQ(form->PaperBox->count(), 0) << "no trays until a printer is chosen";
  EXPECT_FALSE(form->saveButton->isEnabled()) << "showing the stored names is no change";

  form->PrinterBox->setCurrentIndex(form->PrinterBox->findText("Workshop Laser"));
  // Changing the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the test emits it itself.
  emit form->PrinterBox->activated(form->PrinterBox->currentIndex());
  EXPECT_EQ(entries(form->PaperBox), (std::vector<std::pair<std::string, int>>{{"Manual Feed", 4}, {"Tray 1", 1}}))
      << "the chosen printer's trays, sorted, valued by bin number";
  EXPECT_TRUE(form->saveButton->isEnabled());
  form->PaperBox->setCurrentIndex(form->PaperBox->findText("Tray 1"));
  ASSERT_TRUE(form->savebutton());
  // The printer's value in the box is 1 and the tray's is 1 as well, yet both columns hold the
  // names.
  EXPECT_EQ(Read(1).printer, "Workshop Laser") << "the names are stored, never the values";
  EXPECT_EQ(Read(1).bin, "Tray 1");

  LetterForm* fresh = list.AddRecord();
  // Two printers of the device and the "PDF file" entry make three.
  EXPECT_EQ(fresh->PrinterBox->count(), 3);
  EXPECT_EQ(fresh->PrinterBox->currentText(), "") << "a new template names no printer";
}

TEST_F(LetterTemplates, SeveralSelectedTemplatesGoAfterOneQuestionCountingThem) {
  Add({"Alpha", "", ""});
  Add({"Beta", "", ""});
  Add({"Gamma", "", ""});
  LetterList list(nullptr);
  list.show();
  // The current record is one of the two selected, so the question could wrongly name Gamma or
  // count only one.
  list.letters().goTo(3);
  list.oGrid->selectRecord(1, true);
  list.oGrid->selectRecord(3, true);
  sink_.answer = true;
  list.DeleteRecord();
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, "Confirm Delete 2 Selected Letter Templates") << "not only the current one";
  EXPECT_TRUE(Read(1).deleted);
  // Beta lies between the selected rows and must stay, so the selection is taken row by row and
  // not as a range.
  EXPECT_FALSE(Read(2).deleted);
  EXPECT_TRUE(Read(3).deleted);
}

// --- the template's document file

class AttachedFiles : public LetterTemplates {
 protected:
  // The base class has to run first, as it makes the application and the tables.
  void SetUp() override {
    LetterTemplates::SetUp();
    // The stored name is a whole path in a column of 100: the documents sit
    // in a short folder of their own, whatever the temporary folder's length.
    std::string folder = "/tmp/glass-letters-XXXXXX";
    // mkdtemp writes the final name over the Xs in place, which is why the folder is a modifiable
    // string.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    letters_ = folder + "/letters/";
    // Creates the letters folder on the way to "inner", which serves as a folder named like a file
    // and as a step for climbing back.
    std::filesystem::create_directories(letters_ + "inner");
    // Stands in for the system's way of opening documents, so nothing is started. It captures the
    // fixture and must therefore be taken out before the fixture goes.
    os::SetDocumentLauncher([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
  }
  void TearDown() override {
    os::SetDocumentLauncher({});
    std::error_code ec;
    // The path ends in a separator, so the first parent_path only drops that and the second
    // reaches the folder mkdtemp made. The error code keeps a failed removal from throwing.
    std::filesystem::remove_all(std::filesystem::path(letters_).parent_path().parent_path(), ec);
  }
  // Writes a document into the letters folder.
  void Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so the file is written and closed by the end of the statement.
    // Binary mode keeps the bytes as given.
    std::ofstream(letters_ + name, std::ios::binary) << text;
  }

  std::string letters_;
  std::vector<std::string> opened_;
};

TEST_F(AttachedFiles, OnlyExistingDocumentsInsideTheirFolderAreOpened) {
  Write("overdue.rtf", "{\\rtf1 Dear}");
  // The file does exist, so a refusal of the path that climbs to it is not caused by a missing
  // file.
  Write("secret.rtf", "not to be reached by climbing");
  Write("tool.sh", "#!/bin/sh\necho run\n");
  Write("setup.exe", "MZ...");
  // The literal is split because "E" is a hexadecimal digit and would otherwise become part of the
  // escape before it.
  Write("disguised.pdf", std::string("\x7f"
                                     "ELF\x02\x01",
                                     6));
  // A script under a document's name: the extension alone must not decide, the content counts too.
  Write("script.pdf", "#!/bin/sh\n");
  struct Case {
    std::string stored;
    std::string opened;   // empty: nothing opened
    std::string warning;  // empty: none
  };
  // Case and trailing blanks are forgiven, the latter because columns are padded, and the real
  // file's path is what gets opened. Leading blanks, "./" and ".." are not forgiven and give the
  // same message as a missing file. A folder counts as missing too.
  const Case cases[] = {
      {letters_ + "overdue.rtf", letters_ + "overdue.rtf", ""},
      {letters_ + "OVERDUE.RTF", letters_ + "overdue.rtf", ""},
      {letters_ + "overdue.rtf  ", letters_ + "overdue.rtf", ""},
      {"  " + letters_ + "overdue.rtf", "", letters_ + "overdue.rtf : File Does Not Exist"},
      {letters_ + "inner/../secret.rtf", "", letters_ + "inner/../secret.rtf : File Does Not Exist"},
      {letters_ + "./overdue.rtf", "", letters_ + "./overdue.rtf : File Does Not Exist"},
      {letters_ + "missing.doc", "", letters_ + "missing.doc : File Does Not Exist"},
      {letters_ + "inner", "", letters_ + "inner : File Does Not Exist"},
      {"", "", " : File Does Not Exist"},
      {letters_ + "tool.sh", "", letters_ + "tool.sh : File Is Not A Document"},
      {letters_ + "setup.exe", "", letters_ + "setup.exe : File Is Not A Document"},
      {letters_ + "disguised.pdf", "", letters_ + "disguised.pdf : File Is Not A Document"},
      {letters_ + "script.pdf", "", letters_ + "script.pdf : File Is Not A Document"},
  };
  // Added in order, so the first case is record 1 and the loop can count along.
  for (const Case& c : cases) Add({"T", c.stored, ""});
  LetterList list(nullptr);
  list.show();
  // With the index off, records are reached in the order they were added.
  list.letters().setOrder(0);
  uint32_t recno = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Both records are emptied for each case, so a path or message from the case before cannot
    // count for this one.
    opened_.clear();
    sink_.boxes.clear();
    list.letters().goTo(recno++);
    list.ViewAttachedFile();
    EXPECT_EQ(opened_, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
    if (c.warning.empty()) {
      EXPECT_TRUE(sink_.boxes.empty());
    } else {
      // Exactly one message is required, and the check also protects the access to the first box.
      ASSERT_EQ(sink_.boxes.size(), 1u);
      EXPECT_EQ(sink_.boxes[0].text, c.warning);
    }
  }
}

TEST(DocumentTypes, DocumentsAreOpenedAndProgramsAreNot) {
  struct Case {
    const char* name;
    bool document;
  };
  // The last extension decides, in either case: "a.b.pdf" is a document, while "pdf" without a dot
  // and "dot." with nothing after it are not. A Windows path before the name does no harm.
  const Case cases[] = {
      {"letter.rtf", true},         {"LETTER.DOCX", true},   {"a.b.pdf", true},      {"notes.txt", true},
      {"sheet.xlsx", true},         {"page.HTML", true},     {"run.exe", false},     {"run.sh", false},
      {"macro.docm", false},        {"link.desktop", false}, {"noextension", false}, {"dot.", false},
      {"C:\\Letters\\x.wpd", true}, {"pdf", false},
  };
  // These files do not exist, so this function judges by the name alone; the check of the content
  // belongs to the opening tested above.
  for (const Case& c : cases) EXPECT_EQ(os::IsDocumentType(c.name), c.document) << c.name;
}

}  // namespace
