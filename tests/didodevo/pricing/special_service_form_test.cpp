// The special service price form through the real window: a new row starts
// at -1 everywhere under the band headings, choosing a service fills its
// pricing method and comments, one row per client and service on adding
// and on changing, and a refused save keeps the form with what was typed.
#include "didodevo/pricing/windows/special_service_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace special_service_form_test {

using namespace pricing_testing;

// Selecting the old text first makes the first key replace it; otherwise the typed characters
// would be added to what the field already shows. The text goes in as single key events, so the
// field's own checks see it grow one character at a time.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Chooses a service the way the user does, by the keys of the list.
void Choose(QComboBox* list, double ref) {
  // The list carries the service reference as item data, and findData gives -1 for one it lacks.
  // The ASSERT leaves this helper only: the calling test runs on, with the failure recorded.
  const int at = list->findData(ref);
  ASSERT_GE(at, 0);
  list->setFocus();
  // A new row starts with no current entry (-1), so Down is needed to enter the list. Each key
  // makes the neighbouring entry current, so the entries in between are chosen in passing, and the
  // checks afterwards see the form as the last one left it.
  if (list->currentIndex() < 0) QTest::keyClick(list, Qt::Key_Down);
  while (list->currentIndex() < at) QTest::keyClick(list, Qt::Key_Down);
  while (list->currentIndex() > at) QTest::keyClick(list, Qt::Key_Up);
}

// Three services and one stored price row, client 7 with service 4. The services differ in what
// the form must cope with: 3 has no comments of its own, 4 has both comment lines, and 5 has a
// pricing code without a method name.
class SpecialServiceForm : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.folder().Create(didodevo::SPECIALSERVICE::Description());
    // The form can work on this table as well as on SPECIALSERVICE; the saving test below hands it
    // a CLISERVP.
    data_.folder().Create(didodevo::CLISERVP::Description());
    data_.AddService({{"SERVICEREF", 3.0}, {"TYPE", std::string("Arris Edge Polished Long")}, {"PRICING", 2.0}});
    data_.AddService({{"SERVICEREF", 4.0},
                      {"TYPE", std::string("Bevel")},
                      {"PRICING", 3.0},
                      {"COMMENTS", std::string("Bevel 10mm")},
                      {"COMMENT2", std::string("Both sides")}});
    data_.AddService({{"SERVICEREF", 5.0}, {"TYPE", std::string("Cutout")}, {"PRICING", 9.0}});
    {
      didodevo::GLASS glass;
      // The row is locked before the write and released after it. The 30 written here agrees with
      // the fifth heading, "> 30.000mm", that the first test expects.
      ASSERT_TRUE(peldll::LockRow(glass.table()));
      ASSERT_TRUE(glass.fieldPut("SWID5", runtime::Value(30.0)));
      ASSERT_TRUE(peldll::Release(glass.table()));
    }
    prices_ = std::make_unique<didodevo::SPECIALSERVICE>();
    // Three kinds of stored price: a normal one, a 0, which counts as a price, and -1, the value a
    // new row starts with. The last digit of a column is the band counted from 1, while the form's
    // arrays count from 0: AN11 is MAN[0], LAM13 is MLAM[2] and TOUGH15 is MTOUGH[4].
    first_ = AddRow(*prices_, {{"CLIENTREF", 7.0},
                               {"SERVICEREF", 4.0},
                               {"TYPE", std::string("Bevel")},
                               {"COMMENTS", std::string("Own words")},
                               {"AN11", 2.5},
                               {"LAM13", 0.0},
                               {"TOUGH15", -1.0}});
  }
  // Counts client 7's undeleted rows for one service. It opens the table anew, so it counts what
  // is stored and leaves the position of prices_ alone.
  int Rows(double service) {
    didodevo::SPECIALSERVICE p;
    int n = 0;
    for (p.goTop(); !p.eof(); p.skip()) {
      if (!p.deleted() && p.fieldGet("CLIENTREF").number() == 7 && p.fieldGet("SERVICEREF").number() == service) ++n;
    }
    return n;
  }

  // Members are destroyed in reverse order, so the table in prices_ goes before the folder
  // declared here. Keep this one first.
  PricingFolder data_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::SPECIALSERVICE> prices_;
  uint32_t first_ = 0;
};

