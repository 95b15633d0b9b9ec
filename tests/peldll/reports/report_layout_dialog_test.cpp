// The "Report Definition Details" dialog through the real window: what it
// shows, choosing a printer and tray, saving into the record it loaded, a
// refused save keeping the dialog open, and cloning a layout into a new
// file of the definitions folder (names that would leave it refused).
#include <gtest/gtest.h>

#include <QTest>

#include "peldll/reports/report_layout_dialog.h"
#include "peldll/reports/report_layout_files.h"
#include "peldll/reports/report_layout_list.h"
#include "tests/peldll/reports/registry_fixture.h"

namespace {

using namespace registry_testing;
using peldll::ReportAddPrinter;

class LayoutDialog : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // The two records differ on purpose: the quote has a stored printer and tray, while the labels
    // have neither but do have a customised copy, Ureplabel.
    quote_ = Add({"Quote", "repquote", false, "", "Office Inkjet", "Photo Tray"});
    label_ = Add({"Stock Labels", "replabel", true, "Ureplabel", "", "", true});
    registry_ = std::make_shared<peldll::Reports>();
    registry_->setOrder(0);
  }
  // The dialog loads the record the registry stands on when it is built, so goTo must come first.
  // Registry and dialog share one object, which lets a test move the row while the dialog is open.
  std::unique_ptr<ReportAddPrinter> Open(uint32_t recno) {
    registry_->goTo(recno);
    auto d = std::make_unique<ReportAddPrinter>(nullptr, registry_);
    d->show();
    return d;
  }
  // In Qt setCurrentIndex does not emit activated, which is kept for a choice made by the user, so
  // the signal is sent by hand. The name must be in the list, because findText gives -1 for an
  // unknown one.
  static void Choose(ReportAddPrinter& d, const QString& printer) {
    d.PrinterBox->setCurrentIndex(d.PrinterBox->findText(printer));
    emit d.PrinterBox->activated(d.PrinterBox->currentIndex());
  }
  static QStringList Entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }

  uint32_t quote_ = 0, label_ = 0;
  std::shared_ptr<peldll::Reports> registry_;
};

TEST_F(LayoutDialog, ShowsTheRecordWithThePrintersAndTheStoredNames) {
  auto d = Open(quote_);
  EXPECT_EQ(d->windowTitle(), "Report Definition Details");
  EXPECT_EQ(d->mtitle->text(), "Quote");
  EXPECT_EQ(d->morigname->text(), "repquote");
  EXPECT_EQ(Entries(d->PrinterBox), (QStringList{"Office Inkjet", "PDF file", "Workshop Laser"}))
      << "sorted, with printing to a PDF file beside the printers";
  // The list is sorted but the values keep the printers' own positions: Workshop Laser is shown
  // last yet has value 1. With two printers, the PDF file takes 3.
  EXPECT_EQ(d->PrinterBox->itemData(2).toInt(), 1) << "an entry's value is the printer's position";
  EXPECT_EQ(d->PrinterBox->itemData(1).toInt(), 3) << "the PDF file after the printers";
  EXPECT_EQ(d->PrinterBox->currentText(), "Office Inkjet");
  // The box shows a text although its list is empty, so the stored tray stays visible without
  // being an entry.
  EXPECT_EQ(d->PaperBox->currentText(), "Photo Tray");
  EXPECT_EQ(d->PaperBox->count(), 0) << "no trays until a printer is chosen";
}

TEST_F(LayoutDialog, APdfFileIsChosenAndStoredLikeAPrinter) {
  auto d = Open(quote_);
  Choose(*d, "PDF file");
  QTest::mouseClick(d->saveButton, Qt::LeftButton);
  // The entry's text goes into the record, not its value 3.
  EXPECT_EQ(Text(quote_, "PNAME"), "PDF file");
}

// Down on the printer list steps to the next entry from the stored one, and
// from none to the first.
TEST_F(LayoutDialog, DownOnThePrinterListPicksTheNextEntry) {
  // The quote's stored printer is entry 0, so two steps reach entries 1 and 2. The labels have no
  // printer, so the first step lands on entry 0 and the second on entry 1.
  for (const bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "a stored printer" : "no printer stored");
    auto d = Open(stored ? quote_ : label_);
    d->PrinterBox->setFocus();
    QStringList reached;
    for (int i = 0; i < 2; ++i) {
      QTest::keyClick(d->PrinterBox, Qt::Key_Down);
      reached << d->PrinterBox->currentText();
    }
    EXPECT_EQ(reached,
              stored ? (QStringList{"PDF file", "Workshop Laser"}) : (QStringList{"Office Inkjet", "PDF file"}));
  }
}

TEST_F(LayoutDialog, ChoosingAPrinterListsItsTrays) {
  auto d = Open(quote_);
  Choose(*d, "Workshop Laser");
  // The trays are sorted by name as well, which puts Manual Feed, bin 4, ahead of Tray 1.
  EXPECT_EQ(Entries(d->PaperBox), (QStringList{"Manual Feed", "Tray 1"}));
  EXPECT_EQ(d->PaperBox->itemData(0).toInt(), 4) << "an entry's value is the driver's bin number";
  d->PrinterBox->setEditText("No Such Printer");
  // The handler is called directly because a typed name is not an entry that could be activated.
  // With no printer found, the tray list is left as it was and not emptied.
  d->ListBoxSelect(d->PrinterBox);
  EXPECT_EQ(Entries(d->PaperBox), (QStringList{"Manual Feed", "Tray 1"})) << "an unknown printer keeps the trays";
}

