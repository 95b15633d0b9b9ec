#pragma once
// The glass wizard as a user drives it from an order or quote item's
// Vitrasel button: the sizes typed over, a path clicked, the row of a glass
// type and the suggestion of a stock number chosen, and Save pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "didodevo/glassselection/windows/selection_window.h"
#include "didodevo/orders/windows/item_form.h"
#include "tests/didodevo/glassselection/fixture.h"

namespace orders_testing {

// The glass stock the wizard suggests from: 6 mm and 10 mm clear float,
// and 6 mm float that is sold toughened too.
inline void MakeWizardStock(const std::string& folder) {
  glassselection_testing::MakeStock(
      folder, {{11, "6mm Clear Float", 6, 1}, {21, "10mm Clear Float", 10, 1}, {52, "6mm Grey Float", 6, 1 | 4}});
}

struct WizardChoice {
  int height = 0, width = 0;  // typed over the item's; 0 keeps what the wizard opened with
  std::vector<std::string> path;
  int code = 0;  // the glass row of this glass type
  int ref = 0;   // the suggestion of this number
};

inline ::testing::AssertionResult SaveFromWizard(didodevo::orders::ORDERITEMFORM& form, const std::string& folder,
                                                 const WizardChoice& choice) {
  using didodevo::glassselection::WIN1288;
  form.selectionDataFolder = folder;
  form.CHECKDIDODEVOCLICK();
  WIN1288* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<WIN1288*>(top); found != nullptr && found->isVisible()) w = found;
  if (w == nullptr) return ::testing::AssertionFailure() << "no wizard opened";
  // A wizard left open by a failed step is closed with it.
  struct Closing {
    QPointer<WIN1288> open;
    ~Closing() {
      if (open && open->isVisible()) open->CANCELBUTTON();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  } closing{w};
  for (const auto& [name, size] : {std::pair{"SIZE1", choice.height}, std::pair{"SIZE2", choice.width}}) {
    if (size == 0) continue;
    auto* edit = w->findChild<QLineEdit*>(name);
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(size));
  }
  for (size_t i = 0; i < choice.path.size(); ++i) {
    QPushButton* button = nullptr;
    for (int c = 1; c <= 8 && button == nullptr; ++c) {
      auto* b = w->findChild<QPushButton*>(QString("ROW%1BUTTON%2").arg(i + 1).arg(c));
      if (b && b->isVisible() && b->text().toStdString() == choice.path[i]) button = b;
    }
    if (button == nullptr) return ::testing::AssertionFailure() << "row " << i + 1 << " shows no " << choice.path[i];
    QTest::mouseClick(button, Qt::LeftButton);
  }
  const std::vector<didodevo::glassselection::GlassRow> glass = w->tree().glassList();
  int row = -1;
  for (size_t i = 0; i < glass.size() && row < 0; ++i)
    if (glass[i].code == choice.code && !glass[i].thickness.empty()) row = static_cast<int>(i);
  if (row < 0) return ::testing::AssertionFailure() << "no glass row of type " << choice.code;
  w->findChild<QTableWidget*>("BBROWSER1")->selectRow(row);
  const auto& stock = w->tree().suggestedStock();
  int suggestion = -1;
  for (size_t i = 0; i < stock.size() && suggestion < 0; ++i)
    if (stock[i].productRef == choice.ref) suggestion = static_cast<int>(i);
  if (suggestion < 0) {
    std::string rows;
    for (const auto& g : glass) rows += " [" + g.thickness + " " + g.description + " " + std::to_string(g.code) + "]";
    for (const auto& s : stock) rows += " {" + std::to_string(s.productRef) + "}";
    return ::testing::AssertionFailure() << "no suggestion of stock " << choice.ref << " at " << w->tree().height()
                                         << " x " << w->tree().width() << ":" << rows;
  }
  w->findChild<QTableWidget*>("BBROWSER3")->selectRow(suggestion);
  QTest::mouseClick(w->findChild<QPushButton*>("OKBUTTON"), Qt::LeftButton);
  return ::testing::AssertionSuccess();
}

}  // namespace orders_testing
