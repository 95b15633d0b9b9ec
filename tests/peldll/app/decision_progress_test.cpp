// The decision dialog and its functions, the success box and the progress
// dialog, driven through the real windows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include "peldll/app/decision.h"
#include "peldll/app/palette.h"
#include "peldll/app/progress.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

using guitest::GuiScript;

class DecisionTest : public apptest::AppTest {
 protected:
  void SetUp() override { Shell().show(); }
  // Runs ask with a step that checks the dialog and then presses press.
  bool Answer(const std::function<bool()>& ask, const std::function<void(peldll::Decision*)>& check,
              const char* press) {
    GuiScript script;
    script.On<peldll::Decision>([&](peldll::Decision* d) {
      EXPECT_EQ(d->parentWidget(), &Shell()) << "owned by the main window";
      check(d);
      if (std::string(press) == "close") {
        d->close();
      } else {
        (std::string(press) == "first" ? d->continueButton() : d->cancelButton())->click();
      }
    });
    bool answer = ask();
    EXPECT_TRUE(script.Done()) << script.failure();
    return answer;
  }
};

TEST_F(DecisionTest, IfDecisionIsTrueOnlyForTheFirstButton) {
  auto check = [](peldll::Decision* d) {
    EXPECT_EQ(d->windowTitle(), "Import Stock References");
    EXPECT_EQ(d->explanation()->text(), "Confirm Import");
    EXPECT_EQ(d->continueButton()->text(), "Continue");
    EXPECT_EQ(d->cancelButton()->text(), "Cancel");
    EXPECT_EQ(d->cancelButton()->toolTip(), peldll::kCancelTip);
    EXPECT_FALSE(d->continueButton()->isDefault());
  };
  auto ask = [] { return peldll::IfDecision("Import Stock References", "Confirm Import"); };
  EXPECT_TRUE(Answer(ask, check, "first"));
  EXPECT_FALSE(Answer(ask, check, "second"));
  EXPECT_FALSE(Answer(ask, check, "close"));
}

TEST_F(DecisionTest, DeleteRecordsAndButtonCaptions) {
  EXPECT_TRUE(Answer([] { return peldll::IfDeleteRecords("Delete 3 Rows"); },
                     [](peldll::Decision* d) {
                       EXPECT_EQ(d->windowTitle(), "Delete Record(s)");
                       EXPECT_EQ(d->continueButton()->text(), "Delete");
                     },
                     "first"));
  Answer(
      [] {
        return peldll::IfDecisionButton("T", "M", {"Return", ""}, {});
      },
      [](peldll::Decision* d) {
        EXPECT_EQ(d->continueButton()->text(), "Return");
        EXPECT_EQ(d->cancelButton()->text(), "Cancel");
      },
      "second");
  Answer(
      [] {
        return peldll::IfDecisionButton("T", "M", {"", "Leave"}, {"", ""});
      },
      [](peldll::Decision* d) {
        EXPECT_EQ(d->continueButton()->text(), "Continue");
        EXPECT_EQ(d->cancelButton()->text(), "Leave");
        EXPECT_TRUE(d->cancelButton()->toolTip().isEmpty());
      },
      "second");
  Answer(
      [] {
        return peldll::IfDecisionFull(nullptr, "", "M", {"One"}, {"a", "b", "c"});
      },
      [](peldll::Decision* d) {
        EXPECT_EQ(d->windowTitle(), "");
        EXPECT_EQ(d->continueButton()->text(), "Continue");
        EXPECT_EQ(d->cancelButton()->toolTip(), peldll::kCancelTip);
      },
      "second");
}

TEST_F(DecisionTest, SuccessBoxShowsTheInformationMark) {
  GuiScript script;
  script.OnBox("Saved", [](QMessageBox* b) {
    EXPECT_EQ(b->windowTitle(), "Operation Successful.....");
    EXPECT_EQ(b->icon(), QMessageBox::Information);
    guitest::ClickOk(b);
  });
  EXPECT_EQ(peldll::SuccesfulMessage("Saved"), 1);
  EXPECT_TRUE(script.Done()) << script.failure();
}

TEST_F(DecisionTest, WarningsOfTheHelpersAreBoxesOfTheMainWindow) {
  GuiScript script;
  script.OnBox("Unable to Lock", [&](QMessageBox* b) {
    EXPECT_EQ(b->windowTitle(), "Warning.....");
    EXPECT_EQ(b->icon(), QMessageBox::Warning);
    EXPECT_EQ(b->parentWidget(), &Shell());
    guitest::ClickOk(b);
  });
  pel2dll::WarningMessage("Unable to Lock Record");
  EXPECT_TRUE(script.Done()) << script.failure();
}

TEST_F(DecisionTest, ProgressCaptionsColourAndSteps) {
  peldll::SetRandomSource([] { return 0.5; });
  peldll::Progress p(&Shell(), 1, 500, "  Saving.....  ");
  EXPECT_EQ(p.windowTitle(), "Saving..... - Processing.....");
  EXPECT_EQ(p.barColour(), static_cast<int>(std::floor(std::fmod(0.5 * 30303, 410) + 1)));
  EXPECT_EQ(p.bar()->palette().color(QPalette::Highlight), peldll::G4ToColor(p.barColour()));
  EXPECT_EQ(p.bar()->value(), 1);
  p.Show();
  EXPECT_EQ(p.windowModality(), Qt::WindowModal) << "the windows whose tables are in use cannot be closed";
  EXPECT_TRUE(p.Advance());
  EXPECT_EQ(p.bar()->value(), 2);
  EXPECT_TRUE(p.Advance(250));
  EXPECT_EQ(p.bar()->value(), 250);
  p.close();
  EXPECT_FALSE(p.Advance()) << "closing the dialog stops the work";
  peldll::Progress untitled(&Shell(), 1, 0, "");
  EXPECT_EQ(untitled.windowTitle(), "Collating Data.....");
}

}  // namespace
