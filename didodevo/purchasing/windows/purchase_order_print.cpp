#include "didodevo/purchasing/windows/purchase_order_print.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/documents/document_turn.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "didodevo/data/documents/label.h"
#include "didodevo/data/documents/oeserv.h"
#include "didodevo/data/purchasing/container.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "didodevo/purchasing/supplier_rules.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

using runtime::Value;

std::string Trimmed(xbase::DataServer& s, const char* field) {
  const Value v = s.fieldGet(field);
  return runtime::AllTrim(v.isText() ? v.text() : std::string());
}

// A value cut to its column, as the document tables store it.
void Put(xbase::DataServer& t, const char* column, const Value& v) {
  const int pos = t.fieldPos(column);
  if (pos == 0 || v.isNil()) return;
  const xbase::FieldSpec& f = t.field(pos);
  if (v.isText() && f.type == 'C') {
    (void)t.fieldPut(pos, Value(runtime::Left(runtime::Trim(v.text()), f.length)));
  } else {
    (void)t.fieldPut(pos, v);
  }
}

bool Find(PURCHASEORDER& order, double prefnum) {
  return order.isOpen() && order.setOrder("PPREFNUM") && order.seek(Value(prefnum));
}

std::string FullName(double payNo) {
  if (payNo < 1) return {};
  USERS users;
  return users.isOpen() ? runtime::AllTrim(users.GETNAMESBYREF(payNo)) : std::string();
}

}  // namespace

int FillPurchaseOrderPrint(double prefnum, const PurchaseOrderPrintOptions& options, runtime::Date documentDate) {
  PURCHASEORDER order;
  if (!Find(order, prefnum)) return -1;
  SUPPLIERLOOKUP supplier(order.fieldGet("SREFNUM"));
  const bool hasSupplier = supplier.isOpen() && !supplier.eof() && Num(order, "SREFNUM") != 0;
  const auto sup = [&](const char* f) { return hasSupplier ? supplier.fieldGet(f) : Value(std::string()); };
  OECUT cut;
  OEITEM lines;
  OESERV serviceRows;
  (void)cut.table().append();
  Put(cut, "CLIENT", sup("SUPPNAME"));
  Put(cut, "COUNTRY", sup("COUNTRY"));
  Put(cut, "CUSTORDNO", order.fieldGet("REQUEST"));
  Put(cut, "INVTO1", sup("ADDRESS"));
  Put(cut, "INVTO2", sup("SUBURB"));
  Put(cut, "INVTO3",
      Value((hasSupplier ? Trimmed(supplier, "COUNTRY") : std::string()) + "   " +
            (hasSupplier ? runtime::NTrim(Num(supplier, "POST")) : std::string())));
  Put(cut, "ORDER", Value(prefnum));
  Put(cut, "STREET1", order.fieldGet("DELIVER1"));
  Put(cut, "STREET2", order.fieldGet("DELIVER2"));
  Put(cut, "SUBURB", order.fieldGet("DELIVER3"));
  Put(cut, "TOBEDEL", order.fieldGet("ETA"));
  Put(cut, "STAX", order.fieldGet("GST"));
  Put(cut, "REFER", Value(runtime::NTrim(Num(order, "QORDER")) + "/" + runtime::NTrim(prefnum)));
  Put(cut, "INSTRUCT", order.fieldGet("INSTRUC"));
  Put(cut, "USERID", Value(UserIdOf(Num(order, "PAY_NO"))));
  Put(cut, "EMPLOYEE", Value(FullName(Num(order, "PAY_NO"))));
  Put(cut, "PRINTEDC", order.fieldGet("DATEENT"));
  Put(cut, "PRINTEDI", Value(documentDate));
  (void)cut.table().commit();

  PITEMSLIST items;
  DELSERVPO services;
  (void)services.setOrder("DELSERV");
  int count = 0;
  if (items.isOpen() && items.setOrder("IPREFNUM") && items.seek(Value(prefnum))) {
    for (; !items.eof() && Num(items, "PREFNUM") == prefnum; (void)items.skip(1)) {
      ++count;
      (void)lines.table().append();
      Put(lines, "NOTES", items.fieldGet("NOTES"));
      Put(lines, "ORDER", Value(prefnum));
      Put(lines, "DELIVERED", items.fieldGet("QUANT"));
      Put(lines, "STOCK", Value(items.SHOWSTOCK()));
      if (!options.totalOnly) {
        Put(lines, "CREDIT", items.fieldGet("CREDIT"));
        Put(lines, "COST", items.fieldGet("UCOST"));
        Put(lines, "STAX", items.fieldGet("GSTCR"));
      }
      for (const char* f : {"LENGTH", "WIDTH", "METRES", "DELREF"}) Put(lines, f, items.fieldGet(f));
      Put(lines, "DESCRIPT", items.fieldGet("MARKGLASS"));
      const double delref = Num(items, "DELREF"), quant = Num(items, "QUANT");
      double sum = 0;
      if (delref != 0 && services.isOpen() && services.seek(Value(runtime::Str(delref, 8)))) {
        for (; !services.eof() && Num(services, "DELREF") == delref; (void)services.skip(1)) {
          (void)serviceRows.table().append();
          Put(serviceRows, "DELREF", Value(delref));
          Put(serviceRows, "COMMENTS", services.fieldGet("COMMENTS"));
          Put(serviceRows, "COMMENT2", services.fieldGet("COMMENT2"));
          Put(serviceRows, "UNITS", Value(Num(services, "UNITS") * quant));
          if (!options.totalOnly) {
            Put(serviceRows, "COST", services.fieldGet("COST"));
            Put(serviceRows, "SERVCOST", services.fieldGet("SERVCOST"));
            sum += Num(services, "COST");
          }
          (void)serviceRows.table().commit();
        }
      }
      Put(lines, "SERVICES", Value(options.totalOnly ? 0.0 : runtime::Round(sum, 2)));
      (void)lines.table().commit();
    }
  }
  return count;
}

