// The fixed pick lists and the small text and date helpers.
#include "didodevo/settings/windows/text_date_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "helpers/pel2dll/record_helpers.h"
#include "peldll/tables/letter.h"
#include "peldll/windows/standard_buttons.h"
#include "tests/didodevo/app/app_parts_fixture.h"
#include "tests/peldll/tables/table_fixture.h"

namespace {

using didodevo::settings::CodePair;
using runtime::Date;

TEST(PickLists, CustomerAndStockTypesInTheirDisplayOrder) {
  EXPECT_EQ(didodevo::settings::ACUSTTYPE(), (std::vector<CodePair>{{"Trade", 0}, {"Retail", 1}, {"Government", 2}}));
  const auto some = didodevo::settings::ASTOCKTYPES(false);
  // The order is part of the contract, and it does not follow the codes: 4 comes before 2, and 12
  // comes last.
  EXPECT_EQ(
      some,
      (std::vector<CodePair>{
          {"Sheets", 1}, {"Lengths", 4}, {"Units", 2}, {"Tough Sheets", 5}, {"Manufactured", 3}, {"Laminated", 12}}));
  const auto all = didodevo::settings::ASTOCKTYPES(true);
  // The six short entries come first and five more follow. Code 10 is not offered even in the full
  // list, although the test below counts it as a standard type.
  ASSERT_EQ(all.size(), 11u);
  EXPECT_TRUE(std::equal(some.begin(), some.end(), all.begin())) << "the full list begins with the short one";
  EXPECT_EQ(all.back(), (CodePair{"Custom Laminate", 11}));
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const CodePair& p) { return p.code == 10; }));
}

TEST(PickLists, TheTemplateBasedStockTypesAreSixToEleven) {
  // Both edges are tried from each side: 5 and 12 are out, 6 and 11 are in. The -6 case shows that
  // the sign is not ignored.
  const struct {
    int type;
    bool standard;
  } cases[] = {{1, false}, {5, false},  {6, true},  {7, true},  {10, true},
               {11, true}, {12, false}, {0, false}, {-6, false}};
  for (const auto& c : cases)
    EXPECT_EQ(didodevo::settings::ISSTANDARDSTOCKTYPE(c.type), c.standard) << "type " << c.type;
}

