// The item form's save: the minimum-rate authorisation, the size checks,
// the buffer row filled from the form and the hand-over to the item writer,
// all inside the details window's change; and the two buttons that reach
// outside the item (the shape generator and the selection wizard).
#include <QFileInfo>
#include <filesystem>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/oe_template.h"
#include "didodevo/data/services/foreign_lookups.h"
#include "didodevo/glassselection/selection_window.h"
#include "didodevo/orders/item_form.h"
#include "didodevo/orders/item_form_interim.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "platform/richtext/notes_editor.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace orders {

namespace {
// Num and Logic read a value of another type as 0 or false, so a blank column needs no test of its
// own further down.
double Num(const runtime::Value& v) { return v.isNumber() ? v.number() : 0; }
bool Logic(const runtime::Value& v) { return v.isLogic() && v.logic(); }
}  // namespace

// Stands in front of SAVEITEMDATA. With the setting off, or a rate that reaches the minimum, it
// goes straight on to the write; otherwise the write is handed to the authoriser as a callback and
// its answer becomes the answer here.
bool ORDERITEMFORM::SAVEITEM(xbase::DataServer& items, bool adding, pel3dll::ScopedChange& within) {
  if (!didodevo::GETMINIMUMRATEAUTHORISATION()) return SAVEITEMDATA(items, adding, within);
  // What the item is really sold at: the nett per unit of chargeable
  // quantity, so a discount or a typed sub-total counts as a rate does.
  const double volume = Value(MMETRES);
  // 2 chargeable metres at a unit cost of 120 less 25 % give a nett of 180, so the rate is 90 and
  // a minimum of 100 stops it although the typed cost is above it. With no volume there is nothing
  // to divide by and the unit cost stands in.
  const double rate = volume != 0 ? Value(MNETT) / volume : Value(MUNITCOST);
  // Without a minimum above 0 the save is refused whatever the rate; written as a negation, the
  // test refuses a NaN as well.
  if (!(nMinimumRate > 0)) {
    pel2dll::WarningMessage(kNoMinimumRateText);
    return false;
  }
  // A rate equal to the minimum passes.
  if (!(rate < nMinimumRate)) return SAVEITEMDATA(items, adding, within);
  if (!CurrentMinimumRateAuthoriser()) {
    pel2dll::WarningMessage("Minimum Rate Authorisation Is Not Available - The Item Was Not Saved");
    return false;
  }
  MinimumRateCheck check;
  check.rate = runtime::Round(rate, 2);
  check.minimum = nMinimumRate;
  check.stockText = MPRODUCTREF->text().toStdString();
  check.client = oClient;
  check.header = oOrder;
  // The callback holds items, adding and within by reference, so it has to run before SAVEITEM
  // returns. It answers with the DELREF that items stands on after the write, or with no value
  // when the write failed.
  check.save = [&]() -> std::optional<double> {
    if (!SAVEITEMDATA(items, adding, within)) return std::nullopt;
    return Num(items.fieldGet("DELREF"));
  };
  return CurrentMinimumRateAuthoriser()(check);
}