TEST_F(LayoutDialog, SaveStoresTheShownNamesInTheLoadedRecordAndCloses) {
  auto d = Open(quote_);
  Choose(*d, "Workshop Laser");
  d->PaperBox->setCurrentIndex(d->PaperBox->findText("Manual Feed"));
  d->mtitle->setText("Quote To Client");
  // The shared registry now stands on another record, so Save must go back to the record the
  // dialog loaded. Writing to the current row would overwrite the labels.
  registry_->goTo(label_);  // the list moves on meanwhile
  QTest::mouseClick(d->saveButton, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(Text(quote_, "PNAME"), "Workshop Laser") << "the names are stored, never the values";
  EXPECT_EQ(Text(quote_, "PBIN"), "Manual Feed");
  EXPECT_EQ(Text(quote_, "TITLE"), "Quote To Client");
  EXPECT_EQ(Text(quote_, "ORIGNAME"), "repquote") << "Save leaves the file name";
  EXPECT_EQ(Text(label_, "TITLE"), "Stock Labels");
  EXPECT_EQ(Text(label_, "PNAME"), "");
  // Save also returns the registry to the row it found, so the list does not jump.
  EXPECT_EQ(registry_->recNo(), label_) << "the list keeps its row";

  // Saving without choosing writes back what the boxes show.
  auto again = Open(quote_);
  // The printer field holds 50 characters: of the 60 typed the first 50 are stored, and Save still
  // succeeds.
  again->PrinterBox->setEditText(QString(60, 'P'));
  ASSERT_TRUE(again->SaveButton());
  EXPECT_EQ(Text(quote_, "PNAME"), std::string(50, 'P')) << "cut to the field";
  EXPECT_EQ(Text(quote_, "PBIN"), "Manual Feed");
}

TEST_F(LayoutDialog, ARefusedLockKeepsTheDialogOpenWithItsValues) {
  auto d = Open(quote_);
  d->mtitle->setText("Renamed");
  Choose(*d, "Workshop Laser");
  // A second opening of the same table plays another user: its lock on the record makes the
  // dialog's own lock fail.
  peldll::Reports other;
  other.goTo(quote_);
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_FALSE(d->SaveButton());
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : REPORTS: Record In Use"));
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->mtitle->text(), "Renamed");
  EXPECT_EQ(d->PrinterBox->currentText(), "Workshop Laser");
  // The lock is taken before any field is written, so the record keeps all its old values.
  EXPECT_EQ(Text(quote_, "TITLE"), "Quote");
  other.table().unlock();
  EXPECT_TRUE(d->SaveButton()) << "the user can try again";
  EXPECT_EQ(Text(quote_, "TITLE"), "Renamed");
}

TEST_F(LayoutDialog, CloneCopiesTheLayoutToANewFileAndRecordAndOpensIt) {
  // The two layouts carry different titles, so the designer's title further down tells which file
  // the clone was made from.
  WriteLayout("replabel.rpt", "Original Labels");
  WriteLayout("Ureplabel.rpt", "Customised Labels");
  peldll::ReportFileList list(nullptr);
  list.reports().goTo(label_);
  // The dialog is opened through the list here, because the test also checks that the list itself
  // ends on the new record.
  list.ReportSelectPrinter();
  ReportAddPrinter* d = list.lastDialog();
  ASSERT_NE(d, nullptr);
  d->mtitle->setText("Bin Labels");
  d->morigname->setText("repbinlab");
  Choose(*d, "Workshop Laser");
  QTest::mouseClick(d->cloneButton, Qt::LeftButton);

  ASSERT_TRUE(Exists(defs + "repbinlab.rpt"));
  ASSERT_EQ(RecordCount(), 3u);
  EXPECT_EQ(Text(3, "TITLE"), "Bin Labels");
  EXPECT_EQ(Text(3, "ORIGNAME"), "repbinlab");
  EXPECT_EQ(Text(3, "PNAME"), "Workshop Laser");
  // No tray was picked: choosing the printer fills the tray list and its first entry becomes the
  // current one.
  EXPECT_EQ(Text(3, "PBIN"), "Manual Feed");
  EXPECT_TRUE(Stored(3, "LABELFILE").logic()) << "the label flag goes with the clone";
  // The clone has a layout file of its own, so the customised name and flag are not carried over.
  // With them it would still point to the copy of the labels.
  EXPECT_EQ(Text(3, "USERNAME"), "");
  EXPECT_FALSE(Stored(3, "LCUSTOM").logic());
  EXPECT_TRUE(IsToday(Stored(label_, "EDITED")));
  // The edit date belongs to the source record, and the clone starts without one.
  EXPECT_TRUE(Stored(3, "EDITED").date().isBlank());
  EXPECT_EQ(list.reports().recNo(), 3u) << "the list moves to the clone";
  ASSERT_NE(d->lastDesigner(), nullptr);
  EXPECT_EQ(d->lastDesigner()->layout().title, "Customised Labels") << "the customised copy in use is cloned";
  d->lastDesigner()->close();
  EXPECT_FALSE(d->isVisible());
}

