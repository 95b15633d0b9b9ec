#pragma once
// One invoice print at a time over one report data folder. Every invoice is
// filled into the document tables (OECUT and its lines, services and notes),
// which are emptied as they open and read again by the layout once closed:
// two workstations printing invoices at once over the same report folder
// would find each other's tables open (and print neither's document) or
// print each other's. An invoice print therefore takes the turn of the
// folder (a lock on "OECUT.USE" beside the tables, held until it is done);
// a second one waits for it and says so. The turn is the process's: a print
// that runs inside another (an invoice e-mail sent by a run) shares it.
#include <functional>
#include <string>

namespace didodevo::reports {

// Told while a print waits for another workstation's.
inline constexpr char kInvoiceTurnWaitText[] = "Waiting - Invoices Are Being Printed On Another Workstation";
// Told when the wait ends without the turn (stopped, or too long).
inline constexpr char kInvoiceTurnRefusedText[] =
    "Invoices Are Being Printed On Another Workstation - Try Again When It Has Finished";

class InvoiceTurn {
 public:
  // Told kInvoiceTurnWaitText while another workstation holds the turn;
  // false from it stops the wait. Without it the wait lasts a minute at
  // most. Either way a wait that ends without the turn is told
  // (kInvoiceTurnRefusedText) and held() is false.
  using Waiting = std::function<bool(const std::string& caption)>;
  explicit InvoiceTurn(const Waiting& waiting = {});
  ~InvoiceTurn();
  InvoiceTurn(const InvoiceTurn&) = delete;
  InvoiceTurn& operator=(const InvoiceTurn&) = delete;

  bool held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace didodevo::reports
