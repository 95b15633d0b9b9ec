#pragma once
// REPGOODSONORDER ("Goods On Order"): the purchase-order items not yet
// received (or those received), each with its supplier's name and
// telephone, written to the work table REPGOO and printed through
// "repgoo.rpt"; each print or preview closes the window. Reading changes
// nothing.
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>

namespace didodevo::purchasing {

inline constexpr char kGoodsOnOrderLayout[] = "repgoo.rpt";

// The title of the choice: "Goods on Order - Received" or "- Not Received".
std::string GoodsOnOrderTitle(bool received);
// Writes the items received (or not) to REPGOO, in the items' file order;
// the rows written, -1 when a table did not open. advance false stops
// (the rows so far stay).
int WriteGoodsOnOrder(bool received, const std::function<bool(unsigned, unsigned)>& advance = {});

class REPGOODSONORDER : public QDialog {
  Q_OBJECT

 public:
  explicit REPGOODSONORDER(QWidget* parent = nullptr);

  QRadioButton* RECBUTTON = nullptr;
  QRadioButton* NOTRECBUTTON = nullptr;
  QPushButton* previewButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // "1" goods received, "2" goods not received.
  std::string GOODSGROUP() const { return RECBUTTON->isChecked() ? "1" : "2"; }
  void GOODSGROUP(const std::string& value);
  // Fills the work table and prints (1 preview, 2 print, 3 to 5 PDF), then
  // closes; false after "No Items Found.".
  Q_INVOKABLE bool PrintReport(int mode);
  Q_INVOKABLE void PREVIEWBUTTON() { (void)PrintReport(1); }
  Q_INVOKABLE void PRINTBUTTON() { (void)PrintReport(2); }
  Q_INVOKABLE void CANCELBUTTON() { close(); }
};

}  // namespace didodevo::purchasing