// The order matters: the size checks first, then the old services noted, the buffer row filled,
// the writer called and last the old services deleted. A false return leaves the shared change for
// the caller to abandon.
bool ORDERITEMFORM::SAVEITEMDATA(xbase::DataServer& items, bool adding, pel3dll::ScopedChange& within) {
  if (lServicesChanged) RESETSERVICECOSTS();
  const int length = static_cast<int>(Value(MLENGTH));
  const int width = static_cast<int>(Value(MWIDTH));
  const int productRef = MPRODUCTREF->PRODUCTREF();
  const int ntype = MPRODUCTREF->NTYPE();
  const int sold = MPRODUCTREF->NSOLD();

  // The size checks inform only.
  if (Value(MMETRES) != 0) {
    // Stays true when the station is 0, its table cannot be used or the seek misses, so an unknown
    // station gives no warning.
    bool fits = true;
    std::string stationName;
    didodevo::services::StationLookup stations;
    const auto check = [&](double station) {
      if (station != 0 && stations.usable() && stations.Seek(static_cast<long>(station))) {
        fits = stations.SIZESCHECK(length, width);
        stationName = runtime::Trim(stations.Description());
      }
    };
    // Type 5 is checked against its own station STATIONT, or DEFTOUGHS when that is 0. Other types
    // are checked only when no stock size was picked.
    if (ntype == 5) {
      if (StockFound(productRef)) {
        const double own = Num(oStock->fieldGet("STATIONT"));
        check(own != 0 ? own : Num(oGcp->fieldGet("DEFTOUGHS")));
      }
    } else if (StockSizeCode() == 0 && StockFound(productRef)) {
      check(Num(oStock->fieldGet("STATIONREF")));
    }
    if (fits) {
      // Sold kind 3 has its length alone compared, kinds 1 and 4 both sizes, and other kinds pass.
      // This runs only when the station accepts the size, so the user sees one warning at most.
      const bool ok = sold == 3                ? MaximumSizeFits(length, 0, aStockSizes)
                      : sold == 1 || sold == 4 ? MaximumSizeFits(length, width, aStockSizes)
                                               : true;
      if (!ok) pel2dll::WarningMessage("Size Entered Exceeds Maximum Stock Size");
    } else {
      pel2dll::WarningMessage("Production Station " + stationName + " Cannot Process Size Entered");
    }
  }

  // The stored services of a replaced stock go, but only once the item is
  // written: noted now, deleted after the writer.
  std::vector<uint32_t> oldServices;
  const bool replaceServices = !lNewItem && lProductChanged && Logic(oGcp->fieldGet("CHANGEPROD"));
  didodevo::DELSERV services;
  if (replaceServices && Item() && !Item()->eof()) {
    const double delref = Num(Item()->fieldGet("DELREF"));
    if (services.setOrder("DELSERV") && services.seek(runtime::Value(runtime::Str(delref, 8)), true)) {
      // The DELSERV order keeps the rows of one DELREF together, so the walk can end at the first
      // different one.
      for (; !services.eof() && Num(services.fieldGet("DELREF")) == delref; (void)services.skip(1))
        if (!services.deleted()) oldServices.push_back(services.recNo());
    }
  }

  int priority = 0;
  // Type 6 gets no buffer row: the writer then receives the buffer as it stands and a priority of
  // 0.
  if (ntype != 6) {
    (void)oItemBuffer->append();
    xbase::MemTable& row = *oItemBuffer;
    const auto put = [&row](std::string_view c, const runtime::Value& v) { (void)BufferPut(row, c, v); };
    if (oOrder && !oOrder->eof()) {
      priority = static_cast<int>(Num(oOrder->fieldGet("PRIORITY")));
      // A contract takes its priority from PRIORITYORDER each time, other documents only for a new
      // item whose header has 0. An existing order item under a header with priority 4 keeps 4.
      if (nDocKind == kContractDoc || (lNewItem && priority == 0)) priority = didodevo::PRIORITYORDER(1);
      if (nDocKind == kOrderDoc) put("PSCUTREF", oOrder->fieldGet("STREAMREF"));
    }
    xbase::DataServer* it = Item();
    // An item already flagged CUTFLAG keeps the stock columns of its stored row, whatever the
    // product edit now shows.
    const bool keepStock = !lNewItem && it && !it->eof() && Logic(it->fieldGet("CUTFLAG"));
    if (keepStock) {
      for (const char* c : {"PRODUCTREF", "ASSEMSTAT", "NTYPE", "NSOLD"}) put(c, it->fieldGet(c));
    } else {
      put("PRODUCTREF", static_cast<double>(productRef));
      put("ASSEMSTAT", static_cast<double>(MPRODUCTREF->STATIONA()));
      put("NTYPE", static_cast<double>(ntype));
      put("NSOLD", static_cast<double>(sold));
    }
    const double metres = Value(MMETRES), cost = Value(MUNITCOST), discount = Value(MDISCOUNT);
    put("PIECES", Value(MPIECES));
    put("DELIVERED", Value(MDELIVERED));
    put("DELREF", nConstrucRef);
    put("LENGTH", static_cast<double>(length));
    put("WIDTH", static_cast<double>(width));
    put("METRES", metres);
    put("COST", cost);
    put("DISCOUNT", discount);
    put("SHAPEFILE", MSHAPEFILE->text().toStdString());
    put("LNOTES", true);
    put("BLOCKRATE", MBLOCKRATE->isChecked());
    put("DESCRIPT", MDESCRIPT->text().toStdString());
    put("DEPARTMT", MDEPARTMT->text().toStdString());
    put("LTEMPCOST", lTempCost);
    put("ITEMCODE", static_cast<double>(StockSizeCode()));
    // With nothing selected the index is -1, which must not reach valueAt; 0 is stored instead.
    put("STAMPPOS",
        static_cast<double>(MSTAMPPOS->currentIndex() < 0 ? 0 : MSTAMPPOS->valueAt(MSTAMPPOS->currentIndex())));
    put("IGU", static_cast<double>(nIgu));
    // Worked out from the values put in this row, not copied from the MNETT box.
    put("NETT", RowNett(metres, cost, discount, nMinPiecePrice, Value(MPIECES)));
    put("LABELLET", cLabelLet);
    if (StockFound(productRef)) {
      didodevo::services::StationLookup stations;
      if (stations.usable() && stations.Seek(static_cast<long>(Num(oStock->fieldGet("STATIONREF")))))
        put("SREFNUM", static_cast<double>(stations.Sequence()));
    }
    if (StockType() == 3 && adding) {
      // The flag is what keepStock tests when the item is changed later, so an item made here
      // holds on to its stock from then on.
      put("CUTFLAG", true);
      (void)StockFound(productRef);
      // Works on the same buffer, so the row above must be filled first. The header goes in as
      // order or as quote by document kind, with null in the other place.
      didodevo::OETEMPLATE made(productRef, *oStock, *oGcp, nDocKind == kOrderDoc ? oOrder : nullptr,
                                nDocKind == kQuoteDoc ? oOrder : nullptr, nullptr, MDESCRIPT->text().toStdString(),
                                StockType(), *oItemBuffer, priority);
      made.DIMENSIONPUT(0, 0, true);
      (void)made.MFPUTMANUFACTURED(static_cast<int>(Value(MPIECES)));
    } else {
      // The row was freshly appended, so the flags of a changed item have to be carried over from
      // its stored row or they would be missing from the buffer.
      if (!adding && it && !it->eof()) {
        put("CUTFLAG", it->fieldGet("CUTFLAG"));
        put("ITEMFLAG", it->fieldGet("ITEMFLAG"));
      }
      if (StockSizeCode() != 0) put("SIZEFLAG", true);
    }
  }

  // Points at the form's buffer and at the caller's items and change, so it is good for this call
  // only. Services are set only when lServiceAdd is on.
  ItemSaveRequest request;
  request.items = &items;
  request.priority = priority;
  request.adding = adding;
  request.buffer = oItemBuffer.get();
  request.header = oOrder;
  request.client = oClient;
  request.docKind = nDocKind;
  request.notes = NotesText();
  request.userId = CurrentUserId();
  if (lServiceAdd) request.services = oServiceBuffer;
  request.within = &within;
  // A form with no writer installed ends in the same refusal as a failed write.
  const bool written = CurrentItemWriter() && CurrentItemWriter()(request);
  if (!written) {
    pel2dll::WarningMessage("Item Did Not Save  - Unable To Lock Record - Please Try Again");
    return false;
  }
  // Now the item is written: its old services go in the same change.
  for (uint32_t rec : oldServices) {
    // Each record is locked before it is deleted; one failure ends the save with false although
    // the writer has already run within the change.
    if (within.lock(services, rec, pel3dll::Rank::kDetail) == 0 || !within.deleteRecord(services, rec)) return false;
  }
  // Only noted here, because the message belongs after the commit: AfterSave shows it.
  hintSize_ = StockSizeCode() == 0 && StockSizeMatches(length, width, aStockSizes);
  // Even with all steps done, the answer rests on the state of the change itself.
  return within.ok();
}

