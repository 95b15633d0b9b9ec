#pragma once
// A purchase order's document: the order, its supplier and its items with
// their services written into the document tables (OECUT header, OEITEM
// lines, OESERV services, each emptied when opened) for the layouts
// "reppol" (or "reppoo" for a supplier with the alternate layout) and
// handed to the printing path. A preview stamps nothing; a print or the
// PDF for e-mail that went out stamps the order's PRINTED with today (one
// that failed, a layout missing or no printer, stamps nothing). A purchase order
// printed before prints as a duplicate (head7 "1") unless suppressed.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::purchasing {

struct PurchaseOrderPrintOptions {
  bool suppressDuplicate = false;  // "Suppress 'Duplicate' On Purchase Order:"
  bool todaysDate = false;         // "Use Today's Date, Not Creation Date:"
  bool totalOnly = false;          // "Print Total Only, Not Item Amount(s):"
};

// Fills the document tables for the purchase order; documentDate is the
// date the document carries. The number of item lines (-1 when the order
// is not found).
int FillPurchaseOrderPrint(double prefnum, const PurchaseOrderPrintOptions& options, runtime::Date documentDate);

// Where a document goes: layout, mode (1 preview, 2 print, 3 PDF), the
// heading values and the PDF file; true when it went out.
using PurchaseOrderSend =
    std::function<bool(const std::string& layout, int mode, const runtime::Array& heads, const std::string& pdf)>;
PurchaseOrderSend DefaultPurchaseOrderSend();

struct PurchaseOrderPrintResult {
  bool printed = false;  // the document went out (the send said so)
  std::string layout, pdf, email;
  bool duplicate = false;
};

// The whole run for a mode (1 preview, 2 print, 3 PDF for e-mail), in the
// report folder's turn of the document tables: while another workstation
// keeps it, nothing is filled or sent (told) and nothing printed.
PurchaseOrderPrintResult PrintPurchaseOrder(double prefnum, int mode, const PurchaseOrderPrintOptions& options,
                                            const PurchaseOrderSend& send = DefaultPurchaseOrderSend());

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

// The label rows of purchase-order items: `perItem` rows for each item at
// those records, in that order, into the label work table (emptied first):
// supplier, stock, size, quantity, received date, purchase order. The rows
// written.
int FillPurchaseOrderLabels(const std::vector<uint32_t>& itemRecs, int perItem, const std::string& supplierName);
// The rows written, then "reppolab" through the printing path (1 preview,
// 2 print), in the label table's turn: 0, nothing written or printed, while
// another workstation keeps it (told).
int PrintPurchaseOrderLabels(const std::vector<uint32_t>& itemRecs, int perItem, const std::string& supplierName,
                             int mode);

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

// The header sheet of a purchase order: one header row per container of
// the order and, after it, one line per item packed in it; the rows
// written (containers and items). Shown through "reppoh" as a preview.
int FillPurchaseOrderHeaderSheet(double prefnum);
// The print takes the document tables' turn: 0, nothing filled, while
// another workstation keeps it (told).
int PrintPurchaseOrderHeaderSheet(double prefnum, int mode = 1, const std::string& pdf = {});

}  // namespace didodevo::purchasing
