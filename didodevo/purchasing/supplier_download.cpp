/*
 * Takes a supplier's web reply of products or services into our own tables in two steps. Staging
 * parses and checks the whole reply, compares it with what we hold and counts what would change,
 * without writing. Merging then takes the staged result and writes each product or service in a
 * change of its own, so one that fails is listed as refused while the others stand. Records are
 * matched on CORVANREF, which holds the supplier's number, while sizes and components hang on our
 * own PRODUCTREF. Merging looks each record up again, because the tables may have changed since
 * staging.
 */
#include "didodevo/purchasing/supplier_download.h"

#include <cctype>
#include <map>
#include <set>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/purchasing/supplier_stock.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

using runtime::Value;

// Cuts a text into key and value pairs. Only the first equals sign of a part divides it, so a
// value may contain more of them: "A=1=2" gives key A and value "1=2". Blank parts are dropped,
// and a part without an equals sign becomes a key with an empty value.
WebPairs Split(const std::string& text, char separator) {
  WebPairs out;
  size_t from = 0;
  // The bound includes the text's length so that the last part is taken; from then becomes size +
  // 1 and ends the loop, also for an empty text.
  while (from <= text.size()) {
    size_t to = text.find(separator, from);
    if (to == std::string::npos) to = text.size();
    const std::string part = text.substr(from, to - from);
    if (!runtime::AllTrim(part).empty()) {
      const size_t eq = part.find('=');
      if (eq == std::string::npos)
        out.emplace_back(part, std::string());
      else
        out.emplace_back(part.substr(0, eq), part.substr(eq + 1));
    }
    from = to + 1;
  }
  return out;
}
// Cuts a list into its entries. The separators nest: a tilde parts a product's pairs, a backquote
// the entries of one of its lists, and a caret the pairs inside an entry.
std::vector<std::string> Entries(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= text.size()) {
    size_t to = text.find('`', from);
    if (to == std::string::npos) to = text.size();
    const std::string part = text.substr(from, to - from);
    if (!runtime::AllTrim(part).empty()) out.push_back(part);
    from = to + 1;
  }
  return out;
}

// What a value may be: a number of the column's width and decimals from
// min, a text of at most width characters, or a flag.
struct Rule {
  const char* key;
  char kind;  // 'N', 'C', 'L'
  int width;
  int decimals;
  double min;
};

bool NumberFits(const std::string& raw, const Rule& r) {
  const std::string t = runtime::AllTrim(raw);
  // Blank counts as zero, so it passes where zero is allowed and fails for a size's height, whose
  // minimum is 1.
  if (t.empty()) return r.min <= 0;
  size_t i = t[0] == '-' ? 1 : 0;
  int whole = 0, fraction = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] == '.' && !point) {
      point = true;
    } else if (std::isdigit(static_cast<unsigned char>(t[i]))) {
      (point ? fraction : whole)++;
    } else {
      return false;
    }
  }
  // Refuses a lone point or minus sign, which has no digit, and more decimals than the column
  // keeps.
  if (whole + fraction == 0 || fraction > r.decimals) return false;
  const double v = runtime::Val(t);
  if (v < r.min) return false;
  // The width covers the point, the decimals and a minus sign as well. Width 5 with 2 decimals
  // leaves 5 - 3 = 2 whole digits, so 99.99 fits and 100 does not. Leading zeros count as digits
  // too.
  const int room = r.width - (r.decimals > 0 ? r.decimals + 1 : 0) - (v < 0 ? 1 : 0);
  return whole <= room;
}

// The first value of pairs that breaks its rule, as the message to show.
std::string Check(const WebPairs& pairs, const std::vector<Rule>& rules, const std::string& what) {
  // Walks the rules first and the pairs second, so with several bad values the one told follows
  // the order of the rules. A key that is not in the pairs passes; callers that need one test for
  // it themselves.
  for (const Rule& r : rules) {
    for (const auto& [key, value] : pairs) {
      if (key != r.key) continue;
      bool fits = true;
      if (r.kind == 'N') fits = NumberFits(value, r);
      if (r.kind == 'C') fits = runtime::AllTrim(value).size() <= static_cast<size_t>(r.width);
      if (r.kind == 'L') {
        const std::string t = runtime::AllTrim(value);
        fits = t.empty() || t == "Y" || t == "N";
      }
      if (!fits) return "Download Refused - " + what + ": " + key + " \"" + value + "\" Is Not A Valid Value";
    }
  }
  return {};
}

