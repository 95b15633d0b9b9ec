#pragma once
// "Visible Price List Departments" (ASSMOBILITY): the stock departments a
// client price list shows, a check box per department of the code table
// "PRODUCT DEPARTMENT" (box n for department n, 1 to 25), stored as the
// bit mask PLDEPART (bit n-1 for department n).
//
// Stand-alone, over the settings table GCP, it edits the company default
// with Save (locks, writes, commits, closes; a refused lock or a failed
// commit is told and the window stays open with its ticks) and Cancel. As
// the client window's page "Price List Departments", over the client table,
// it has no buttons: the client window's save writes it through SaveData.
// Opening the page writes nothing: a client without a set of its own (0)
// shows the company default's ticks and keeps 0 unless the user changes a
// box, so it goes on following the company default.
#include <QObject>
#include <array>
#include <memory>
#include <vector>

#include "didodevo/business/company_departments.h"
#include "peldll/windows/pel_data_window.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace didodevo::pricing {

// Ticks the boxes from a mask: box i for bit i-1. A mask of 0 leaves the
// boxes as they are.
void EXPANDDATA(const std::vector<QCheckBox*>& boxes, long long mask);

// The base of the windows that keep a row of check boxes as a bit mask.
class ASSESSMENTFORMBASE : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  using PelDataWindow::PelDataWindow;

  // Captions the boxes from the captions' first elements (texts or {text,
  // value} pairs), disables them with disable, hides the boxes without one.
  static void CHECKBOXPOPULATE(const std::vector<QCheckBox*>& boxes, const runtime::Array& captions, bool disable);
  // The mask of the ticked boxes (hidden ones too) into the field of the
  // server's current record; false when the field refused it.
  static bool ARRAYDATACONCAT(const std::vector<QCheckBox*>& boxes, std::string_view field, xbase::DataServer& server);
};

class ASSMOBILITY : public ASSESSMENTFORMBASE {
  Q_OBJECT

 public:
  static constexpr int kBoxes = 25;

  // Stand-alone, on a GCP of the window's own.
  ASSMOBILITY(QObject* owner, peldll::WindowRecord gcp);
  // The client window's page, on that window's client table.
  explicit ASSMOBILITY(peldll::PageOf page);
  ~ASSMOBILITY() override;

  bool standAlone() const { return standAlone_; }
  const std::vector<QCheckBox*>& boxes() const { return boxes_; }
  // The mask the boxes show.
  long long ShownMask() const;

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;

  // Stand-alone: save and close (stays open when the save failed).
  Q_INVOKABLE bool SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON() { CancelButton(); }

  QLabel* FIXEDTEXT4 = nullptr;
  QPushButton* SAVEBUTTONCONTROL = nullptr;
  QPushButton* CANCELBUTTONCONTROL = nullptr;

 private:
  void Build();
  std::vector<QCheckBox*> boxes_;
  bool standAlone_;
  bool clientHasNone_ = false;  // page: the client's stored set is 0
  bool changed_ = false;        // a box was ticked or unticked by the user
};

}  // namespace didodevo::pricing
