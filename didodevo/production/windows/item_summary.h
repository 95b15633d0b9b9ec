#pragma once
// ITEMSUMMARY: the read-only "Summary" of one order item at one kind of
// station: client, order, reference, stock, and the pieces required,
// available, processed there and re-batched.
#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace didodevo::production {

struct ItemSummaryValues {
  bool found = false;
  std::string client;  // the client's search name
  double order = 0, delref = 0;
  std::string stock;
  // The counts of the station kind ("1" to "7"); none for another kind.
  std::optional<double> required, available, processed;
  double rebatched = 0;
};

// The summary of item delref at a station of kind (the station's STATTYPE):
// cutting requires every piece and has no required column of its own; a
// servicing or painting station shows 0, 0 and 0.
ItemSummaryValues ItemSummaryOf(double delref, const std::string& kind);

class ITEMSUMMARY : public QDialog {
  Q_OBJECT
 public:
  // An item not found is told ("DelRef Not Found") and the dialog closes.
  ITEMSUMMARY(QWidget* owner, double delref, const std::string& kind);

  const ItemSummaryValues& values() const { return values_; }
  QLineEdit* field(const char* name) const;

 public slots:
  void CLOSEBUTTON();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ItemSummaryValues values_;
};

}  // namespace didodevo::production