const std::vector<Rule>& ProductRules() {
  static const std::vector<Rule> rules = {
      {"G007", 'N', 4, 0, 0},  {"G015", 'C', 50, 0, 0}, {"G020", 'N', 2, 0, 0},  {"G010", 'N', 2, 0, 0},
      {"G016", 'N', 5, 2, 0},  {"G017", 'C', 40, 0, 0}, {"G064", 'L', 1, 0, 0},  {"G065", 'L', 1, 0, 0},
      {"G066", 'L', 1, 0, 0},  {"G067", 'L', 1, 0, 0},  {"G068", 'L', 1, 0, 0},  {"G069", 'L', 1, 0, 0},
      {"G070", 'L', 1, 0, 0},  {"G071", 'L', 1, 0, 0},  {"G008", 'N', 10, 2, 0}, {"G021", 'N', 10, 2, 0},
      {"G009", 'N', 10, 2, 0}, {"G023", 'N', 10, 2, 0}, {"G022", 'N', 10, 2, 0}};
  return rules;
}
const std::vector<Rule>& SizeRules() {
  static const std::vector<Rule> rules = {
      {"G011", 'N', 4, 0, 1}, {"G012", 'N', 4, 0, 1}, {"G013", 'N', 8, 0, 0}, {"G014", 'N', 8, 0, 0}};
  return rules;
}
// Several keys mean something else here than in a product: G067 to G071 are flags there and
// numbers here, and G013 is narrower than in a size. The two rule lists cannot be shared.
const std::vector<Rule>& ComponentRules() {
  static const std::vector<Rule> rules = {{"G007", 'N', 4, 0, 1}, {"G020", 'N', 2, 0, 0}, {"G011", 'N', 4, 0, 0},
                                          {"G012", 'N', 4, 0, 0}, {"G013", 'N', 3, 0, 0}, {"G065", 'L', 1, 0, 0},
                                          {"G067", 'N', 4, 0, 0}, {"G068", 'N', 4, 0, 0}, {"G069", 'N', 4, 0, 0},
                                          {"G070", 'N', 4, 0, 0}, {"G071", 'N', 4, 0, 0}};
  return rules;
}

// Gives 0 for a blank value, which callers use as the sign that a record has no number.
double N(const WebPairs& pairs, const char* key) { return runtime::Val(runtime::AllTrim(WebValue(pairs, key))); }
bool Yes(const WebPairs& pairs, const char* key) { return runtime::AllTrim(WebValue(pairs, key)) == "Y"; }
// Builds the key for the P2REF order of the sizes, four places each: product 1234, height 2440 and
// width 1220 give "123424401220". The product is our own PRODUCTREF, not the supplier's number.
std::string SizeKey(double product, double height, double width) {
  return runtime::Str(product, 4) + runtime::Str(height, 4) + runtime::Str(width, 4);
}

// The products of the reply that are to be merged.
std::set<int> Refs(const std::vector<DownloadedProduct>& products) {
  std::set<int> out;
  for (const DownloadedProduct& p : products)
    if (p.refused.empty()) out.insert(p.ref);
  return out;
}

// A branch takes its new items' numbers from its head office: one of its
// own counters would name there another item under the same number.
std::string NewAtABranch(const char* what, double ref) {
  return std::string(what) + " " + runtime::NTrim(ref) + " - New " + (what[0] == 'P' ? "Stock Items" : "Services") +
         " Are Added Through The Head Office At This Branch";
}

// Why a unit's component cannot be named here: it comes in this reply but
// was not merged, or the supplier does not publish it and we hold none.
std::string ComponentMissing(const DownloadedProduct& unit, int component, bool inReply) {
  return "Product " + std::to_string(unit.ref) + " Components - Component " + std::to_string(component) +
         (inReply ? " Was Not Merged" : " Is Not Published By The Supplier") + " - Its Components Kept";
}

