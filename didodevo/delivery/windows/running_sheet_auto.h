#pragma once
// "Automatic Running Sheet Creation": a date, one or more delivery areas,
// Create makes their running sheets and puts the day's due orders on them,
// then the window closes. Opened from the delivery diary (diary mode) it
// takes the orders area by area without the credit check.
#include <QWidget>

#include "didodevo/delivery/auto_running_sheets.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace didodevo::delivery {

class RUNNINGSHEETAUTO : public QWidget {
  Q_OBJECT

 public:
  explicit RUNNINGSHEETAUTO(QWidget* owner = nullptr, bool diary = false);

  QCalendarWidget* MDATE() const { return date_; }
  QListWidget* MAREA() const { return areas_; }
  QCheckBox* COMBINE() const { return combine_; }
  QComboBox* COMBOAREA() const { return comboArea_; }
  QPushButton* createButton() const { return create_; }
  // The outcome of the last Create.
  const AutoRunResult& result() const { return result_; }

 public slots:
  void SELECTALLBUTTON();
  void CLEARBUTTON();
  void COMBINEAREA();
  void CREATEBUTTON();
  void CANCELBUTTON();

 private:
  bool diary_ = false;
  AutoRunResult result_;
  QCalendarWidget* date_ = nullptr;
  QListWidget* areas_ = nullptr;
  QCheckBox* combine_ = nullptr;
  QComboBox* comboArea_ = nullptr;
  QPushButton* create_ = nullptr;
  QPushButton* exit_ = nullptr;
};

}  // namespace didodevo::delivery
