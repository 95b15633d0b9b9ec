/*
 * Turns one stored quote into rows of the document tables and passes them to a layout through a
 * send callback. PrintQuote takes the turn of the tables, then FillQuotePrint reads the quote
 * again under its lock and FillHeld writes header, lines, services and notes, and only then is the
 * layout rendered. The turn lasts until PrintQuote returns, so the rows stay this quote's while
 * they are printed. The client server is never positioned here: the caller must have it on the
 * quote's client.
 */
#include "didodevo/clients/windows/quote_print.h"

#include <map>
#include <vector>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/documents/document_turn.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "didodevo/data/documents/oenotes.h"
#include "didodevo/data/documents/oeserv.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/document_store.h"
#include "peldll/app/report_print.h"
#include "platform/richtext/plain_text.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

using runtime::Value;

bool Logic(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isLogic() && v.logic();
}
std::string Trimmed(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return runtime::AllTrim(v.isText() ? v.text() : std::string());
}

// A value cut to its column, as the document tables store it.
void Put(xbase::DataServer& t, const char* column, const Value& v) {
  // A column the table lacks and a nil value are both skipped, leaving the field as the append
  // made it.
  const int pos = t.fieldPos(column);
  if (pos == 0 || v.isNil()) return;
  const xbase::FieldSpec& f = t.field(pos);
  // Only character columns are cut to length; text for other column types goes in whole, just
  // trimmed.
  if (v.isText()) {
    const std::string text = runtime::Trim(v.text());
    (void)t.fieldPut(pos, Value(f.type == 'C' ? runtime::Left(text, f.length) : text));
  } else {
    (void)t.fieldPut(pos, v);
  }
}

void FillHeader(didodevo::OECUT& cut, didodevo::QINVOICE& quote, didodevo::CLIENTLOOKUP& client) {
  (void)cut.table().append();
  Put(cut, "CLIENT", client.fieldGet("SEARCHNAME"));
  Put(cut, "TELEPHONE", client.fieldGet("TELEPHONE1"));
  Put(cut, "SCPHONE", client.fieldGet("TELEX"));
  for (const char* c : {"COUNTRY", "CUSTORDNO", "POSTCODE", "STREET1", "STREET2", "SUBURB", "TOBEDEL", "USERID",
                        "PRITEM", "COST", "STAX"})
    Put(cut, c, quote.fieldGet(c));
  Put(cut, "INVDATE", quote.fieldGet("QDATE"));
  Put(cut, "PRINTEDI", quote.fieldGet("QDATE"));
  Put(cut, "ORDER", quote.fieldGet("QORDER"));
  // The delivery charge travels in PREVBAL, so a layout has to read it from there.
  Put(cut, "PREVBAL", quote.fieldGet("DELIVCHG"));
  // The quote's invoice-to lines, else the client's postal address.
  std::vector<std::string> to;
  // INVTO1 alone decides: when it is blank, the other three invoice-to lines are not used even if
  // filled. Either branch must give exactly four lines, as the loop below reads four.
  if (!Trimmed(quote, "INVTO1").empty()) {
    to = {Trimmed(quote, "INVTO1"), Trimmed(quote, "INVTO2"), Trimmed(quote, "INVTO3"), Trimmed(quote, "INVTO4")};
  } else {
    // The last line joins country and post code with four spaces: "Australia" and 2000 give
    // "Australia    2000".
    to = {Trimmed(client, "STREET1"), Trimmed(client, "STREET2"), Trimmed(client, "SUBURB"),
          Trimmed(client, "COUNTRY") + "    " + runtime::NTrim(Num(client, "POSTCODE"))};
  }
  const char* cols[] = {"INVTO1", "INVTO2", "INVTO3", "INVTO4"};
  for (int i = 0; i < 4; ++i) Put(cut, cols[i], Value(to[static_cast<size_t>(i)]));
  const auto [bsb, account] = didodevo::BANKDETAILS(static_cast<int>(Num(client, "ACCREF")));
  Put(cut, "BSB", Value(bsb));
  Put(cut, "ACCNUMBER", Value(account));
  (void)cut.table().commit();
}

using Row = std::map<std::string, Value>;

}  // namespace

QuoteSend DefaultQuoteSend() {
  return [](const QuoteLayout& l, const runtime::Array& heads, const std::string& pdf, bool filePdf) {
    return peldll::AEmailgoprint({Value(std::string(l.title))}, 1, l.layout, l.mode, heads, pdf, 1, filePdf);
  };
}