// The reply's order, except that a unit comes after the products of the
// same reply it is made of: the supplier sends in its record order, so a
// unit made before the glass it was later changed to comes first.
std::vector<size_t> MergeOrder(const std::vector<DownloadedProduct>& products) {
  // Walks depth first: a product is placed once the products it names have been placed. With unit
  // 10 made of 20 and sent before it, the indexes come out as 1, 0. Products that name nothing
  // from the reply keep their order.
  std::vector<size_t> order;
  std::vector<int> state(products.size(), 0);  // 0 not seen, 1 on the way, 2 placed
  std::map<int, size_t> at;
  // emplace keeps the first place of a number that the reply holds twice.
  for (size_t i = 0; i < products.size(); ++i) at.emplace(products[i].ref, i);
  std::function<void(size_t)> place = [&](size_t i) {
    if (state[i] != 0) return;  // placed, or a ring of units: the reply's order
    state[i] = 1;
    for (const WebPairs& c : products[i].components) {
      const int ref = static_cast<int>(N(c, "G007"));
      // A unit that lists itself does not have to wait for anything.
      if (ref == products[i].ref) continue;
      if (const auto j = at.find(ref); j != at.end()) place(j->second);
    }
    state[i] = 2;
    order.push_back(i);
  };
  for (size_t i = 0; i < products.size(); ++i) place(i);
  return order;
}

}  // namespace

std::string StockDownload::Summary() const {
  std::string s = "New Products: " + std::to_string(newProducts) +
                  "\nProducts Updated: " + std::to_string(updatedProducts) +
                  "\nNew Sizes: " + std::to_string(newSizes) + "\nSizes Updated: " + std::to_string(updatedSizes);
  // The component lines appear only when something would be removed or added.
  if (componentsRemoved + componentsAdded > 0)
    s += "\nComponents Removed: " + std::to_string(componentsRemoved) +
         "\nComponents Added: " + std::to_string(componentsAdded);
  for (const DownloadedProduct& p : products) {
    // A refused product is told by its refusal alone; the reason about its components is shown for
    // a product that is otherwise merged.
    if (!p.refused.empty())
      s += "\nNot Merged: " + p.refused;
    else if (!p.componentsWhy.empty())
      s += "\nNot Merged: " + p.componentsWhy;
  }
  return s;
}

