#pragma once
// One print of the document tables at a time over one report data folder.
// Every document (an invoice, a docket, a quote, a purchase order, a credit
// note) is filled into the same tables (OECUT and its lines, services and
// notes), which are emptied as they open and read again by the layout once
// closed: two workstations printing at once over the same report folder
// would find each other's tables open (and print neither's document) or
// print each other's. A print therefore takes the turn of the folder (a lock
// on "OECUT.USE" beside the tables, held until it is done); a second one
// waits for it and says so. The turn is the process's: a print that runs
// inside another (an invoice e-mail sent by a run, a docket's invoice)
// shares it.
#include <functional>
#include <string>

namespace didodevo::documents {

// Told while a print waits for another workstation's.
inline constexpr char kDocumentTurnWaitText[] = "Waiting - Documents Are Being Printed On Another Workstation";
// Told when the wait ends without the turn (stopped, or too long).
inline constexpr char kDocumentTurnRefusedText[] =
    "Documents Are Being Printed On Another Workstation - Try Again When It Has Finished";

// The label prints fill the glass labels' work table (LABEL) the same way,
// and take its turn ("LABEL.USE").
inline constexpr char kLabelTurnWaitText[] = "Waiting - Labels Are Being Printed On Another Workstation";
inline constexpr char kLabelTurnRefusedText[] =
    "Labels Are Being Printed On Another Workstation - Try Again When It Has Finished";

// How long a print waits untold for the turn: a run of many documents waits
// up to a minute, a single document a moment, so that nobody sits before a
// window that does not answer.
enum class TurnWait { kRun, kOneDocument };

// The turn of one work table of the report folder, the process's: a print
// inside another of the same table shares it.
class WorkTableTurn {
 public:
  // Told the wait text while another workstation holds the turn; false
  // from it stops the wait. Without it the wait lasts as long as untold
  // says. Either way a wait that ends without the turn is told (the refused
  // text) and held() is false.
  using Waiting = std::function<bool(const std::string& caption)>;
  struct Texts {
    const char* waiting;
    const char* refused;
  };
  WorkTableTurn(const std::string& file, Texts texts, const Waiting& waiting, TurnWait untold);
  // The same turn of file in folder (ending in a separator) rather than
  // the report folder.
  WorkTableTurn(const std::string& folder, const std::string& file, Texts texts, const Waiting& waiting,
                TurnWait untold);
  virtual ~WorkTableTurn();
  WorkTableTurn(const WorkTableTurn&) = delete;
  WorkTableTurn& operator=(const WorkTableTurn&) = delete;

  bool held() const { return held_; }

 private:
  std::string folder_, file_;
  bool held_ = false;
};

// The document tables' turn (OECUT and its lines, services and notes).
class DocumentTurn : public WorkTableTurn {
 public:
  using Waiting = WorkTableTurn::Waiting;
  explicit DocumentTurn(const Waiting& waiting = {}, TurnWait untold = TurnWait::kRun);
  explicit DocumentTurn(TurnWait untold) : DocumentTurn(Waiting(), untold) {}
};

// The data folder's turn of invoicing ("INVOICE.USE" beside the tables):
// a print that marks orders invoiced holds it from before it reads the
// first order it may print until its last mark. Workstations with report
// folders of their own share one data folder, so two of them never print
// the same order each, however slowly either goes.
class InvoicingTurn : public WorkTableTurn {
 public:
  using Waiting = WorkTableTurn::Waiting;
  explicit InvoicingTurn(const Waiting& waiting = {}, TurnWait untold = TurnWait::kRun);
};

// The glass labels' work table's turn; a label print waits a moment.
class LabelTurn : public WorkTableTurn {
 public:
  LabelTurn();
};

}  // namespace didodevo::documents
