// "Optimise" from the station statistics on a fixture folder: which items
// of a product waiting at the station go into an optimiser job, the cut
// ones told and left, one optimised before only when the user agrees, and
// items by reference with a missing one told.
#include "didodevo/production/station_optimise.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "didodevo/data/production/optjob.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using runtime::Value;
using testing::AddTo;

// Answers every question with `agree` and records the texts.
class AnsweringSink : public testing::ShownSink {
 public:
  bool AskDecision(std::string_view, std::string_view text, std::string_view, std::string_view) override {
    shown.emplace_back(text);
    return agree;
  }
  bool agree = false;
};

class StationOptimise : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    pel2dll::SetMessageSink(&answers_);
    for (const peldll::TableDesc* d : {&GLASS::Description(), &OPTJOB::Description(), &STOCK::Description()})
      folder_.Create(*d);
    GLASS g;
    AddTo(g, {{"OPTJOB", 40.0}});
    STOCK s;
    AddTo(s, {{"PRODUCTREF", 7.0}, {"PRODUCT", "CLEAR FLOAT"}, {"THICK", 6.0}, {"OPTIMISE", true}});
    AddTo(s, {{"PRODUCTREF", 8.0}, {"PRODUCT", "GREY FLOAT"}, {"THICK", 6.0}, {"OPTIMISE", true}});
  }
  // An item of product waiting to be cut at station 10 on day.
  static void Waiting(double delref, double product, runtime::Date day, runtime::Date cut = {},
                      runtime::Date optimised = {}) {
    DELIVERY d;
    AddTo(d, {{"ORDER", 500.0},
              {"DELREF", delref},
              {"PRODUCTREF", product},
              {"CUTSTAT", 10.0},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"METRES", 1.5},
              {"CUTSCHED", day},
              {"CUTDATE", cut},
              {"OPDATE", optimised}});
  }
  static double Job(double delref) { return ItemNum(delref, "OPTJOB"); }
  bool Told(const std::string& text) const {
    return std::find(answers_.shown.begin(), answers_.shown.end(), text) != answers_.shown.end();
  }
  const runtime::Date day_ = runtime::Date::FromYmd(2026, 4, 6);
  AnsweringSink answers_;
};

TEST_F(StationOptimise, TheProductsWaitingItemsInTheDatesGoIntoItsJob) {
  Waiting(1, 7, day_);
  Waiting(2, 7, day_.addDays(5));             // after the end date
  Waiting(3, 8, day_);                        // another product
  Waiting(4, 7, day_, day_.addDays(-1));      // cut already
  Waiting(5, 7, day_, {}, day_.addDays(-2));  // optimised before: asked, refused
  EXPECT_EQ(OptimiseProduct(10, 7, day_, day_.addDays(1)), 1);
  EXPECT_EQ(Job(1), 41) << "a new job for the product at the station";
  EXPECT_EQ(Job(2), 0) << "outside the dates";
  EXPECT_EQ(Job(3), 0) << "another product";
  EXPECT_EQ(Job(4), 0);
  EXPECT_TRUE(Told("Item Cut - Cannot Optimise"));
  EXPECT_TRUE(Told("Item 5 Already Optimised on " + runtime::DTOC(day_.addDays(-2))));
  EXPECT_EQ(Job(5), 0) << "refused";

  // Without dates every uncut item of the product goes; agreeing puts the
  // optimised one in again.
  answers_.agree = true;
  EXPECT_EQ(OptimiseProduct(10, 7, {}, {}), 3);
  EXPECT_EQ(Job(2), 41);
  EXPECT_EQ(Job(5), 41);
  EXPECT_EQ(Job(4), 0) << "still cut";
}

TEST_F(StationOptimise, ItemsByReferenceTellTheOnesMissingOrCut) {
  Waiting(1, 7, day_);
  Waiting(2, 8, day_, day_);
  EXPECT_EQ(OptimiseItems({}), 0);
  EXPECT_TRUE(answers_.shown.empty()) << "nothing selected: nothing told";
  EXPECT_EQ(OptimiseItems({99, 2, 1}), 1);
  EXPECT_TRUE(Told("99 Not Found - Cannot Optimise"));
  EXPECT_TRUE(Told("Item Cut - Cannot Optimise"));
  EXPECT_EQ(Job(1), 41);
  EXPECT_EQ(Job(2), 0);
  // A stop after the first leaves the rest.
  Waiting(3, 7, day_);
  EXPECT_EQ(OptimiseItems({3}, [](unsigned) { return false; }), 0);
  EXPECT_EQ(Job(3), 0);
}

}  // namespace
}  // namespace didodevo::production
