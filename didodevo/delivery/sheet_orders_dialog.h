#pragma once
// "Add Orders to Running Sheet : <sheet>": up to fifty order numbers put on
// a running sheet at once. An entry is checked when it loses the focus
// (the warning shown at once) and again at Save; a placed entry is
// cleared, a refused one keeps its number, and the dialog stays open while
// any entry was refused so that nothing typed is lost.
#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace delivery {

class RUNNINGSHEETF2 : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kEntries = 50;
  RUNNINGSHEETF2(QWidget* owner, double sheet);

  QLineEdit* entry(int n) const { return entries_[static_cast<size_t>(n - 1)]; }  // 1 to 50
  QCheckBox* tagDelivered() const { return tag_; }
  // Print Delivery Dockets, Print Running Sheet, Print Cash Sale Invoices.
  std::array<bool, 3> printChoices() const;

 public slots:
  void SAVEBUTTON();
  void CANCELBUTTON();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double sheet_ = 0;
  std::array<QLineEdit*, kEntries> entries_{};
  QCheckBox* tag_ = nullptr;
  QCheckBox* dockets_ = nullptr;
  QCheckBox* cashSales_ = nullptr;
  QCheckBox* printSheet_ = nullptr;
};

}  // namespace delivery