PurchaseOrderSend DefaultPurchaseOrderSend() {
  return [](const std::string& layout, int mode, const runtime::Array& heads, const std::string& pdf) {
    return peldll::AEmailgoprint({Value(std::string("Purchase Order"))}, 1, layout, mode, heads, pdf, 1, false);
  };
}

PurchaseOrderPrintResult PrintPurchaseOrder(double prefnum, int mode, const PurchaseOrderPrintOptions& options,
                                            const PurchaseOrderSend& send) {
  PurchaseOrderPrintResult result;
  PURCHASEORDER order;
  if (!Find(order, prefnum)) return result;
  SUPPLIERLOOKUP supplier(order.fieldGet("SREFNUM"));
  const bool hasSupplier = supplier.isOpen() && !supplier.eof() && Num(order, "SREFNUM") != 0;
  const Value alternate = hasSupplier ? supplier.fieldGet("POFLAG") : Value(false);
  result.layout = alternate.isLogic() && alternate.logic() ? "reppoo" : "reppol";
  result.email = hasSupplier ? Trimmed(supplier, "EMAIL") : std::string();
  result.duplicate = !DateOf(order, "PRINTED").isBlank() && !options.suppressDuplicate;
  const runtime::Date today = runtime::Date::Today();
  const runtime::Date documentDate = options.todaysDate ? today : DateOf(order, "DATEENT");
  // The document tables are the report folder's: filled and sent in its turn.
  const documents::DocumentTurn turn(documents::TurnWait::kOneDocument);
  if (!turn.held()) return result;
  (void)FillPurchaseOrderPrint(prefnum, options, documentDate);
  runtime::Array heads = GETEMAILHEADER(result.email);
  while (heads.size() < 10) heads.emplace_back(std::string());
  heads[6] = Value(std::string(result.duplicate ? "1" : "0"));
  heads[9] = Value(result.email);
  result.pdf = mode == 3 ? pel3dll::SetTempPath() + "PO" + runtime::NTrim(prefnum) + ".pdf" : std::string();
  result.printed = send(result.layout, mode, heads, result.pdf);
  // A preview is no print: only a print or the PDF that went out stamps
  // the order.
  if (result.printed && mode != 1) {
    pel2dll::ScopedChange change;
    const uint32_t rec = change.lock(order, pel3dll::Rank::kHeader);
    if (rec != 0) (void)change.put(order, rec, "PRINTED", Value(today));
    (void)change.commit();
  }
  return result;
}

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

int FillPurchaseOrderLabels(const std::vector<uint32_t>& itemRecs, int perItem, const std::string& supplierName) {
  LABEL labels;
  PITEMSLIST items;
  int rows = 0;
  for (uint32_t rec : itemRecs) {
    if (!items.isOpen() || !items.goTo(rec) || items.eof()) continue;
    const runtime::Date received = DateOf(items, "RECDATE");
    const std::string lines[] = {runtime::Trim(supplierName), items.SHOWSTOCK(),
                                 items.SIZESTRING(),          runtime::NTrim(Num(items, "QUANT")),
                                 runtime::DTOC(received),     runtime::Str(Num(items, "PREFNUM"), 6)};
    for (int n = 0; n < perItem; ++n) {
      if (!labels.table().append()) break;
      for (int i = 0; i < 6; ++i) Put(labels, ("LINE" + std::to_string(i + 1)).c_str(), Value(lines[i]));
      (void)labels.table().commit();
      ++rows;
    }
  }
  return rows;
}

