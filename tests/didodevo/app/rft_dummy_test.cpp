// The rich-text notes converter: what a rich edit shows of a stored note.
#include "didodevo/app/rft_dummy.h"

#include <gtest/gtest.h>

#include <QTextEdit>

#include "tests/didodevo/app/app_parts_fixture.h"

namespace {

TEST(RftDummy, GivesTheVisibleTextOfANote) {
  app_parts_testing::App();
  QWidget quote;
  auto* dummy = new didodevo::RFTDUMMY(&quote);
  struct Case {
    const char* name;
    std::string notes;
    std::string shown;
  };
  const Case kCases[] = {
      {"rich text without its markup",
       R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;})"
       R"(\viewkind4\uc1\pard\f0\fs20\b Toughened\b0  glass\par\cf1 Edge: arris\'e9\par})",
       "Toughened glass\nEdge: arrisé"},
      {"formatting and no characters is empty", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\f0\fs20\par})", ""},
      {"plain text comes back unchanged", "Polish edges\r\nno {marks}", "Polish edges\r\nno {marks}"},
      {"an empty note", "", ""},
  };
  for (const Case& c : kCases) {
    dummy->PUTNOTES(c.notes);
    EXPECT_EQ(dummy->GETNOTES(), c.shown) << c.name;
  }
  // The control holds the note, formats and all; the window is never shown.
  dummy->PUTNOTES(R"({\rtf1 {\b Bold} text})");
  EXPECT_EQ(dummy->MNOTES->edit()->toPlainText().toStdString(), "Bold text");
  quote.show();
  EXPECT_FALSE(dummy->isVisible());
  EXPECT_EQ(dummy->windowTitle().toStdString(), "DataWindow Caption");
}

}  // namespace
