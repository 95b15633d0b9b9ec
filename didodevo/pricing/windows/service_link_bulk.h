#pragma once
// SERVICELINKFORMBULK: the dialog in which one service is added to every
// item highlighted in an order's or a quote's item list, or taken off all
// of them. The service is chosen once; each item is then priced (a rate
// typed on the dialog, else the item's own price from the book), measured
// by its own size and edges and costed by the same rule as the single-item
// form, and written with its allowances and totals under its own locks.
// An item whose locks are refused is skipped; the others go on.
//
// The tables are the caller's, by column names: the lines (DELSERV, or
// DELSERVQ for quote items), the item table (moved to each highlighted
// record), the header and the client. The glass of an item (thickness,
// laminated) is given by the caller, as the item servers give it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/pricing/windows/service_link.h"
#include "didodevo/pricing/windows/service_link_base.h"

namespace didodevo::pricing {

struct ItemGlass {
  double thickness = 0;
  bool laminated = false;
};

struct BulkContext {
  bool quoteItems = false;         // lines of quote items: no client booking
  xbase::Table* lines = nullptr;   // DELSERV or DELSERVQ
  xbase::Table* item = nullptr;    // the list's item table
  xbase::Table* header = nullptr;  // on the order or quote
  xbase::Table* client = nullptr;  // on the client (null: no client lock)
  std::vector<uint32_t> selected;  // the highlighted records, in selection order
  uint32_t listRows = 0;           // the rows the list holds
  // The glass of the item on which the item table stands.
  std::function<ItemGlass()> glassOf{};
  // The document's re-total within each item's change, after its lines and
  // totals are written (order items only); false undoes the save.
  std::function<bool(pel3dll::ScopedChange& change)> retotal{};
  // The client's booked value takes a line's cost (order items only),
  // within the save's change, after the re-total; false undoes the save.
  std::function<bool(double change)> book{};
  // The record book writes (the account that pays for the order), held
  // with the rest; null: the client.
  xbase::Table* account = nullptr;
};

// What a bulk save or delete did: the items written and those skipped
// because a lock, an append or a write was refused.
struct BulkOutcome {
  int done = 0;
  int skipped = 0;
};

// The warning at opening when fewer than 2 of more rows are highlighted;
// empty when none is due.
std::string BulkSelectionWarning(size_t selected, uint32_t listRows);

class SERVICELINKFORMBULK : public SERVICELINKFORM {
  Q_OBJECT

 public:
  SERVICELINKFORMBULK(QObject* owner, BulkContext context);
  ~SERVICELINKFORMBULK() override;

  // The warning shown at opening (empty: none).
  const std::string& selectionWarning() const { return warning_; }
  // Adds the chosen service to every highlighted item.
  BulkOutcome SAVEDATA();
  // "Save and Exit" / "Save and Add Another": false with no service chosen.
  bool SaveButton();
  bool SaveAddButton();
  // "Delete": after the question, takes the chosen service's lines off
  // every highlighted item; the dialog closes whatever the answer.
  BulkOutcome DELETESERVICESBUTTON();
  // The base's empty line, with the units comment off and the boxes
  // disabled until a service is chosen.
  void REINIT() override;
  const BulkOutcome& lastOutcome() const { return last_; }

 private:
  void ServiceChosen() override;
  bool AddToItem(double serviceRef, double formRate);
  bool DeleteFromItem(double serviceRef);

  BulkContext c_;
  std::unique_ptr<didodevo::SPECIALSERVICELOOKUP> specials_;
  std::string warning_;
  BulkOutcome last_;
};

}  // namespace didodevo::pricing
