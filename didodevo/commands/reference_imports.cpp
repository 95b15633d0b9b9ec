/*
 * Fills CORVANREF in the stock, service or size table with the references of another catalogue's
 * tables. Stock and services are walked on this side and looked up in the source by name; sizes
 * are walked in the source and looked up here, because a size that is not found is added. Both
 * paths share one change under a file lock, so a failure gives up the whole import, while a stop
 * commits what was done until then. A counting run takes the same decisions without locks or
 * writes.
 */
#include "didodevo/commands/reference_imports.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::commands {

namespace {

// A value that is not text reads as empty.
std::string Text(xbase::DataServer& t, const char* column) {
  const runtime::Value v = t.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

// Three fields of four places, as the P2REF index is sought: product 12 at 1200 by 800 gives "
// 121200 800".
std::string SizeKey(xbase::DataServer& t) {
  return runtime::Str(Num(t, "PRODUCTREF"), 4) + runtime::Str(Num(t, "HEIGHT"), 4) + runtime::Str(Num(t, "WIDTH"), 4);
}

}  // namespace

const char* ImportSourceFile(ImportKind kind) {
  switch (kind) {
    case ImportKind::kStock:
      return "stock.dbf";
    case ImportKind::kServices:
      return "Service.dbf";
    case ImportKind::kItemCodes:
      break;
  }
  return "product2.dbf";
}

ImportCounts ImportReferences(ImportKind kind, const std::string& source, bool write,
                              const std::function<bool()>& advance) {
  ImportCounts n;
  const std::string path = os::ResolveInside(source, ImportSourceFile(kind));
  xbase::Table from;
  // The lookups depend on these indexes, so a source without its tag is refused below just like a
  // missing file.
  const char* tag = kind == ImportKind::kStock ? "ptype" : kind == ImportKind::kServices ? "service" : "p2ref";
  if (path.empty() || !from.open(path, {.shared = true, .readOnly = true}).ok() || !from.setOrder(tag)) {
    n.status = {xbase::Code::kNotFound, "The Import Source " +
                                            (path.empty() ? std::string(ImportSourceFile(kind)) : path) +
                                            " Could Not Be Opened With Its Index - Nothing Changed"};
    return n;
  }
  std::unique_ptr<peldll::TableObject> here;
  if (kind == ImportKind::kStock) here = std::make_unique<didodevo::STOCK>();
  if (kind == ImportKind::kServices) here = std::make_unique<didodevo::SERVICE>();
  if (kind == ImportKind::kItemCodes) here = std::make_unique<didodevo::STOCKSIZE>();
  didodevo::GCP settings;
  if (!here->isOpen()) {
    n.status = xbase::Status::Error("The Table Could Not Be Opened - Nothing Changed");
    return n;
  }
  pel3dll::ScopedChange change(nullptr, nullptr);
  if (write && !change.holdFile(*here)) {
    n.status = change.failure();  // "in use", or the kept journal it waits on
    return n;
  }
  // Reports the change's own failure if it has one, otherwise the reason given. The change is
  // given up as a whole, so changed and added return to 0; walked and found stay.
  auto failed = [&](const std::string& why) {
    n.status = change.failure().ok() ? xbase::Status::Error(why) : change.failure();
    change.abandon();
    n.changed = n.added = 0;
    return n;
  };
  // Returns true when nothing needs doing, so false always means a failed write. The count rises
  // before the write, which is harmless because failed() clears it.
  auto setRef = [&](uint32_t rec, double value) {
    if (Num(*here, "CORVANREF") == value) return true;
    ++n.changed;
    return !write || (change.lock(*here, rec) && change.put(*here, rec, "CORVANREF", value));
  };

  if (kind != ImportKind::kItemCodes) {
    const int namePos = from.fieldPos(kind == ImportKind::kStock ? "PRODUCT" : "TYPE");
    if (namePos == 0) return failed("The Import Source Has No Name Column");
    // The key must be padded to the source's column width, not to that of the table here, as it is
    // the source's index that is sought.
    const int nameWidth = from.field(namePos).length;
    (void)here->setOrder(0);
    for (here->goTop(); !here->eof(); here->skip()) {
      if (here->deleted()) continue;
      if (advance && !advance()) {
        n.stopped = true;
        break;
      }
      ++n.walked;
      const uint32_t rec = here->recNo();
      // The whole width of the catalogue's column, so "HOLE" never finds "HOLE SAW".
      const std::string key = kind == ImportKind::kStock
                                  ? runtime::PadR(runtime::Upper(runtime::Trim(Text(*here, "PRODUCT"))), nameWidth) +
                                        runtime::Str(Num(*here, "THICK"), 5, 2)
                                  : runtime::PadR(runtime::Upper(runtime::Trim(Text(*here, "TYPE"))), nameWidth);
      // For stock the thickness follows the padded name in five places with two decimals, so 6 is
      // sought as " 6.00" and the same product in another thickness does not match.
      const bool found = from.seek(runtime::Value(key));
      if (found) ++n.found;
      // The two kinds differ on a miss: a stock record keeps the reference it has, while a service
      // goes on with 0 and loses an old one.
      if (kind == ImportKind::kStock && !found) continue;
      const double ref = found ? Num(from, kind == ImportKind::kStock ? "PRODUCTREF" : "SERVICEREF") : 0;
      if (!setRef(rec, ref)) return failed("A Reference Could Not Be Written");
    }
  } else {
    (void)here->setOrder("P2REF");
    // Record number of the settings row once it is locked. It stays 0 until the first size has to
    // be added, so a run that adds none leaves that record alone.
    uint32_t gcp = 0;
    for (from.goTop(); !from.eof(); from.skip()) {
      if (from.deleted()) continue;
      if (advance && !advance()) {
        n.stopped = true;
        break;
      }
      ++n.walked;
      const double code = Num(from, "ITEMCODE");
      uint32_t rec = 0;
      if (here->seek(runtime::Value(SizeKey(from)))) {
        ++n.found;
        rec = here->recNo();
      } else {
        ++n.added;
        if (!write) continue;
        if (gcp == 0 && (!settings.isOpen() || settings.eof() || (gcp = change.lock(settings)) == 0)) {
          return failed("The Settings Record Could Not Be Locked For A New Item Code");
        }
        rec = change.append(*here);
        std::string refusal;
        (void)settings.goTo(gcp);
        // The new size takes its code from the counter here, because the source's own codes could
        // clash with those already given out.
        const int64_t itemCode = pel3dll::WebGetNextReference(settings, "ITEMCODE", &refusal);
        if (rec == 0 || itemCode == 0 || !change.wrote(true, settings)) {
          return failed(refusal.empty() ? "A Size Could Not Be Added" : refusal);
        }
        // Copies the columns both tables have, by name. ITEMCODE and CORVANREF are left for the
        // puts below, and empty values are passed over, so the new record keeps its initial ones
        // there.
        for (int i = 1; i <= from.fieldCount(); ++i) {
          const std::string& name = from.field(i).name;
          if (name == "ITEMCODE" || name == "CORVANREF" || here->fieldPos(name) == 0) continue;
          const runtime::Value v = from.fieldGet(i);
          if (v.isEmpty()) continue;
          if (!change.put(*here, rec, name, v)) return failed("The value of " + name + " does not fit");
        }
        // With source code 310 and counter number 9001, the new size has ITEMCODE 9001 and
        // CORVANREF 310.
        if (!change.put(*here, rec, "ITEMCODE", static_cast<double>(itemCode)) ||
            !change.put(*here, rec, "CORVANREF", code)) {
          return failed("A Size Could Not Be Added");
        }
        // CORVANREF is already written, and passing through setRef would serve only sizes that
        // existed before.
        continue;
      }
      (void)here->goTo(rec);
      if (!setRef(rec, code)) return failed("A Reference Could Not Be Written");
    }
  }
  if (write && !change.commit()) return failed("The Import Could Not Be Written");
  return n;
}

}  // namespace didodevo::commands
