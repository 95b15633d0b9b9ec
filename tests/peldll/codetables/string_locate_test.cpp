// The "Find" dialog: what it gives back after Find, Cancel and the close box.
#include <gtest/gtest.h>

#include <QTest>

#include "peldll/codetables/string_locate.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using peldll::StringLocate;

runtime::Array Texts(const char* initial = " ") {
  return {runtime::Value("Find a Client"), runtime::Value("Enter Name of Client to Find..."), runtime::Value(" "),
          runtime::Value(initial)};
}

TEST(StringLocate, FindGivesTheTextAsTyped) {
  windows_testing::App();
  StringLocate d(nullptr, Texts());
  d.show();
  EXPECT_EQ(d.windowTitle(), "Find a Client");
  EXPECT_EQ(d.GetLabel->text(), "Enter Name of Client to Find...");
  EXPECT_TRUE(d.GetField->text().isEmpty()) << "a blank initial text leaves the edit empty";
  QTest::keyClicks(d.GetField, " smith ");
  QTest::mouseClick(d.findButton, Qt::LeftButton);
  EXPECT_TRUE(d.Result());
  EXPECT_EQ(d.TString(), " smith ");
  EXPECT_FALSE(d.isVisible());
}

TEST(StringLocate, EnterFindsAndAnEmptyFieldGivesAnEmptyText) {
  windows_testing::App();
  StringLocate d(nullptr, Texts());
  d.show();
  QTest::keyClick(d.GetField, Qt::Key_Return);
  EXPECT_TRUE(d.Result());
  EXPECT_EQ(d.TString(), "");
}

TEST(StringLocate, CancelAndTheCloseBoxGiveNoResult) {
  windows_testing::App();
  for (bool closeBox : {false, true}) {
    StringLocate d(nullptr, Texts("JONES"));
    d.show();
    EXPECT_EQ(d.GetField->text(), "JONES");
    if (closeBox) {
      d.close();
    } else {
      QTest::mouseClick(d.cancelButton, Qt::LeftButton);
    }
    EXPECT_FALSE(d.Result());
    EXPECT_EQ(d.TString(), "");
    EXPECT_FALSE(d.isVisible());
  }
}

}  // namespace