namespace {

// Declared ahead because FillQuotePrint, which takes the lock around it, comes before its body.
int FillHeld(didodevo::QINVOICE& quote, didodevo::CLIENTLOOKUP& client, xbase::DataServer& items);

}  // namespace

int FillQuotePrint(didodevo::QINVOICE& quote, didodevo::CLIENTLOOKUP& client, xbase::DataServer& items, double* gross) {
  if (quote.eof()) return -1;
  // The quote as stored, its header and lines read together under its lock:
  // a line saved elsewhere re-totals the header in the same change, so the
  // totals printed are those of the lines printed.
  didodevo::QINVOICE stored;
  // The seek runs on a table object of its own, so the caller's quote keeps its position.
  if (!stored.setOrder("QIQORDER") || !stored.seek(Value(Num(quote, "QORDER"))) || stored.eof()) {
    pel2dll::WarningMessage("Quote " + runtime::NTrim(Num(quote, "QORDER")) + " Not Found - Not Printed");
    return -1;
  }
  pel2dll::RecordEdit held(stored, pel2dll::EditMode::kLock);
  if (!held) return -1;  // told
  const int lines = FillHeld(stored, client, items);
  // Read before the lock is let go, so the total belongs to the lines just copied.
  if (gross != nullptr) *gross = stored.DEBITGROSS();
  // The quote was only read, so the edit ends with nothing to save.
  held.abandon();
  return lines;
}

namespace {

// Rows are gathered in memory first, because the totals of a consolidating line are known only
// once the lines after it have been read. Expects the caller to hold the quote's lock.
int FillHeld(didodevo::QINVOICE& quote, didodevo::CLIENTLOOKUP& client, xbase::DataServer& items) {
  didodevo::OECUT cut;
  didodevo::OEITEM lines;
  didodevo::OESERV serviceRows;
  didodevo::OENOTES notes;
  didodevo::DELSERVQUOTE services;
  didodevo::STOCKLOOKUP stock;
  (void)services.setOrder("DELSERV");
  FillHeader(cut, quote, client);
  const bool withServices = Logic(quote, "PRSERVITEM");

  std::vector<Row> rows;
  int group = -1;  // the open consolidation line
  bool header = false;
  double sumDebit = 0, sumNett = 0, sumCost = 0;
  // Writes the sums so far into the open group's row and does nothing when no group is open. It
  // may run many times for one group, each call overwriting the last; it does not clear the sums,
  // so whoever starts or ends a group must.
  const auto writeGroup = [&] {
    if (group < 0) return;
    rows[static_cast<size_t>(group)]["DEBIT"] = Value(runtime::Round(sumDebit, 2));
    rows[static_cast<size_t>(group)]["NETT"] = Value(runtime::Round(sumNett, 2));
    rows[static_cast<size_t>(group)]["COST"] = Value(runtime::Round(sumCost, 2));
  };
  // The list's place is remembered and put back after the loop, since items is the caller's
  // server.
  const uint32_t at = items.recNo();
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
    const double product = Num(items, "PRODUCTREF");
    const bool found = product != 0 && stock.seek(Value(product)) && !stock.eof();
    rows.emplace_back();
    const int current = static_cast<int>(rows.size()) - 1;
    Row& row = rows.back();
    row["STOCK"] = Value(found ? runtime::AllTrim(stock.STOCKDISPLAY(false, Num(items, "TOUGHSTAT") != 0)) : "");
    const bool cut_ = Logic(items, "CUTFLAG"), component = Logic(items, "ITEMFLAG");
    // Price of one unit after discount: COST 80 with DISCOUNT 25 gives 80 * 75 / 100 = 60.00.
    const double unit = runtime::Round(Num(items, "COST") * (100 - Num(items, "DISCOUNT")) / 100, 2);
    if (!(cut_ && component)) row["PIECES"] = items.fieldGet("PIECES");
    // A cut line that is not a component ends the open group and prints its own amounts; a cut
    // component leaves the group open. With uncut lines of DEBIT 100 (consolidating), 50 and 25
    // followed by a made-up item, the first prints 175, the next two print no DEBIT and the
    // made-up item prints its own.
    if (cut_) {
      if (!component && group >= 0) {
        writeGroup();
        sumDebit = sumNett = sumCost = 0;
        group = -1;
        header = false;
      }
    } else {
      // The old group's totals must be stored before a new consolidating line clears the sums.
      if (group >= 0) writeGroup();
      header = found && Logic(stock, "CONSOLCOST");
      if (header) {
        group = current;
        sumDebit = sumNett = sumCost = 0;
      }
    }
    if (group < 0 && !header) {
      row["DEBIT"] = items.fieldGet("DEBIT");
      row["NETT"] = withServices ? items.fieldGet("DEBIT") : items.fieldGet("NETT");
      row["COST"] = Value(unit);
    } else if (group >= 0 && !cut_) {
      sumDebit += Num(items, "DEBIT");
      sumNett += Num(items, "NETT");
      sumCost += unit;
    }
    for (const char* c : {"LENGTH", "WIDTH", "METRES", "DELREF"}) row[c] = items.fieldGet(c);
    row["ORDER"] = items.fieldGet("QORDER");
    const double delref = Num(items, "DELREF");
    const Value stored = items.fieldGet("NOTES");
    // Emptiness is judged on the plain text, so a note holding nothing but formatting gets no row.
    // The note itself is stored with its formatting, past Put and its trimming.
    if (stored.isText() && !runtime::AllTrim(richtext::PlainText(stored.text())).empty()) {
      (void)notes.table().append();
      Put(notes, "DELREF", Value(delref));
      (void)notes.fieldPut("NOTES", stored);
    }
    // The key is the number padded to eight characters, 1234 becoming "    1234". DELREF is
    // compared on each row, so the loop stops at the first service of another line.
    for (bool s = services.seek(Value(runtime::Str(delref, 8)), true);
         s && !services.eof() && Num(services, "DELREF") == delref; s = services.skip(1)) {
      (void)serviceRows.table().append();
      for (const char* c : {"DELREF", "COMMENTS", "COMMENT2"}) Put(serviceRows, c, services.fieldGet(c));
      // Units are held per piece: 2 units on a line of 5 pieces print as 10.
      Put(serviceRows, "UNITS", Value(Num(services, "UNITS") * Num(items, "PIECES")));
      const double cost = Num(services, "COST");
      if (header) {
        // The line's DEBIT carries its services already; its nett does not.
        sumNett += cost;
      }
      // The consolidating line's own services print without costs; with no group open, group is -1
      // and the costs are written.
      if (current != group) {
        Put(serviceRows, "COST", Value(cost));
        Put(serviceRows, "SERVCOST", services.fieldGet("SERVCOST"));
      }
    }
  }
  // A group still open at the end of the list has no later line to store its totals.
  writeGroup();
  (void)items.goTo(at);
  for (const Row& r : rows) {
    (void)lines.table().append();
    for (const auto& [column, value] : r) Put(lines, column.c_str(), value);
  }
  (void)lines.table().commit();
  (void)serviceRows.table().commit();
  (void)notes.table().commit();
  return static_cast<int>(rows.size());
}

}  // namespace

