#pragma once
// STATIONFORM: the "Details" page of the station window: the station's
// name, kind, unit, sequence, shifts, rates per thickness band, lead days,
// service charge, optimiser, monitoring and sampling switches, rack name,
// label layouts, label letter, size limits, washing station and the
// creditor that does an outside station's work. The kind decides which
// controls are enabled (SETCONTROLS); disabled controls keep and save
// their values. The page writes only inside the window's save; a new
// station takes the next station number from the counters record there,
// and a counter with no number left refuses the save.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/production/station_kinds.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo {
namespace stock {
class BCECOMPANYSUPPLIER;
}
}  // namespace didodevo

namespace didodevo::production {

// Opens a label layout in the designer: the user needs the report
// maintenance right (the Utilities module's), and the name must be a plain
// layout name inside the layouts folder. False, after a warning, when
// refused or the file is missing.
bool VIEWLABELFORMOPEN(const std::string& layout);

class STATIONFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // page: the station window's own table, on the station (none: a table
  // of the page's own); newStation: the window adds a station.
  STATIONFORM(peldll::PageOf page, bool newStation);
  ~STATIONFORM() override;

  // Controls by name (MDESCRIPT, MSEQ, MUPD1 ...); null when none.
  QLineEdit* Edit(const std::string& name) const;
  QComboBox* Combo(const std::string& name) const;
  QCheckBox* Box(const std::string& name) const;
  QPushButton* LabelButton(const std::string& list) const;
  QLabel* BandLabel(int band) const { return band >= 1 && band <= 5 ? bandLabels_[band - 1] : nullptr; }
  // The kind button of a code "1".."7".
  QRadioButton* KindButton(const std::string& code) const;
  // The chosen kind's code; empty when none is chosen.
  std::string STATIONTYPE() const;

  // The label layouts {title, file} the lists offer, read when the page was built.
  const std::vector<std::pair<std::string, std::string>>& FILLLABELARRAY() const { return labels_; }
  void SETCONTROLS(int kind);
  // The "Edit Label" of a list: opens the layout it shows now.
  bool VIEWLABELFORM(const std::string& list);

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // After the window's first committed save: the page edits that station.
  void Added() { newStation_ = false; }
  bool newStation() const { return newStation_; }

 private:
  void kindChosen(const std::string& code);
  // The window's parts as they are built: the station kinds, the left
  // column (returns the name edit and the unit type, the first stops of
  // the tab order) and the right column.
  QGroupBox* buildKinds();
  QLineEdit* buildLeft(QGridLayout* left, QComboBox*& unit);
  void buildRight(QGridLayout* right);
  // The controls those parts are made of, each bound to its field.
  QLineEdit* numberEdit(const char* name, const char* field, int width, int decimals);
  QComboBox* combo(const char* name);
  // A filled list, nothing chosen.
  void bindList(QComboBox* list, const char* field);
  QCheckBox* box(const char* name, const char* field, const char* caption);

  xbase::DataServer* table_ = nullptr;
  std::unique_ptr<xbase::DataServer> own_;
  bool newStation_;
  std::string loadedKind_;
  std::vector<std::pair<std::string, std::string>> labels_;
  std::map<std::string, QLineEdit*> edits_;
  didodevo::stock::BCECOMPANYSUPPLIER* supplier_ = nullptr;
  int loadedSupplier_ = 0;  // the creditor's number as loaded
  std::map<std::string, QComboBox*> combos_;
  std::map<std::string, QCheckBox*> boxes_;
  std::map<std::string, QPushButton*> labelButtons_;
  std::map<std::string, QRadioButton*> kinds_;
  QLabel* bandLabels_[5] = {};
};

}  // namespace didodevo::production