// Leaves ok false and sets error at the first bad product or size, so a faulty reply is not merged
// in part. A fault in a component list or a new product at a branch is kept on the product
// instead, and staging goes on.
StockDownload StageStockDownload(const WebPairs& reply) {
  StockDownload out;
  STOCK stock;
  STOCKSIZE sizes;
  CONSTRUC components;
  // A table held elsewhere would count every known product as new.
  if (std::string why = pel3dll::FirstNotOpenText({stock, sizes, components}); !why.empty()) {
    out.error = why;
    return out;
  }
  const bool known = stock.isOpen() && stock.setOrder("CORVANREF");
  (void)sizes.setOrder("P2REF");
  (void)components.setOrder("CONSTRUC");
  for (const auto& [key, value] : reply) {
    DownloadedProduct p;
    p.pairs = Split(value, '~');
    if (N(p.pairs, "G007") == 0) continue;  // the account pairs and the like
    std::string bad = Check(p.pairs, ProductRules(), "Product");
    if (!bad.empty()) {
      out.error = bad;
      return out;
    }
    p.ref = static_cast<int>(N(p.pairs, "G007"));
    for (const std::string& e : Entries(WebValue(p.pairs, "G019"))) {
      WebPairs size = Split(e, '^');
      // Check passes over a key that is absent, so a size sent without its height or width needs
      // the second test. Both are parts of the key by which the size is found.
      if (!(bad = Check(size, SizeRules(), "Product " + std::to_string(p.ref) + " Size")).empty() ||
          (WebValue(size, "G011").empty() || WebValue(size, "G012").empty())) {
        out.error = bad.empty()
                        ? "Download Refused - Product " + std::to_string(p.ref) + " Size Without Its Height Or Width"
                        : bad;
        return out;
      }
      p.sizes.push_back(std::move(size));
    }
    // Tells a product sent with a component list from one sent without. Without a list the
    // components we hold are left alone, rather than replaced by nothing.
    p.listsComponents = !runtime::AllTrim(WebValue(p.pairs, "G063")).empty();
    for (const std::string& e : Entries(WebValue(p.pairs, "G063"))) {
      WebPairs c = Split(e, '^');
      // A bad component keeps the unit's list, not the whole download.
      if (p.componentsWhy.empty()) {
        // Only the first fault of a list is kept. Later entries are still split and added, but no
        // longer checked.
        bad = Check(c, ComponentRules(), "Component");
        // Catches an entry with no G007 at all, which Check lets pass; its number reads as 0.
        if (bad.empty() && N(c, "G007") < 1) bad = "Download Refused - A Component Without Its Number";
        // The prefix is cut off because the download goes on; "Download Refused - Component: ..."
        // is told as the part after the dash.
        if (!bad.empty())
          p.componentsWhy = "Product " + std::to_string(p.ref) + " Components - " +
                            bad.substr(std::string("Download Refused - ").size()) + " - Its Components Kept";
      }
      p.components.push_back(std::move(c));
    }
    // Against what we hold.
    const bool present = known && stock.seek(Value(static_cast<double>(p.ref)));
    // The refused product stays in the list so that it can be told, but it is passed over before
    // the counts, and Refs leaves it out of the products a unit may rely on.
    if (!present && GETHEADOFFICE()) {
      p.refused = NewAtABranch("Product", p.ref);
      out.products.push_back(std::move(p));
      continue;
    }
    ++(present ? out.updatedProducts : out.newProducts);
    // Sizes are sought under our own number, which a new product does not have yet, so its sizes
    // all count as new.
    const double local = present ? Num(stock, "PRODUCTREF") : 0;
    for (const WebPairs& size : p.sizes) {
      const bool there =
          present && sizes.isOpen() && sizes.seek(Value(SizeKey(local, N(size, "G011"), N(size, "G012"))));
      ++(there ? out.updatedSizes : out.newSizes);
    }
    out.products.push_back(std::move(p));
  }
  // Components last: one may name a product that comes later in the reply.
  const std::set<int> inReply = Refs(out.products);
  STOCK lookup;
  const bool looks = lookup.isOpen() && lookup.setOrder("CORVANREF");
  for (DownloadedProduct& p : out.products) {
    if (!p.listsComponents || !p.refused.empty()) continue;
    for (const WebPairs& c : p.components) {
      if (!p.componentsWhy.empty()) break;
      const int ref = static_cast<int>(N(c, "G007"));
      // A component may be new in this reply or already held by us. It is missing only when
      // neither is so, and the first missing one settles the reason for the whole unit.
      if (inReply.count(ref) == 0 && !(looks && lookup.seek(Value(static_cast<double>(ref)))))
        p.componentsWhy = ComponentMissing(p, ref, false);
    }
    if (!p.componentsWhy.empty()) continue;
    // Counts a full replacement, not a difference: a unit that holds 3 components and is sent 4
    // shows 3 removed and 4 added, even when some are the same.
    out.componentsAdded += static_cast<int>(p.components.size());
    if (known && stock.seek(Value(static_cast<double>(p.ref)))) {
      const double local = Num(stock, "PRODUCTREF");
      if (components.seek(Value(local))) {
        // Rows of one unit stand together in this order, so the walk ends at the first row of
        // another product.
        for (; !components.eof() && Num(components, "PRODUCTREF") == local; (void)components.skip(1))
          ++out.componentsRemoved;
      }
    }
  }
  out.ok = true;
  return out;
}

