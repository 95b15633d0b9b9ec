// Help folders and the About box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTextBrowser>
#include <fstream>

#include "peldll/app/app_state.h"
#include "peldll/app/help.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

class Help : public apptest::AppTest {};

TEST_F(Help, TheHelpFolderIsNamedAfterTheHelpFile) {
  EXPECT_EQ(peldll::HelpFolderName("1288.chm"), "1288.help");
  EXPECT_EQ(peldll::HelpFolderName("glass.chm"), "glass.help");
}

TEST_F(Help, ShowsATopicsPageFromTheProgramsFolder) {
  apptest::TempFolder program;
  peldll::SetProgramFolder(program.path());
  std::string folder = program.sub("1288.help");
  std::ofstream(folder + "HelpIndex.html") << "<html><body><h1>Selecting Glass</h1></body></html>";
  Shell();
  peldll::PelHelp help("1288.chm");
  help.Show("");
  EXPECT_EQ(help.window(), nullptr) << "a request without a topic opens nothing";
  help.Show("HelpIndex");
  ASSERT_NE(help.window(), nullptr);
  EXPECT_TRUE(help.window()->isVisible());
  auto* page = help.window()->findChild<QTextBrowser*>("HelpPage");
  EXPECT_TRUE(page->toPlainText().contains("Selecting Glass"));
  help.Show("NoSuchTopic");
  EXPECT_TRUE(page->toPlainText().contains("NoSuchTopic.html Not Found"));
  peldll::PelHelp missing("other.chm");
  missing.Show("HelpIndex");
  EXPECT_TRUE(missing.window()->findChild<QTextBrowser*>("HelpPage")->toPlainText().contains("other.help Not Found"));
}

TEST_F(Help, AboutShowsTrimmedLinesUnderTheCaptionAsGiven) {
  peldll::PelHelpAbout about(&Shell());
  EXPECT_EQ(about.windowTitle(), "Q.O.R.T.A.");
  EXPECT_EQ(about.line(1)->text(), about.line(4)->text()) << "the placeholder title in every line";
  about.SetText(" Glass Co ", "  Vitrasel ", "Stock", " 0.1", "Welcome ");
  EXPECT_EQ(about.windowTitle(), " Glass Co ");
  EXPECT_EQ(about.line(1)->text(), "Vitrasel");
  EXPECT_EQ(about.line(3)->text(), "0.1");
  EXPECT_EQ(about.line(4)->text(), "Welcome");
  EXPECT_TRUE(about.link()->text().contains("Corvan Software Web Site"));
  EXPECT_TRUE(about.link()->openExternalLinks());
}

}  // namespace
