// A branch that takes its stock and services from its head office, as its
// clerk walks the two adds: a new stock item added at the head office and
// kept here under its reference, a new service the same way, then the same
// stock item keyed again, which the head office has already and the branch
// keeps once. Each step is a row: what the clerk keys and saves (the
// question answered yes), through the dialog's save, and what the branch
// then holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <functional>

#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "platform/grid/glass_grid.h"
#include "tests/didodevo/headoffice/head_office_fixture.h"

namespace didodevo::headoffice {
namespace {

using namespace headoffice_testing;

struct Figures {
  int result;                  // the reference the dialog ends with
  int stockKept, serviceKept;  // records held here under the head office's references
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
  return out << "result " << f.result << ", stock kept " << f.stockKept << ", services kept " << f.serviceKept;
}

class HeadOfficeScenario : public HeadOffice {
 protected:
  int AddStock(const char* thick, const char* product, const char* tough, const std::string& reply) {
    Answer(reply);
    STOCK listed;
    grid::GlassGrid list;
    list.use(&listed, {"PRODUCTREF", "PRODUCT"});
    STOCKHEADOFFICE d(nullptr, &list);
    d.mTHICK->setText(thick);
    d.mPRODUCT->setText(product);
    d.mTOUGHNAME->setText(tough);
    d.mTYPE->setCurrentIndex(d.mTYPE->findData(1));
    Save(d, true);
    return d.RESULT;
  }
  int AddService(const char* name, int pricing, const std::string& reply) {
    Answer(reply);
    SERVICE listed;
    grid::GlassGrid list;
    list.use(&listed, {"SERVICEREF", "TYPE"});
    SERVICEHEADOFFICE d(nullptr, &list);
    d.mTYPE->setText(name);
    d.mPRICING->setCurrentIndex(d.mPRICING->findData(pricing));
    Save(d, true);
    return d.RESULT;
  }
};

TEST_F(HeadOfficeScenario, AddAStockItemAServiceAndTheItemAgain) {
  int result = 0;
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"add Clear Low E 4 mm: the head office adds it as item 9",
       [&] { result = AddStock("4", "Clear Low E", "Tough Low E", Reply(Answered("9", "4"))); },
       {9, 1, 0}},
      {"add the service Polish: the head office adds it as service 70",
       [&] { result = AddService("Polish", 2, Reply(ServiceAnswer("Polish", "70", "6"))); },
       {70, 1, 1}},
      {"key Clear Low E 4 mm again: the head office has it as item 9",
       [&] { result = AddStock("4", "Clear Low E", "Tough Low E", Reply(Answered("9", "3"))); },
       // Found here already: kept once.
       {9, 1, 1}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ((Figures{result, StockCount(9), ServiceCount(70)}), s.after);
  }
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(StockCount(0), 0) << "no blank record is left";
  EXPECT_EQ(ServiceCount(0), 0);
}

}  // namespace
}  // namespace didodevo::headoffice
