#pragma once
// STOCKHEADOFFICE ("Stock - Head Office Stock Item Add") and
// SERVICEHEADOFFICE ("Service - Head Office Service Add"): when a branch
// takes its stock and services from a head office, a new item is made there
// first, so that every branch keeps it under the head office's reference.
// Save checks the entry, asks, sends it to the head office, keeps the item
// it answers with in the local table (or finds the one already here), moves
// the calling list's table onto it and ends with its reference as RESULT;
// anything refused or failed ends with 0, and Cancel ends with 0.
#include <QPointer>
#include <string>

#include "helpers/pelweb/field_record.h"
#include "peldll/windows/pel_dialog.h"

class QComboBox;
class QLineEdit;

namespace grid {
class GlassGrid;
}

namespace didodevo {

// The web program of the head office, reached over HTTPS only.
inline constexpr char kHeadOfficeProgram[] = "/Glass/CorvanCGI.exe";

// The request texts: the action block of {"G000", code} and the header
// block repeating the code before the values.
std::string StockHeadOfficeRequest(double thick, const std::string& product, const std::string& toughName, int type);
std::string ServiceHeadOfficeRequest(const std::string& service, int pricing);

// The number an element of the reply carries; 0 when absent or not a number.
double ReplyNumber(const pelweb::PairList& reply, const std::string& key);

class STOCKHEADOFFICE : public peldll::PelDialog {
  Q_OBJECT

 public:
  // owner: the main window; caller: the stock list's grid, moved to the item.
  STOCKHEADOFFICE(QObject* owner, grid::GlassGrid* caller);

  int RESULT = 0;
  QLineEdit* mTHICK = nullptr;
  QLineEdit* mPRODUCT = nullptr;
  QLineEdit* mTOUGHNAME = nullptr;
  QComboBox* mTYPE = nullptr;

  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 private:
  void End(int result);
  QPointer<grid::GlassGrid> OCALLER;
};

class SERVICEHEADOFFICE : public peldll::PelDialog {
  Q_OBJECT

 public:
  // owner: the main window; caller: the services list's grid.
  SERVICEHEADOFFICE(QObject* owner, grid::GlassGrid* caller);

  int RESULT = 0;
  QLineEdit* mTYPE = nullptr;
  QComboBox* mPRICING = nullptr;

  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 private:
  void End(int result);
  QPointer<grid::GlassGrid> OCALLER;
};

}  // namespace didodevo
