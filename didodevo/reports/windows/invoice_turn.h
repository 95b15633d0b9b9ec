#pragma once
// The invoice prints take the document tables' turn of the report folder,
// as every print that fills those tables does
// (didodevo/data/documents/document_turn.h). A print that may mark orders
// invoiced takes the data folder's invoicing turn first: workstations with
// report folders of their own then never print one order each.
#include <optional>

#include "didodevo/data/documents/document_turn.h"

namespace didodevo::reports {

using InvoiceTurn = documents::DocumentTurn;
inline constexpr const char* kInvoiceTurnWaitText = documents::kDocumentTurnWaitText;
inline constexpr const char* kInvoiceTurnRefusedText = documents::kDocumentTurnRefusedText;

// A run's turns: with marks, the invoicing turn of the data folder and then
// the document turn of the report folder (always in that order, so two
// runs never hold one each); without, the document turn alone.
class InvoiceRunTurn {
 public:
  InvoiceRunTurn(bool marks, const InvoiceTurn::Waiting& waiting = {},
                 documents::TurnWait untold = documents::TurnWait::kRun) {
    if (marks) invoicing_.emplace(waiting, untold);
    if (!invoicing_ || invoicing_->held()) documents_.emplace(waiting, untold);
  }
  bool held() const { return documents_ && documents_->held(); }

 private:
  std::optional<documents::InvoicingTurn> invoicing_;
  std::optional<InvoiceTurn> documents_;
};

}  // namespace didodevo::reports
