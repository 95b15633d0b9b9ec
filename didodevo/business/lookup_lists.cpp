/*
 * Serves code-table lists from one store kept by title. A getter finds or makes its entry through
 * Named and fills it from TableExpand when it is empty or a reload is asked for. Most getters
 * return a reference into that store, so a later reload also changes what earlier callers see;
 * AACTS and SALESPERSONARRAY return arrays of their own.
 */
#include "didodevo/business/lookup_lists.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock_size.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

namespace {

struct Kept {
  // Only the pointer is kept, not a copy of the text, so a title must live as long as the store;
  // the callers pass string literals.
  const char* title;
  runtime::Array pairs;
  runtime::Array plain;
};

// Each entry is allocated on its own, so references handed out earlier stay good when the vector
// grows.
std::vector<std::unique_ptr<Kept>>& Lists() {
  static std::vector<std::unique_ptr<Kept>> lists;
  return lists;
}

// The kept list of that title, made empty on first use.
Kept& Named(const char* title) {
  for (auto& k : Lists()) {
    if (std::string_view(k->title) == title) return *k;
  }
  Lists().push_back(std::make_unique<Kept>(Kept{title, {}, {}}));
  return *Lists().back();
}

const runtime::Array& Pairs(const char* title, bool reload) {
  Kept& k = Named(title);
  if (k.pairs.empty() || reload) k.pairs = pel3dll::TableExpand(title, 2);
  return k.pairs;
}

const runtime::Array& TwoForms(const char* title, int form) {
  Kept& k = Named(title);
  // Each form is tested by itself, so a form that came back empty is read again without disturbing
  // the other.
  if (k.plain.empty() || form <= 0) k.plain = pel3dll::TableExpand(title, 1);
  if (k.pairs.empty() || form <= 0) k.pairs = pel3dll::TableExpand(title, 2);
  return form == 2 ? k.pairs : k.plain;
}

runtime::Value Pair(std::string text, double number) {
  return runtime::Value(runtime::Array{runtime::Value(std::move(text)), runtime::Value(number)});
}

}  // namespace

const runtime::Array& ARELATIONSHIP(int reload) { return Pairs("CONTACT POSITION", reload <= 0); }
const runtime::Array& ANCRREASON(int reload) { return Pairs("NCR REASON", reload <= 0); }
const runtime::Array& ANCRACTION(int reload) { return Pairs("NCR ACTION", reload <= 0); }
const runtime::Array& ANCRORIGIN(int reload) { return Pairs("NCR ORIGIN", reload <= 0); }
const runtime::Array& AISECTOR() { return Pairs("INDUSTRY SECTOR", false); }
const runtime::Array& ATOUGHCTS() { return Pairs("TOUGH CUT TO SIZE PRICING", false); }
const runtime::Array& ABLOCK() { return Pairs("BLOCK RATE - ORIGINALS", false); }

const runtime::Array& ACOMPANYCHECKLIST() {
  Kept& k = Named("COMPANY CHECK LIST LABEL");
  // Padding happens only when the list is read. A table of 3 entries gets {"Not Used", 4} up to
  // {"Not Used", 20}.
  if (k.pairs.empty()) {
    k.pairs = pel3dll::TableExpand(k.title, 2);
    while (k.pairs.size() < 20) k.pairs.push_back(Pair("Not Used", static_cast<double>(k.pairs.size() + 1)));
  }
  return k.pairs;
}

runtime::Array AACTS() {
  Kept& k = Named("CUT TO SIZE PRICING");
  k.pairs = pel3dll::TableExpand(k.title, 2);
  // Returned by value, because the next call replaces the kept pairs.
  return k.pairs;
}

const runtime::Array& PANNSR(int form) { return TwoForms("ANNEALED SERVICE RATES", form); }
const runtime::Array& PTOUGHSR(int form) { return TwoForms("TOUGHENED SERVICE RATES", form); }

runtime::Array SALESPERSONARRAY() {
  runtime::Array list;
  USERS users;
  if (!users.isOpen() || !users.setOrder("INSALES")) return list;
  for (bool on = users.goTop(); on && !users.eof(); on = users.skip(1)) {
    list.push_back(Pair(users.GETNAMES(), users.fieldGet("PAY_NO").number()));
  }
  return list;
}

// Passing 1 uses the kept list, so showing many contacts does not read the code table for each.
std::string DISPLAYRELATIONSHIP(double position) { return pel3dll::TableGet(ARELATIONSHIP(1), position); }

std::string CONTACTSHOWPOSITION(xbase::DataServer& contact) {
  return DISPLAYRELATIONSHIP(contact.fieldGet("POSITION").number());
}

std::string STOCKSIZETEXT(STOCKSIZE& size) {
  const double height = size.fieldGet("HEIGHT").number(), width = size.fieldGet("WIDTH").number();
  const double length = size.fieldGet("LENGTH").number();
  if (height != 0 && width != 0) return size.SIZESTRING();
  if (length == 0) return " ";
  return runtime::Transform(runtime::Value(length), "9999");
}

// Empties the entries but does not remove them, so references already handed out stay valid and
// the next getter call fills them again.
void ForgetLookupLists() {
  for (auto& k : Lists()) {
    k->pairs.clear();
    k->plain.clear();
  }
}

}  // namespace didodevo