// Merges what was staged for supplier srefnum. Nothing is done when staging did not succeed. A
// false answer from step stops before the next product, and products already committed stay.
MergeResult MergeStockDownload(const StockDownload& staged, double srefnum, bool replaceComponents,
                               const std::function<bool()>& step) {
  MergeResult result;
  if (!staged.ok) return result;
  const std::set<int> inReply = Refs(staged.products);
  for (const size_t at : MergeOrder(staged.products)) {
    const DownloadedProduct& p = staged.products[at];
    if (step && !step()) {
      result.stopped = true;
      break;
    }
    if (!p.refused.empty()) {
      result.refused.push_back(p.refused);
      continue;
    }
    GCP gcp;
    STOCK stock;
    STOCK lookup;
    STOCKSIZE sizes;
    SUPPSTOCK theirs;
    CONSTRUC components;
    (void)stock.setOrder("CORVANREF");
    (void)lookup.setOrder("CORVANREF");
    (void)sizes.setOrder("P2REF");
    (void)components.setOrder("CONSTRUC");
    // Declared inside the loop, so each product has its own change and its own open tables, and a
    // failure does not carry over to the next product.
    pel2dll::ScopedChange change;
    std::string refusal;
    bool counters = false;
    // Hands out the next number of a GCP counter, or 0 when there is none. GCP is locked at the
    // first call, and the flag spares the later calls for the same product that step. A product
    // that needs no new number does not lock it.
    auto next = [&](const char* counter) -> double {
      if (!counters) {
        if (!gcp.isOpen() || gcp.eof()) {
          change.fail(xbase::Status::Error(std::string("Unable to Update Counter ") + counter + " - File : GCP"));
          return 0;
        }
        counters = change.lock(gcp, pel3dll::Rank::kBalance) != 0;
        if (!counters) return 0;
      }
      std::string full;
      const int64_t n = pel3dll::GetNextReference(gcp, counter, &full);
      // An unusable number fails the whole change, so that no record is committed without its
      // reference.
      if (n <= 0) {
        change.fail(xbase::Status::Error(full.empty() ? std::string("Unable to Update Counter ") + counter : full));
        return 0;
      }
      (void)change.wrote(true, gcp);
      return static_cast<double>(n);
    };
    const std::pair<const char*, const char*> prices[] = {
        {"SUPCTS", "G008"}, {"SUPTOUGH", "G021"}, {"SUPSHEETS", "G009"}, {"SUPIGUCTS", "G023"}, {"SUPIGUTGH", "G022"}};
    double local = 0;
    std::string product;
    Value thick;
    uint32_t rec = 0;
    if (stock.isOpen() && stock.seek(Value(static_cast<double>(p.ref)))) {
      // Our number, name and thickness are read after the lock is taken. For a product we already
      // hold they stay ours; the reply's name, type and flags are used only for a new one.
      rec = change.lock(stock, pel3dll::Rank::kHeader);
      local = Num(stock, "PRODUCTREF");
      const Value name = stock.fieldGet("PRODUCT");
      product = name.isText() ? name.text() : std::string();
      thick = stock.fieldGet("THICK");
    } else if (GETHEADOFFICE()) {
      // Reached when the product was there at staging but is not found now. The change is given up
      // before anything is written.
      change.abandon();
      result.refused.push_back(NewAtABranch("Product", p.ref));
      continue;
    } else {
      rec = change.append(stock, pel3dll::Rank::kHeader);
      // No number is drawn when the append failed. With rec or local at 0 the block below is
      // skipped, and the product ends up at the commit test.
      if (rec != 0) local = next("PRODUCTREF");
      if (local != 0) {
        product = runtime::AllTrim(WebValue(p.pairs, "G015"));
        thick = Value(N(p.pairs, "G016"));
        (void)change.put(stock, rec, "CORVANREF", static_cast<double>(p.ref));
        (void)change.put(stock, rec, "PRODUCTREF", local);
        (void)change.put(stock, rec, "PRODUCT", product);
        (void)change.put(stock, rec, "TYPE", N(p.pairs, "G020"));
        (void)change.put(stock, rec, "PRODTYPE", N(p.pairs, "G010"));
        (void)change.put(stock, rec, "THICK", thick);
        (void)change.put(stock, rec, "TOUGHNAME", runtime::AllTrim(WebValue(p.pairs, "G017")));
        const std::pair<const char*, const char*> flags[] = {
            {"LUSETEMP", "G064"}, {"LUSESIZE", "G065"}, {"LTCOMPNO", "G066"}, {"LTGPO", "G067"},
            {"LTRC", "G068"},     {"LTHOLE", "G069"},   {"LTCOUT", "G070"},   {"LTSCO", "G071"}};
        for (const auto& [column, key] : flags) (void)change.put(stock, rec, column, Yes(p.pairs, key));
      }
    }
    if (rec != 0 && local != 0) {
      // The supplier's prices are written to new and known products alike, as are the supplier's
      // stock figures for each size.
      for (const auto& [column, key] : prices) (void)change.put(stock, rec, column, N(p.pairs, key));
      for (const WebPairs& size : p.sizes) {
        const double height = N(size, "G011"), width = N(size, "G012");
        double itemcode = 0;
        // A size we already hold is not altered itself; its ITEMCODE is needed to find the
        // supplier's row for it.
        if (sizes.isOpen() && sizes.seek(Value(SizeKey(local, height, width)))) {
          itemcode = Num(sizes, "ITEMCODE");
        } else {
          // A new size of ours holds none yet: what we hold moves only with our ledger.
          const uint32_t s = change.append(sizes);
          if (s != 0) itemcode = next("ITEMCODE");
          // Without an item code there is nothing to tie the supplier's row to, so the remaining
          // sizes are left.
          if (itemcode == 0) break;
          (void)change.put(sizes, s, "PRODUCTREF", local);
          (void)change.put(sizes, s, "ITEMCODE", itemcode);
          (void)change.put(sizes, s, "PRODUCT", runtime::PadR(runtime::AllTrim(product), 40).substr(0, 40));
          (void)change.put(sizes, s, "THICK", thick);
          (void)change.put(sizes, s, "HEIGHT", height);
          (void)change.put(sizes, s, "WIDTH", width);
        }
        uint32_t q = 0;
        // One row per supplier and item, six places each: supplier 123456 and item 654321 give
        // "123456654321". Merging again updates that row instead of adding a second one.
        const std::string key = runtime::Str(srefnum, 6) + runtime::Str(itemcode, 6);
        if (theirs.isOpen() && theirs.setOrder("SUPPITEM") && theirs.seek(Value(key))) {
          q = change.lock(theirs);
        } else {
          q = change.append(theirs);
          (void)change.put(theirs, q, "SREFNUM", srefnum);
          (void)change.put(theirs, q, "ITEMCODE", itemcode);
        }
        (void)change.put(theirs, q, "QUANTITY", N(size, "G013"));
        (void)change.put(theirs, q, "MINQTY", N(size, "G014"));
        (void)change.put(theirs, q, "DOWNLOAD", runtime::Date::Today());
      }
      // Every listed component named before one is deleted: a list that
      // cannot be completed is kept whole.
      std::vector<double> parts;
      // Starts from the reason found at staging, so a list already known to be bad is not looked
      // up again.
      std::string missing = p.componentsWhy;
      if (p.listsComponents && replaceComponents && change && missing.empty() && change.reads(lookup)) {
        for (const WebPairs& c : p.components) {
          const int ref = static_cast<int>(N(c, "G007"));
          if (ref == p.ref) {
            // The unit's own number is at hand, even when its record was added in this same
            // change.
            parts.push_back(local);
          } else if (lookup.isOpen() && lookup.seek(Value(static_cast<double>(ref)))) {
            // Translates the supplier's number into ours. parts runs beside p.components, entry by
            // entry, and the loop that writes the rows reads both with one index.
            parts.push_back(Num(lookup, "PRODUCTREF"));
          } else {
            if (change.walked(lookup)) missing = ComponentMissing(p, ref, inReply.count(ref) != 0);
            break;
          }
        }
      }
      // A list that was left out is told here although prices and sizes may still be committed, so
      // one product can count in written and appear in refused. A fault found at staging is told
      // even when components are not being replaced.
      if (p.listsComponents && (replaceComponents || !p.componentsWhy.empty()) && !missing.empty())
        result.refused.push_back(missing);
      if (p.listsComponents && replaceComponents && change && missing.empty() && change.reads(components)) {
        // Record numbers are gathered before the first delete, so that deleting does not disturb
        // the walk through the order it runs on.
        std::vector<uint32_t> old;
        if (components.isOpen() && components.seek(Value(local))) {
          for (; !components.eof() && Num(components, "PRODUCTREF") == local; (void)components.skip(1))
            old.push_back(components.recNo());
        }
        // The old rows are deleted in the same change that appends the new ones, so the unit is
        // not committed with its old list gone and the new one absent.
        for (uint32_t r : old) {
          if (change.lock(components, r) != 0) (void)change.deleteRecord(components, r);
        }
        for (size_t i = 0; i < p.components.size(); ++i) {
          const WebPairs& c = p.components[i];
          const double part = parts[i];
          const uint32_t r = change.append(components);
          // Each component row draws a DELREF of its own; without one the remaining rows are not
          // written.
          const double delref = r != 0 ? next("DELREF") : 0;
          if (delref == 0) break;
          (void)change.put(components, r, "PRODUCTREF", local);
          (void)change.put(components, r, "DELREF", delref);
          (void)change.put(components, r, "P2REF", part);
          (void)change.put(components, r, "PRODTYPE", N(c, "G020"));
          (void)change.put(components, r, "LENGTH", N(c, "G011"));
          (void)change.put(components, r, "WIDTH", N(c, "G012"));
          (void)change.put(components, r, "PIECES", N(c, "G013"));
          (void)change.put(components, r, "NOTSQUARE", Yes(c, "G065"));
          const std::pair<const char*, const char*> services[] = {{"SERVGPO", "G067"},
                                                                  {"SERVRCS", "G068"},
                                                                  {"SERVHOLE", "G069"},
                                                                  {"SERVCOUT", "G070"},
                                                                  {"SERVSCO", "G071"}};
          for (const auto& [column, key] : services) (void)change.put(components, r, column, N(c, key));
        }
      }
    }
    // Sizes, prices and components of the product are committed together here. Otherwise the
    // product is listed by its number, and the loop goes on with the next one.
    if (change && change.commit()) {
      ++result.written;
    } else {
      result.refused.push_back("Product " + std::to_string(p.ref));
    }
  }
  return result;
}

