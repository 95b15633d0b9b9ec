#pragma once
// The invoice prints take the document tables' turn of the report folder,
// as every print that fills those tables does
// (didodevo/data/documents/document_turn.h).
#include "didodevo/data/documents/document_turn.h"

namespace didodevo::reports {

using InvoiceTurn = documents::DocumentTurn;
inline constexpr const char* kInvoiceTurnWaitText = documents::kDocumentTurnWaitText;
inline constexpr const char* kInvoiceTurnRefusedText = documents::kDocumentTurnRefusedText;

}  // namespace didodevo::reports