// Takes the outcome of the change. The buffer is emptied either way, so another try does not find
// the earlier row; after a failure the form's other state stays as it was.
void ORDERITEMFORM::AfterSave(bool committed) {
  (void)oItemBuffer->zap();
  if (!committed) return;
  // With MSERVICEPROP ticked the services remain in the form after the save.
  if (!MSERVICEPROP->isChecked()) {
    oServiceBuffer.clear();
    lServicesChanged = false;
    ShowServices();
  }
  if (hintSize_) pel2dll::InfoMessage("Sizes Entered Match A Stock Size.  But A Stock Size Has Not Been Selected");
  hintSize_ = false;
  // From here the form holds a stored item, and the product just saved is the one kept in
  // nProductRef.
  lNewItem = false;
  lResetting = false;
  lProductChanged = false;
  nProductRef = MPRODUCTREF->PRODUCTREF();
  APPLYBUTTONSET();
}

// --- outside programs

void ORDERITEMFORM::LAUNCHBUTTONCLICK() {
  const std::string program =
      runtime::Trim(oGlass->fieldGet("SHAPEEXE").isText() ? oGlass->fieldGet("SHAPEEXE").text() : std::string());
  // A runner set in shapeRunner takes the place of the window's own. No result leaves file, sizes
  // and price untouched.
  const std::optional<ShapeExchange> shape =
      RunShapeGenerator(program, shapeRunner ? shapeRunner : WindowShapeRunner(this));
  if (shape) {
    MSHAPEFILE->setText(QString::fromStdString(shape->shapeFile));
    SetValue(MWIDTH, shape->width);
    SetValue(MLENGTH, shape->length);
    // New sizes are priced as typed ones are.
    SETTOTAL(true);
    ButtonEnable();
  }
  MPIECES->setFocus();
}

