// The data-path dialog as a newcomer meets it outside a folder with a paths
// file: it says what it wants, and only Save writes the file.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "peldll/app/data_path_dialog.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

using guitest::GuiScript;

TEST(DataPathDialog, SaysWhatItWantsAndOnlySaveWritesThePathsFile) {
  guitest::AppGuard qt;
  apptest::TempFolder program;
  // A program folder deep in the folders too: its paths file's name takes
  // more lines of the text.
  const std::string deep = program.path() + std::string(60, 'd') + "/" + std::string(60, 'e') + "/" +
                           std::string(60, 'f') + "/" + std::string(60, 'g') + "/";
  std::filesystem::create_directories(deep);
  const struct {
    std::string folder;
    const char* button;
    bool written;
  } cases[] = {{program.path(), "QUITBUTTON", false},
               {program.path(), "CANCELBUTTON", false},
               {program.path(), "SAVEBUTTON", true},
               {deep, "CANCELBUTTON", false},
               {deep, "SAVEBUTTON", true}};
  peldll::SetQuitHandler([] {});
  for (const auto& c : cases) {
    const std::string ini = c.folder + "glass.ini";
    GuiScript script;
    script.On<peldll::DataPath>([&](peldll::DataPath* d) {
      auto* explain = d->findChild<QLabel*>("EXPLANATION");
      ASSERT_NE(explain, nullptr);
      EXPECT_TRUE(explain->text().contains("Data Files is the folder of the tables")) << explain->text().toStdString();
      EXPECT_TRUE(explain->text().contains(QString::fromStdString(ini)));
      EXPECT_GE(explain->geometry().bottom(), explain->y() + explain->heightForWidth(explain->width()) - 1)
          << "the whole text fits";
      if (qEnvironmentVariableIsSet("GLASS_GRAB")) d->grab().save(qEnvironmentVariable("GLASS_GRAB"));
      d->edit("FP")->setText(QString::fromStdString(program.path()));
      guitest::ClickButton(d, c.button);
    });
    peldll::DataPath dialog(nullptr, ini, true);
    dialog.exec();
    EXPECT_TRUE(script.Done()) << c.button << ": " << script.failure();
    EXPECT_EQ(std::filesystem::exists(ini), c.written) << c.button;
  }
  peldll::SetQuitHandler({});
}

}  // namespace
