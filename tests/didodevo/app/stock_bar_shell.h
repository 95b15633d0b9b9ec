#pragma once
// The full edition's shell at a workstation's size, moved to the screen's
// corner and on the Stock bar, for the tests of the stock report lines.
#include <gtest/gtest.h>

#include <initializer_list>

#include "didodevo/data/settings/security_word.h"
#include "peldll/app/colour_schemes.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace shelltest {

class StockBarShell : public ProgramShell {
 protected:
  // The bar's layouts (names without ".rpt") put in the report folder.
  void StartOnStockBar(std::initializer_list<const char*> layouts) {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start(1280, 960));
    ASSERT_EQ(Shell().runCommand("MODULESTOCK"), gui::Answered::kShell);
    Shell().move(0, 0);
    CopyLayouts(layouts);
  }
  // The current module is process-wide: the next test starts with none.
  void TearDown() override {
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
  // The shell pictured as name when screenshots are asked for.
  void Picture(const char* name) { SavePicture(Shell(), name); }
};

}  // namespace shelltest