TEST_F(SpecialServiceForm, NewRowStartsAtMinusOneUnderTheBandHeadings) {
  // The flag true asks for a new row; false, further down, opens the row the table stands on. The
  // spaces after the client's name must be gone in the field.
  SPECIALSERVICEFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), true, 7, "Acme Glass  ");
  form.show();
  EXPECT_EQ(form.windowTitle(), "Special Service Price Details");
  EXPECT_EQ(form.MCLIENTREF->text(), "Acme Glass");
  EXPECT_FALSE(form.MCLIENTREF->isEnabled());
  EXPECT_EQ(form.SERVICETYPE->text(), "Priced As");
  EXPECT_EQ(form.MSERVICEREF->currentIndex(), -1);
  // The widths are padded to six characters, hence two spaces before 7.000 and one before 13.000.
  // The last band is open upwards and reads ">" instead of "<=".
  const char* heads[] = {"<=  7.000mm", "<= 13.000mm", "<= 19.000mm", "<= 25.000mm", "> 30.000mm"};
  for (int b = 0; b < 5; ++b) {
    EXPECT_EQ(form.LABEL[b]->text().toStdString(), heads[b]);
    for (quil::quillet* e : {form.MAN[b], form.MLAM[b], form.MTOUGH[b]}) {
      EXPECT_DOUBLE_EQ(e->value().number(), -1) << e->objectName().toStdString();
    }
  }
  // No service chosen: told, nothing written, the form stays.
  EXPECT_FALSE(form.SAVEBUTTON());
  EXPECT_TRUE(form.isVisible());
  // Still just the fixture's row: a refused save must not leave an empty record behind.
  EXPECT_EQ(prices_->recCount(), 1u);
}

TEST_F(SpecialServiceForm, ChosenServiceFillsItsMethodAndCommentsAndIsSaved) {
  // Service 3 has no comments, so its type name is used in their place. The stored TYPE holds 15
  // characters, which cuts "Arris Edge Polished Long" to "Arris Edge Poli", while COMMENTS keeps
  // the whole name.
  const struct {
    double service;
    const char* method;
    const char* comments;
    const char* comment2;
    const char* type;
  } cases[] = {
      {3, "Unit Charge Is Area", "Arris Edge Polished Long", "", "Arris Edge Poli"},
      {4, "Unit Charge Is Lineal", "Bevel 10mm", "Both sides", "Bevel"},
      {5, "Unit Charge Is ", "Cutout", "", "Cutout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    didodevo::CLISERVP pending;
    SPECIALSERVICEFORM form(nullptr, peldll::OwnRecordTable(&pending), true, 9, "Bay Windows");
    int histories = 0;
    form.saved = [&](double client) {
      EXPECT_EQ(client, 9);
      ++histories;
    };
    form.show();
    // Text typed before the choice must give way to the comments of the chosen service.
    TypeInto(form.MCOMMENTS, "typed before");
    Choose(form.MSERVICEREF, c.service);
    EXPECT_EQ(form.SERVICETYPE->text().toStdString(), c.method);
    EXPECT_EQ(form.MCOMMENTS->text().toStdString(), c.comments);
    EXPECT_EQ(form.MCOMMENT2->text().toStdString(), c.comment2);
    // A typed 0 has to be stored as 0 and not fall back to -1. LAM13, left alone, must still be -1
    // at the end.
    TypeInto(form.MAN[0], "0");
    TypeInto(form.MTOUGH[4], "12.75");
    QTest::mouseClick(form.saveButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(histories, 1);
    // The form is closed by now but the object still exists, so it can be asked which record it
    // wrote.
    ASSERT_TRUE(pending.goTo(form.savedRecord()));
    EXPECT_EQ(pending.fieldGet("CLIENTREF").number(), 9);
    EXPECT_EQ(pending.fieldGet("SERVICEREF").number(), c.service);
    EXPECT_EQ(runtime::AllTrim(pending.fieldGet("TYPE").text()), c.type);
    EXPECT_EQ(runtime::AllTrim(pending.fieldGet("COMMENTS").text()), c.comments);
    EXPECT_DOUBLE_EQ(pending.fieldGet("AN11").number(), 0) << "0 is a price";
    EXPECT_DOUBLE_EQ(pending.fieldGet("TOUGH15").number(), 12.75);
    EXPECT_DOUBLE_EQ(pending.fieldGet("LAM13").number(), -1);
  }
}

TEST_F(SpecialServiceForm, OneRowPerClientAndService) {
  // Adding a service the client has: refused, the form stays with the prices.
  {
    SPECIALSERVICEFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), true, 7, "Acme Glass");
    form.show();
    Choose(form.MSERVICEREF, 4);
    TypeInto(form.MLAM[1], "6.5");
    int histories = 0;
    form.saved = [&](double) { ++histories; };
    QTest::mouseClick(form.saveButton, Qt::LeftButton);
    EXPECT_TRUE(sink_.saw("Duplicate Service Not Permitted"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(histories, 0);
    EXPECT_DOUBLE_EQ(form.MLAM[1]->value().number(), 6.5);
    EXPECT_EQ(Rows(4), 1);
  }
  // An existing row opens as stored, with its own comments.
  AddRow(*prices_, {{"CLIENTREF", 7.0}, {"SERVICEREF", 5.0}});
  // The table must stand on the row to be changed before the form is built.
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSERVICEFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), false, 7, "Acme Glass");
  form.show();
  EXPECT_EQ(form.MSERVICEREF->currentData().toDouble(), 4);
  // Opening a stored row does not count as choosing its service: the label keeps its starting
  // text, and "Own words" is not replaced by the service's "Bevel 10mm".
  EXPECT_EQ(form.SERVICETYPE->text(), "Priced As");
  EXPECT_EQ(form.MCOMMENTS->text(), "Own words");
  EXPECT_DOUBLE_EQ(form.MAN[0]->value().number(), 2.5);
  EXPECT_DOUBLE_EQ(form.MLAM[2]->value().number(), 0);
  // Moved onto a service the client has: refused.
  Choose(form.MSERVICEREF, 5);
  EXPECT_FALSE(form.SAVEBUTTON());
  EXPECT_TRUE(sink_.saw("Duplicate Service Not Permitted"));
  // Onto a free one: the row moves, with the new name and comments.
  Choose(form.MSERVICEREF, 3);
  EXPECT_TRUE(form.SAVEBUTTON());
  // None left for service 4 and one for service 3: the same record was rewritten, not a second one
  // added. Reading first_ below confirms it, and its price of 2.5 has moved along.
  EXPECT_EQ(Rows(4), 0);
  EXPECT_EQ(Rows(3), 1);
  didodevo::SPECIALSERVICE p;
  ASSERT_TRUE(p.goTo(first_));
  EXPECT_EQ(runtime::AllTrim(p.fieldGet("TYPE").text()), "Arris Edge Poli");
  EXPECT_EQ(runtime::AllTrim(p.fieldGet("COMMENTS").text()), "Arris Edge Polished Long");
  EXPECT_DOUBLE_EQ(p.fieldGet("AN11").number(), 2.5);
}