namespace {

// Built once, on first use, because many keys share one rule. Width 7 with 2 decimals leaves four
// whole digits, so 9999.99 is the largest value that fits.
const std::vector<Rule>& ServiceRules() {
  static const std::vector<Rule> rules = [] {
    std::vector<Rule> r = {
        {"G007", 'N', 4, 0, 0}, {"G015", 'C', 25, 0, 0}, {"G010", 'N', 2, 0, 0}, {"G032", 'C', 1, 0, 0}};
    for (const char* k : {"G024", "G025", "G026", "G033", "G034", "G035", "G036", "G037", "G038", "G039", "G040",
                          "G041", "G042", "G043", "G044"})
      r.push_back({k, 'N', 7, 2, 0});
    for (const char* k : {"G027", "G028", "G029", "G030", "G031"}) r.push_back({k, 'N', 2, 0, 0});
    return r;
  }();
  return rules;
}

}  // namespace

std::string ServiceDownload::Summary() const {
  std::string s =
      "New Services: " + std::to_string(newServices) + "\nServices Updated: " + std::to_string(updatedServices);
  for (const std::string& r : refused) s += "\nNot Merged: " + r;
  return s;
}

// Like the stock staging, stops at the first value that breaks its rule and leaves ok false.
// Services have no lists inside them, so one pass is enough.
ServiceDownload StageServiceDownload(const WebPairs& reply) {
  ServiceDownload out;
  SERVICE services;
  const bool known = services.isOpen() && services.setOrder("CORVANREF");
  for (const auto& [key, value] : reply) {
    WebPairs pairs = Split(value, '~');
    // Pairs without a service number, or with 0, are not services and are passed over.
    if (N(pairs, "G007") == 0) continue;
    const std::string bad = Check(pairs, ServiceRules(), "Service");
    if (!bad.empty()) {
      out.error = bad;
      return out;
    }
    const bool present = known && services.seek(Value(N(pairs, "G007")));
    if (!present && GETHEADOFFICE()) {
      // Refused services go into their own list and not into services, so merging does not meet
      // them again.
      out.refused.push_back(NewAtABranch("Service", N(pairs, "G007")));
      continue;
    }
    ++(present ? out.updatedServices : out.newServices);
    out.services.push_back(std::move(pairs));
  }
  out.ok = true;
  return out;
}

