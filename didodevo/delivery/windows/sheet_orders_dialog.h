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

namespace didodevo::delivery {

class RUNNINGSHEETF2 : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kEntries = 50;
  RUNNINGSHEETF2(QWidget* owner, double sheet);
  ~RUNNINGSHEETF2() override;

  QLineEdit* entry(int n) const { return entries_[static_cast<size_t>(n - 1)]; }  // 1 to 50
  QCheckBox* tagDelivered() const { return tag_; }
  // Print Delivery Dockets, Print Running Sheet, Print Cash Sale Invoices.
  std::array<bool, 3> printChoices() const;

 public slots:
  void SAVEBUTTON();
  void CANCELBUTTON();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The entry's check on leaving it ("" passes) and its placing at Save.
  virtual std::string CheckEntry(double number) const;
  virtual bool PutEntry(double number);
  double sheet_ = 0;

 private:
  std::array<QLineEdit*, kEntries> entries_{};
  QCheckBox* tag_ = nullptr;
  QCheckBox* dockets_ = nullptr;
  QCheckBox* cashSales_ = nullptr;
  QCheckBox* printSheet_ = nullptr;
};

// "Add Order Items to Running Sheet : <sheet>": up to fifty item
// references, each checked and placed at Save with the sheet's next
// sequence; the four boxes have no effect here.
class RUNNINGSHEETF3 : public RUNNINGSHEETF2 {
  Q_OBJECT

 public:
  RUNNINGSHEETF3(QWidget* owner, double sheet);

 protected:
  std::string CheckEntry(double) const override { return {}; }  // checked only at Save
  bool PutEntry(double number) override;
};

}  // namespace didodevo::delivery