TEST_F(SpecialServiceForm, AHeldRowKeepsTheForm) {
  // A second table object on the same file plays the other user and holds the row's lock.
  didodevo::SPECIALSERVICE other;
  ASSERT_TRUE(other.goTo(first_));
  ASSERT_TRUE(peldll::LockRow(other.table()));
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSERVICEFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), false, 7, "Acme Glass");
  int histories = 0;
  form.saved = [&](double) { ++histories; };
  form.show();
  TypeInto(form.MTOUGH[0], "8");
  EXPECT_FALSE(form.SAVEBUTTON());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(histories, 0);
  // With the lock gone, the same form saves without anything being typed again, and only this
  // second attempt reports to the saved callback.
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_TRUE(form.SAVEBUTTON());
  EXPECT_EQ(histories, 1);
  ASSERT_TRUE(other.goTo(first_));
  EXPECT_DOUBLE_EQ(other.fieldGet("TOUGH11").number(), 8);
}

// Runs only when PRICEBOOK_SHOTS names a folder. The folder must exist: QPixmap::save does not
// create it and returns false, which fails the test.
TEST_F(SpecialServiceForm, Photograph) {
  const char* folder = std::getenv("PRICEBOOK_SHOTS");
  if (folder == nullptr) GTEST_SKIP() << "PRICEBOOK_SHOTS not set";
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSERVICEFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), false, 7, "Acme Glass");
  form.show();
  form.adjustSize();
  // Lets the pending layout and paint events run after the resize, before the picture is taken.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString(folder) + "/special-service-price.png"));
}

}  // namespace special_service_form_test
}  // namespace didodevo::pricing