MergeResult MergeServiceDownload(const ServiceDownload& staged, const std::function<bool()>& step) {
  MergeResult result;
  if (!staged.ok) return result;
  // Runs beside keys, index by index: SUPANN1 is filled from G024, SUPANN2 from G033 and SUPLAM1
  // from G025. The keys do not run in number order, so a change to one list needs the same change
  // at the same place in the other.
  const char* const columns[] = {"SUPANN1",   "SUPANN2",   "SUPANN3",   "SUPANN4",   "SUPANN5",
                                 "SUPLAM1",   "SUPLAM2",   "SUPLAM3",   "SUPLAM4",   "SUPLAM5",
                                 "SUPTOUGH1", "SUPTOUGH2", "SUPTOUGH3", "SUPTOUGH4", "SUPTOUGH5"};
  const char* const keys[] = {"G024", "G033", "G036", "G039", "G042", "G025", "G034", "G037",
                              "G040", "G043", "G026", "G035", "G038", "G041", "G044"};
  // Refusals from staging are carried over first, so the result names them together with those
  // found while merging, even when step stops the work early.
  result.refused = staged.refused;
  for (const WebPairs& p : staged.services) {
    if (step && !step()) {
      result.stopped = true;
      break;
    }
    GCP gcp;
    SERVICE services;
    (void)services.setOrder("CORVANREF");
    pel2dll::ScopedChange change;
    uint32_t rec = 0;
    const double ref = N(p, "G007");
    if (services.isOpen() && services.seek(Value(ref))) {
      rec = change.lock(services, pel3dll::Rank::kHeader);
    } else if (GETHEADOFFICE()) {
      // The service has gone since staging, and a branch may not add it; the change is given up
      // unwritten.
      change.abandon();
      result.refused.push_back(NewAtABranch("Service", ref));
      continue;
    } else if (!gcp.isOpen() || gcp.eof()) {
      change.fail(xbase::Status::Error("Unable to Update Counter SERVICEREF - File : GCP"));
    } else {
      (void)change.lock(gcp, pel3dll::Rank::kBalance);
      rec = change.append(services, pel3dll::Rank::kHeader);
      std::string full;
      // The counter is asked only after the append has succeeded, so a failed append does not use
      // up a number.
      const int64_t n = rec != 0 ? pel3dll::GetNextReference(gcp, "SERVICEREF", &full) : 0;
      if (rec != 0 && n <= 0) {
        change.fail(xbase::Status::Error(full.empty() ? "Unable to Update Counter SERVICEREF - File : GCP" : full));
      } else if (rec != 0) {
        (void)change.wrote(true, gcp);
        (void)change.put(services, rec, "CORVANREF", ref);
        (void)change.put(services, rec, "SERVICEREF", static_cast<double>(n));
        (void)change.put(services, rec, "TYPE", runtime::AllTrim(WebValue(p, "G015")));
        (void)change.put(services, rec, "PRICING", N(p, "G010"));
      }
    }
    // New and known services both get their prices and allowances here. Name and pricing were set
    // above for a new service alone, so a known one keeps ours.
    if (rec != 0 && change) {
      for (size_t i = 0; i < std::size(columns); ++i) (void)change.put(services, rec, columns[i], N(p, keys[i]));
      (void)change.put(services, rec, "SERVALOW", runtime::Upper(runtime::AllTrim(WebValue(p, "G032"))) == "T");
      // Fills ALLOWS1 to ALLOWS5 in order, the column name being built from the index plus one:
      // G027 goes to ALLOWS1 and G031 to ALLOWS5.
      const char* const allows[] = {"G027", "G028", "G029", "G030", "G031"};
      for (int i = 0; i < 5; ++i)
        (void)change.put(services, rec, ("ALLOWS" + std::to_string(i + 1)).c_str(), N(p, allows[i]));
    }
    // Each service is committed alone; one that fails is listed by its number and the next is
    // still tried.
    if (change && change.commit())
      ++result.written;
    else
      result.refused.push_back("Service " + runtime::NTrim(ref));
  }
  return result;
}

}  // namespace didodevo::purchasing
