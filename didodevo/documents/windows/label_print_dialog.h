#pragma once
// LABELPRINT: "Print Labels", the labels of an order's highlighted items or
// of the whole order. The number of sheets starts at the pieces of the
// list's current row and is the label count of every highlighted item; a
// number of cases above 0 takes its place (one label per case, as the
// dialog says). The layout box offers the client's own layout and the
// register's label layouts; left blank, each item's stock or cutting
// station decides. Each print button ends the dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "didodevo/documents/windows/label_print.h"

namespace didodevo::documents {

class LABELPRINT : public QDialog {
  Q_OBJECT

 public:
  // recnos: the item records of the highlighted rows, first to last;
  // current: the record of the list's current row.
  LABELPRINT(QWidget* parent, int order, std::vector<std::uint32_t> recnos, std::uint32_t current);

  QLineEdit* MCASES = nullptr;
  QLineEdit* MSHEETS = nullptr;
  QComboBox* MLABELFILE = nullptr;
  QCheckBox* PREVIEW = nullptr;
  QPushButton* printOneButton = nullptr;
  QPushButton* printAllButton = nullptr;
  QPushButton* cancelButton = nullptr;

  LabelPrinter& printer() { return printer_; }
  // The layout box's value: the chosen entry's layout, or the text typed.
  std::string layoutValue() const;

  Q_INVOKABLE void PRINTONEBUTTON();
  Q_INVOKABLE void PRINTALLBUTTON();
  Q_INVOKABLE void CANCELBUTTON() { reject(); }

 private:
  int Mode() const { return PREVIEW->isChecked() ? 1 : 2; }
  LabelPrinter printer_;
};

}  // namespace didodevo::documents