TEST(DateHelpers, MonthBoundsAndTexts) {
  // The day is padded to two characters and the year to four, hence " 1 February, 2024" and the
  // two spaces before 999. February ends on the 29th in 2024, a leap year, and on the 28th in
  // 2023.
  const struct {
    Date date;
    Date start, end;
    const char* dcmy;
  } cases[] = {
      {Date::FromYmd(2024, 1, 31), Date::FromYmd(2024, 1, 1), Date::FromYmd(2024, 1, 31), "31 January, 2024"},
      {Date::FromYmd(2024, 2, 1), Date::FromYmd(2024, 2, 1), Date::FromYmd(2024, 2, 29), " 1 February, 2024"},
      {Date::FromYmd(2023, 2, 14), Date::FromYmd(2023, 2, 1), Date::FromYmd(2023, 2, 28), "14 February, 2023"},
      {Date::FromYmd(2024, 12, 15), Date::FromYmd(2024, 12, 1), Date::FromYmd(2024, 12, 31), "15 December, 2024"},
      {Date::FromYmd(2024, 4, 30), Date::FromYmd(2024, 4, 1), Date::FromYmd(2024, 4, 30), "30 April, 2024"},
      {Date::FromYmd(999, 7, 9), Date::FromYmd(999, 7, 1), Date::FromYmd(999, 7, 31), " 9 July,  999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(didodevo::settings::STARTOFMONTH(c.date), c.start) << c.dcmy;
    EXPECT_EQ(didodevo::settings::ENDOFMONTH(c.date), c.end) << c.dcmy;
    EXPECT_EQ(didodevo::settings::DATEDCMY(c.date), c.dcmy);
  }
  EXPECT_TRUE(didodevo::settings::ENDOFMONTH(Date()).isBlank()) << "no endless walk on the blank date";
  EXPECT_TRUE(didodevo::settings::STARTOFMONTH(Date()).isBlank());
  EXPECT_EQ(didodevo::settings::DATEDCMY(Date()), "");
}

TEST(DateHelpers, ShortMonthNames) {
  EXPECT_EQ(didodevo::settings::N2CMONTH3(1), "Jan");
  EXPECT_EQ(didodevo::settings::N2CMONTH3(5), "May");
  EXPECT_EQ(didodevo::settings::N2CMONTH3(12), "Dec");
  // Numbers just outside 1 to 12 give an empty text, so a caller gets no month name and no error.
  EXPECT_EQ(didodevo::settings::N2CMONTH3(0), "");
  EXPECT_EQ(didodevo::settings::N2CMONTH3(13), "");
}

TEST(BarCodes, ReferenceInFourAndItemInSix) {
  // The code is always ten characters, four for the reference and six for the item, both
  // right-aligned with no separator. A number too wide for its part becomes asterisks instead of
  // being cut: 12345 needs five places and gives "****", while 1234567 needs seven and gives
  // "******".
  const struct {
    long ref, item;
    const char* text;
  } cases[] = {
      {12, 345, "  12   345"},    {1234, 0, "1234     0"},
      {7, 999999, "   7999999"},  {12345, 1, "****     1"},  // too wide: never another item's code
      {1, 1234567, "   1******"},
  };
  for (const auto& c : cases) EXPECT_EQ(didodevo::settings::BARCODESTOCKITEM(c.ref, c.item), c.text);
}

TEST(LetterTemplates, TheFileWinsOverTheMemoAndStaysInsideTheLettersFolder) {
  peldll::testing::TableFolders f;
  f.Create(peldll::Letter::Description());
  const std::string letters = f.root + "letters/";
  std::filesystem::create_directories(letters);
  f.Write("letters/offer.txt", "Dear <<NAME>>");
  f.Write("letters/empty.txt", "");
  // This file exists one level above the letters folder, so the "..\secret.txt" case would return
  // "outside" if the path were followed.
  f.Write("secret.txt", "outside");
  peldll::Letter letter;
  ASSERT_TRUE(pel2dll::AddRecNS(letter));
  // The memo stays the same through all cases and only LETTERFILE changes. It is the fallback when
  // the file is empty or absent, or when no name is given. A full Windows path still finds
  // offer.txt in the folder passed in.
  ASSERT_TRUE(letter.fieldPut("LETTER", runtime::Value("memo text")));
  const struct {
    const char* file;
    const char* expected;
  } cases[] = {
      {"offer.txt", "Dear <<NAME>>"},  {"C:\\Letters\\offer.txt", "Dear <<NAME>>"},
      {"..\\secret.txt", "memo text"}, {"empty.txt", "memo text"},
      {"missing.txt", "memo text"},    {"", "memo text"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(letter.fieldPut("LETTERFILE", runtime::Value(c.file)));
    EXPECT_EQ(didodevo::settings::LETTERTEMPLATE(letter, letters), c.expected) << c.file;
  }
  ASSERT_TRUE(pel2dll::DbRelease(letter));
}

TEST(DetailsButtons, EachGivenButtonTakesItsLabelAsCaption) {
  // Qt needs its application object before the first widget is created.
  app_parts_testing::App();
  QWidget window;
  // The buttons are declared after their parent window, so they are destroyed first. In the other
  // order the window would try to delete children that live on the stack.
  peldll::ButtonBase save(&window, "x"), apply(&window, "y"), unlabelled(&window, "kept");
  save.SetLabel("SAVE AND EXIT");
  apply.SetLabel("apply");
  // A null argument is skipped, so apply keeps "y" here even though it already has a label. The
  // second call passes it and the caption becomes "Apply".
  didodevo::settings::SETDETAILSBUTTONS(&save, nullptr, &unlabelled);
  EXPECT_EQ(save.text(), "Save And Exit");
  EXPECT_EQ(apply.text(), "y") << "not passed";
  EXPECT_EQ(unlabelled.text(), "kept") << "no label keeps the caption";
  didodevo::settings::SETDETAILSBUTTONS(nullptr, &apply);
  EXPECT_EQ(apply.text(), "Apply");
}

}  // namespace
