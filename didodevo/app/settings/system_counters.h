#pragma once
// SYSTEMCOUNTERS ("System Counters"): nineteen reference counters of GCP and
// GLASS. Each counter holds the last number handed out, and workstations
// advance them while the window is open, so the save writes only the
// counters the user changed, compares them under the locks (GCP, then
// GLASS) with the stored value, and refuses a value below it: a counter is
// never set back, so no order or invoice number is issued twice. The four
// counters kept in both tables (PAY_NO, SERVICEREF, PRODUCTREF, SUPPNUM)
// show the GLASS value while the GCP one is 0 and are saved into GCP; they
// are refused below the larger of the two copies.
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "didodevo/app/settings/settings_window.h"

namespace didodevo {

struct CounterRow {
  const char* variable;  // window variable, "MCLIENTREF"
  const char* caption;   // "Client:"
  Record record;         // where it is saved
  const char* column;
  bool twoSources;  // shown from GLASS while the GCP value is 0
};
extern const std::array<CounterRow, 19> kCounterRows;

class SYSTEMCOUNTERS : public SettingsWindow {
  Q_OBJECT

 public:
  explicit SYSTEMCOUNTERS(QObject* owner = nullptr);

  // The edit of a window variable ("MINVOICE"); null when none.
  QLineEdit* edit(std::string_view variable) const;

  void Load() override;

 protected:
  std::string Refusal(const Setting& s, const runtime::Value& stored, const runtime::Value& wanted) override;
  bool WriteUnchanged(const Setting& s, const runtime::Value& stored, const runtime::Value& shown) override;
  // Numbers are issued meanwhile: Refusal judges a counter against the one
  // stored now.
  bool TellChangedElsewhere(const Setting&) const override { return false; }

 private:
  std::array<QLineEdit*, 19> edits_{};
};

}  // namespace didodevo