TEST_F(LayoutDialog, CloneNeverOverwritesAndFallsBackToTheOriginal) {
  WriteLayout("replabel.rpt", "Original Labels");  // its customised copy is missing
  WriteLayout("repthere.rpt", "Already There");
  struct Case {
    const char* file;
    const char* opened;
  };
  // The second name is typed with its extension and the first without, and both are accepted.
  const Case cases[] = {
      {"repthere", "Already There"},      // an existing file opens unchanged
      {"repnew.rpt", "Original Labels"},  // a missing customised copy: the original is cloned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Both passes add a record to the same table, so the count is read afresh each time.
    const uint32_t before = RecordCount();
    auto d = Open(label_);
    d->morigname->setText(c.file);
    ASSERT_TRUE(d->CloneButton());
    EXPECT_EQ(RecordCount(), before + 1) << "a record is added either way";
    ASSERT_NE(d->lastDesigner(), nullptr);
    EXPECT_EQ(d->lastDesigner()->layout().title, c.opened);
    d->lastDesigner()->close();
  }
  // Neither the existing file nor the missing customised copy raises a message.
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(LayoutDialog, CloneRefusesMissingAndUnsafeNamesWithTheDialogOpen) {
  WriteLayout("repquote.rpt", "Quote");
  struct Case {
    const char* title;
    const char* file;
    std::string_view warning;
  };
  // The first two cases lack a title or a file name, and a name of blanks counts as none. The
  // others have both, so the file name alone causes the refusal: steps upward, a subfolder, a
  // drive path and a second extension.
  const Case cases[] = {
      {"", "repcopy", peldll::kCloneNeedsNames},           {"Copy", "  ", peldll::kCloneNeedsNames},
      {"Copy", "../repcopy", peldll::kLayoutNameRefused},  {"Copy", "..", peldll::kLayoutNameRefused},
      {"Copy", "sub/repcopy", peldll::kLayoutNameRefused}, {"Copy", "F:\\rep\\copy", peldll::kLayoutNameRefused},
      {"Copy", "run.rpt.sh", peldll::kLayoutNameRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    sink_.boxes.clear();
    auto d = Open(quote_);
    d->mtitle->setText(c.title);
    d->morigname->setText(c.file);
    EXPECT_FALSE(d->CloneButton());
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0].text, c.warning);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->morigname->text(), c.file);
    // The names are checked before the append, so a refusal leaves just the two records of the
    // set-up.
    EXPECT_EQ(RecordCount(), 2u);
  }
  // One level above the definitions folder is where "../repcopy" would have put its file.
  EXPECT_FALSE(Exists(folders_.root + "repcopy.rpt"));
  EXPECT_FALSE(Exists(defs + "run.rpt.sh"));
}

TEST_F(LayoutDialog, ARefusedAppendKeepsTheCloneOnScreenAndCopiesNothing) {
  WriteLayout("repquote.rpt", "Quote");
  auto d = Open(quote_);
  d->morigname->setText("repcopy");
  peldll::Reports other;
  // A lock on the whole file, held by another opening, stops the append, whereas a record lock
  // would only guard one row.
  ASSERT_TRUE(other.table().lockFile());
  EXPECT_FALSE(d->CloneButton());
  other.table().unlock();
  EXPECT_TRUE(sink_.saw("Unable to Add Record - File : REPORTS is Already in Use"));
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->morigname->text(), "repcopy");
  // The record is added before the file is copied, so a refused append means that no file is
  // created.
  EXPECT_FALSE(Exists(defs + "repcopy.rpt"));
  EXPECT_EQ(registry_->recNo(), quote_) << "the list stays on its row";
  EXPECT_TRUE(d->CloneButton()) << "the user can try again";
  EXPECT_TRUE(Exists(defs + "repcopy.rpt"));
  d->lastDesigner()->close();
}

TEST_F(LayoutDialog, AFailedCopyWarnsAndKeepsTheNewRecord) {
  auto d = Open(quote_);  // repquote.rpt does not exist
  d->morigname->setText("repcopy");
  // By the time the copy fails the record has been added, so the result is false and yet something
  // has changed. A refused name or append changes nothing.
  EXPECT_FALSE(d->CloneButton());
  std::vector<std::string> shown;
  for (const Box& b : sink_.boxes) shown.push_back(b.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"Error Copying File - Cannot Proceed",
                                             defs + "repquote.rpt - Report Defininition File Not Found"}));
  // The two records of the set-up and the new one make 3.
  EXPECT_EQ(RecordCount(), 3u);
  EXPECT_EQ(d->lastDesigner(), nullptr);
  // The dialog closes here, unlike after a refused append: the new record already exists, and
  // pressing Clone again would add another.
  EXPECT_FALSE(d->isVisible());
}

}  // namespace