int PrintPurchaseOrderLabels(const std::vector<uint32_t>& itemRecs, int perItem, const std::string& supplierName,
                             int mode) {
  // The label table is the report folder's: filled and printed in its turn.
  const documents::LabelTurn turn;
  if (!turn.held()) return 0;
  const int rows = FillPurchaseOrderLabels(itemRecs, perItem, supplierName);
  peldll::AEmailgoprint({Value(std::string("Labels"))}, 1, "reppolab.rpt", mode, {}, std::string(), 1, false);
  return rows;
}

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

int FillPurchaseOrderHeaderSheet(double prefnum) {
  PURCHASEORDER order;
  if (!Find(order, prefnum)) return -1;
  SUPPLIERLOOKUP supplier(order.fieldGet("SREFNUM"));
  const bool hasSupplier = supplier.isOpen() && !supplier.eof() && Num(order, "SREFNUM") != 0;
  static const runtime::Array units = pel3dll::TableExpand("P/O UNITS", 2);
  OECUT cut;
  OEITEM lines;
  OESERV services;  // emptied: the sheet has no services
  CONTAINER containers;
  PITEMSLIST items;
  int rows = 0;
  if (!containers.isOpen() || !containers.setOrder("CTNPREF") || !containers.seek(Value(prefnum))) return 0;
  (void)items.setOrder("ITCONT");
  for (; !containers.eof() && Num(containers, "PREFNUM") == prefnum; (void)containers.skip(1)) {
    ++rows;
    (void)cut.table().append();
    if (hasSupplier) {
      Put(cut, "CLIENT", supplier.fieldGet("SUPPNAME"));
      Put(cut, "COUNTRY", supplier.fieldGet("COUNTRY"));
    }
    Put(cut, "CUSTORDNO", order.fieldGet("REQUEST"));
    Put(cut, "TELEPHONE", containers.fieldGet("NUMBER"));
    Put(cut, "PRINTEDC", containers.fieldGet("ETA"));
    Put(cut, "DELDATE", containers.fieldGet("ETD"));
    Put(cut, "CUTDATE", containers.fieldGet("CLEARED"));
    Put(cut, "INVTO1", Value(pel3dll::TableGet(ACONTAINERTYPE(), Num(containers, "CONTTYPE"))));
    Put(cut, "INVTO2", Value(pel3dll::TableGet(APACKING(), Num(containers, "PACKTYPE"))));
    Put(cut, "INVTO3", Value(pel3dll::TableGet(AINTERLEAVE(), Num(containers, "INTERLEAVE"))));
    Put(cut, "PACKREF", Value(prefnum));
    Put(cut, "ORDER", containers.fieldGet("CONTAINREF"));
    Put(cut, "STREET1", order.fieldGet("DELIVER1"));
    Put(cut, "STREET2", order.fieldGet("DELIVER2"));
    Put(cut, "SUBURB", order.fieldGet("DELIVER3"));
    Put(cut, "TOBEDEL", order.fieldGet("ETA"));
    Put(cut, "INSTRUCT", order.fieldGet("INSTRUC"));
    Put(cut, "USERID", Value(UserIdOf(Num(order, "PAY_NO"))));
    Put(cut, "EMPLOYEE", Value(FullName(Num(order, "PAY_NO"))));
    Put(cut, "PRINTEDI", order.fieldGet("PRINTED"));
    (void)cut.table().commit();
    const double ref = Num(containers, "CONTAINREF");
    if (ref == 0 || !items.isOpen() || !items.seek(Value(ref))) continue;
    for (; !items.eof() && Num(items, "CONTAINREF") == ref; (void)items.skip(1)) {
      ++rows;
      (void)lines.table().append();
      Put(lines, "NOTES", items.fieldGet("NOTES"));
      Put(lines, "PACKREF", items.fieldGet("PREFNUM"));
      Put(lines, "ORDER", Value(ref));
      Put(lines, "DELIVERED", items.fieldGet("QUANT"));
      Put(lines, "STOCK", Value(items.SHOWSTOCK()));
      Put(lines, "DESCRIPT", Value(pel3dll::TableGet(units, Num(items, "UNIT"))));
      for (const char* f : {"LENGTH", "METRES", "WIDTH", "DELREF"}) Put(lines, f, items.fieldGet(f));
      (void)lines.table().commit();
    }
  }
  return rows;
}

int PrintPurchaseOrderHeaderSheet(double prefnum, int mode, const std::string& pdf) {
  const documents::DocumentTurn turn(documents::TurnWait::kOneDocument);
  if (!turn.held()) return 0;
  const int rows = FillPurchaseOrderHeaderSheet(prefnum);
  peldll::AEmailgoprint({Value(std::string("Purchase Order Header"))}, 1, "reppoh.rpt", mode, GETEMAILHEADER(""), pdf,
                        1, false);
  return rows;
}

}  // namespace didodevo::purchasing