QuotePrinted PrintQuote(didodevo::QINVOICE& quote, didodevo::CLIENTLOOKUP& client, xbase::DataServer& items,
                        const QuoteLayout& layout, const QuoteSend& send, runtime::Date today) {
  if (today.isBlank()) today = runtime::Date::Today();
  const std::string number = runtime::NTrim(Num(quote, "QORDER"));
  const std::string folder = didodevo::DOCSTOREON()
                                 ? peldll::ClientDocumentDatePathGet(Trimmed(client, "SEARCHNAME"),
                                                                     static_cast<long>(Num(client, "CLIENTREF")), today)
                                 : pel3dll::SetTempPath();
  const std::string pdf = folder + "Quote" + number + ".pdf";
  // The document tables are the folder's: filled and printed in its turn.
  const documents::DocumentTurn turn(documents::TurnWait::kOneDocument);
  if (!turn.held()) return {};
  double gross = 0;
  // Only a negative count stops the print; a quote without lines returns 0 and still goes out.
  if (FillQuotePrint(quote, client, items, &gross) < 0) return {};
  runtime::Array heads = didodevo::GETEMAILHEADER("");
  if (heads.size() >= 7) heads[6] = Value(std::string());
  // With no send callback set, the render counts as failed.
  const auto render = [&](const std::string& out) { return send && send(layout, heads, out, didodevo::DOCSTOREQUO()); };
  // A PDF-only render is judged by the file, and it replaces an earlier
  // try's (made before a price change, say) only once made: a failed one
  // leaves the copy stored before as it was.
  const bool pdfOnly = (layout.mode >= 3 && layout.mode <= 5) || layout.mode == 9;
  return {pdf, pdfOnly ? peldll::RenderInPlace(pdf, render) : render(pdf), gross};
}

}  // namespace didodevo::clients