void ORDERITEMFORM::CHECKDIDODEVOCLICK() {
  // A folder set on the form goes before the general data path, and the wizard reads from the same
  // folder that is tested here.
  const std::string folder = selectionDataFolder.empty() ? pel3dll::SetDataPath() : selectionDataFolder;
  if (!QFileInfo::exists(QString::fromStdString(pel3dll::CreateFilePath(folder, "cgstock.dbf")))) {
    pel2dll::WarningMessage("Corvan Vitrasel files not installed.  Please ask your supervisor to download.");
    return;
  }
  // The wizard has no parent and deletes itself on closing, so it can outlive this form. The
  // QPointer turns null when the form goes, and the callback tests it before choosing a stock.
  auto* wizard = new glassselection::WIN1288(nullptr, folder);
  wizard->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<ORDERITEMFORM> self(this);
  wizard->SETSIZE(static_cast<int>(Value(MLENGTH)), static_cast<int>(Value(MWIDTH)),
                  [self](const glassselection::ChosenGlass& chosen) {
                    // Only a glass row with a thickness names a stock.
                    if (!self || chosen.productRef == 0 || runtime::AllTrim(chosen.glass.thickness).empty()) return;
                    self->ChooseStock(chosen.productRef);
                  });
  wizard->show();
}

// Puts each text on a new line after the present notes and ends with a line break, so notes "A"
// with texts "B" and "C" become three lines.
void ORDERITEMFORM::SETDIDODEVO(const std::vector<std::string>& texts) {
  std::string notes = MNOTES->plainText();
  for (const std::string& t : texts) notes += "\r\n" + t;
  notes += "\r\n";
  (void)MNOTES->setStoredText(notes);
  MNOTES->show();
}

}  // namespace orders
