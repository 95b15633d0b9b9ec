// The item form's save: the minimum-rate authorisation, the size checks,
// the buffer row filled from the form and the hand-over to the item writer,
// all inside the details window's change; and the two buttons that reach
// outside the item (the shape generator and the selection wizard).
#include <QFileInfo>
#include <filesystem>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/orders/oe_template.h"
#include "didodevo/data/services/foreign_lookups.h"
#include "didodevo/glassselection/standard_tables.h"
#include "didodevo/glassselection/windows/selection_window.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/item_pricing.h"
#include "didodevo/orders/item_writer.h"
#include "didodevo/orders/size_checks.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/windows/control_binding.h"
#include "platform/richtext/notes_editor.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::orders {

namespace {

// A field of another type reads as false.
bool Logic(const runtime::Value& v) { return v.isLogic() && v.logic(); }

std::vector<items::StockSize> SizesOf(const std::vector<StockSizeEntry>& entries) {
  std::vector<items::StockSize> sizes;
  for (const StockSizeEntry& e : entries) sizes.push_back({e.length, e.width});
  return sizes;
}

// Turns the buffer table into the typed rows the writer takes, in table order. A column reaches
// the writer only if it is copied here, so a new one put by PutBufferRow also needs its line
// below. Whole-number fields are cut, not rounded: 12.9 becomes 12. The walk moves the buffer's
// position.
items::ItemRowBuffer RowsOf(xbase::MemTable& buffer) {
  items::ItemRowBuffer rows;
  const auto n = [&buffer](const char* c) { return Num(buffer.fieldGet(c)); };
  const auto i = [&](const char* c) { return static_cast<int>(n(c)); };
  const auto l = [&](const char* c) { return static_cast<int64_t>(n(c)); };
  const auto t = [&buffer](const char* c) {
    const runtime::Value v = buffer.fieldGet(c);
    return runtime::Trim(v.isText() ? v.text() : std::string());
  };
  const auto b = [&buffer](const char* c) { return Logic(buffer.fieldGet(c)); };
  // An empty buffer fails at goTop and gives no rows.
  for (bool more = buffer.goTop(); more && !buffer.eof(); more = buffer.skip(1)) {
    items::ItemRow r;
    r.PRODUCTREF = l("PRODUCTREF");
    r.DELREF = l("DELREF");
    r.JOBREF = l("JOBREF");
    r.ITEMCODE = l("ITEMCODE");
    r.CUTSTAT = i("CUTSTAT");
    r.TOUGHSTAT = i("TOUGHSTAT");
    r.PAINTSTAT = i("PAINTSTAT");
    r.WASHSTAT = i("WASHSTAT");
    r.ASSEMSTAT = i("ASSEMSTAT");
    r.DESSTAT = i("DESSTAT");
    r.PSCUTREF = i("PSCUTREF");
    r.PSTOUGHREF = i("PSTOUGHREF");
    r.PSASSEMREF = i("PSASSEMREF");
    r.PIECES = i("PIECES");
    r.DELIVERED = i("DELIVERED");
    r.LENGTH = i("LENGTH");
    r.LENGTH1 = i("LENGTH1");
    r.WIDTH = i("WIDTH");
    r.WIDTH1 = i("WIDTH1");
    r.NOTSQUARE = b("NOTSQUARE");
    r.METRES = n("METRES");
    r.COST = n("COST");
    r.DISCOUNT = n("DISCOUNT");
    r.MANUALREF = l("MANUALREF");
    r.DESCRIPT = t("DESCRIPT");
    r.SHAPEFILE = t("SHAPEFILE");
    r.DEPARTMT = t("DEPARTMT");
    r.NOTES = t("NOTES");
    r.LABELLET = t("LABELLET");
    r.NTYPE = i("NTYPE");
    r.NSOLD = i("NSOLD");
    r.TRANTYPE = i("TRANTYPE");
    r.LNOTES = b("LNOTES");
    r.GPO = i("GPO");
    r.HOLE = i("HOLE");
    r.COUT = i("COUT");
    r.SCO = i("SCO");
    r.RCS = i("RCS");
    r.GPOREF = l("GPOREF");
    r.HOLEREF = l("HOLEREF");
    r.COUTREF = l("COUTREF");
    r.SCOREF = l("SCOREF");
    r.RCSREF = l("RCSREF");
    r.PTREF = l("PTREF");
    r.CUTFLAG = b("CUTFLAG");
    r.ITEMFLAG = b("ITEMFLAG");
    r.BLOCKRATE = b("BLOCKRATE");
    r.SIZEFLAG = b("SIZEFLAG");
    r.LTEMPCOST = b("LTEMPCOST");
    r.IGU = i("IGU");
    r.SREFNUM = l("SREFNUM");
    r.STAMPPOS = i("STAMPPOS");
    r.NETT = n("NETT");
    rows.push_back(std::move(r));
  }
  return rows;
}

// The rows are copies, so the form can clear its service buffer in AfterSave without touching what
// was handed to the writer.
items::ServiceRows ServicesOf(const didodevo::pricing::ServiceBuffer& buffer) {
  items::ServiceRows rows;
  for (const didodevo::pricing::ServiceBufferRow& s : buffer) {
    items::ServiceRow r;
    r.SERVICEREF = static_cast<int64_t>(s.serviceRef);
    r.SERVCOST = s.servCost;
    r.COMMENTS = s.comments;
    r.COMMENT2 = s.comment2;
    r.OLENGTH = s.olength;
    r.OWIDTH = s.owidth;
    r.EDGES = s.edges;
    r.UNITS = s.units;
    rows.push_back(std::move(r));
  }
  return rows;
}
}  // namespace

// Translates the form's request into the item writer's own and runs it. An incomplete request
// returns false without a message; SAVEITEMDATA then shows its general one, as told is still
// false.
bool LibraryWriter(const ItemSaveRequest& r) {
  if (!r.items || !r.serviceLines || !r.header ||
      (r.docKind != kOrderDoc && r.docKind != kQuoteDoc && r.docKind != kContractDoc))
    return false;
  items::ItemWriteRequest w;
  // The check above lets three document kinds through, so the last branch can only be an order.
  w.kind = r.docKind == kQuoteDoc      ? items::ItemKind::kQuote
           : r.docKind == kContractDoc ? items::ItemKind::kContract
                                       : items::ItemKind::kOrder;
  w.quoteRetotal = r.quoteRetotal;
  w.isNew = r.adding;
  w.priority = r.priority;
  w.notes = r.notes;
  w.userId = r.userId;
  w.services = ServicesOf(r.services);
  w.replaceServices = r.replaceServices;
  w.retotal = true;
  // An item being added has no stored state, so the values and row loaded into the form go along
  // only for an existing one.
  if (!r.adding) {
    w.loaded = r.loaded;
    w.loadedRow = r.loadedRow;
  }
  if (!r.writer) return false;
  const items::ItemWriteResult result =
      r.writer->ITEMSAVETEMPLATE(*r.items, *r.serviceLines, *r.header, r.client, RowsOf(*r.buffer), w, r.within);
  if (!result.ok && !result.message.empty()) {
    // The writer's own reason is shown here and told is raised, which keeps SAVEITEMDATA from
    // adding its "Unable To Lock Record" message on top.
    pel2dll::WarningMessage(result.message);
    if (r.told) *r.told = true;
  }
  return result.ok;
}

// Stands in front of SAVEITEMDATA. A clear verdict saves at once, a missing minimum refuses, and
// anything else is left to the authoriser, which gets the save as a callback. The caller owns the
// change in within and finishes with AfterSave.
bool ORDERITEMFORM::SAVEITEM(peldll::dbServerData& items, peldll::dbServerData& services, bool adding,
                             pel3dll::ScopedChange& within) {
  // What the item is really sold at: the nett per unit of chargeable
  // quantity, so a discount or a typed sub-total counts as a rate does.
  const items::MinimumRate verdict =
      items::MinimumRateCheck(didodevo::GETMINIMUMRATEAUTHORISATION(), Value(MNETT), Value(MMETRES), Value(MUNITCOST),
                              nStoredDiscount, nMinimumRate);
  if (verdict == items::MinimumRate::kClear) return SAVEITEMDATA(items, services, adding, within);
  if (verdict == items::MinimumRate::kNoMinimum) {
    pel2dll::WarningMessage(kNoMinimumRateText);
    return false;
  }
  const double rate = items::EffectiveRatePerUnit(Value(MNETT), Value(MMETRES), Value(MUNITCOST), nStoredDiscount);
  // With no authoriser registered the item is refused, not saved below its minimum.
  const auto authorise = gui::Services::shell().find(kMinimumRateAuthoriser);
  if (!authorise) {
    pel2dll::WarningMessage("Minimum Rate Authorisation Is Not Available - The Item Was Not Saved");
    return false;
  }
  MinimumRateCheck check;
  // Rounding is for the check handed over: 74.996 is passed as 75. The verdict above was reached
  // on the unrounded figures.
  check.rate = runtime::Round(rate, 2);
  check.minimum = nMinimumRate;
  check.stockText = MPRODUCTREF->text().toStdString();
  check.client = oClient;
  check.header = oOrder;
  // Captures the arguments by reference, so it may run only while this method is still active. An
  // empty result means the item was not saved; otherwise it is the item's DELREF, read from the
  // row the item table stands on after the write.
  check.save = [&]() -> std::optional<double> {
    if (!SAVEITEMDATA(items, services, adding, within)) return std::nullopt;
    return Num(items.fieldGet("DELREF"));
  };
  return authorise(check);
}

// Warns and nothing more: it returns no result, so the save goes on after either message. The
// production station is checked first, and the stock sizes only when the station raises no
// objection, so at most one message appears.
void ORDERITEMFORM::CheckSizes(int length, int width, int productRef, int ntype, int sold) {
  // Starts true because a reference of 0, an unusable look-up or an unknown station leaves nothing
  // to object to.
  bool fits = true;
  std::string stationName;
  didodevo::services::StationLookup stations;
  const auto check = [&](double station) {
    if (station != 0 && stations.usable() && stations.Seek(static_cast<long>(station))) {
      fits = stations.SIZESCHECK(length, width);
      stationName = runtime::Trim(stations.Description());
    }
  };
  if (ntype == 5) {
    if (StockFound(productRef)) {
      const double own = Num(oStock->fieldGet("STATIONT"));
      // The stock's own toughening station wins; with 0 there, the general default is used.
      check(own != 0 ? own : Num(oGcp->fieldGet("DEFTOUGHS")));
    }
  } else if (StockSizeCode() == 0 && StockFound(productRef)) {
    // Reached only when no stock size is chosen, as an item sold at a listed size skips its
    // station check.
    check(Num(oStock->fieldGet("STATIONREF")));
  }
  if (fits) {
    const std::vector<items::StockSize> sizes = SizesOf(aStockSizes);
    // The way of selling decides what is compared: 3 checks the length alone with a width of 0, 1
    // and 4 check both sides, and other values pass unchecked.
    const bool ok = sold == 3                ? items::MAXIMUMSIZECHECK(length, 0, sizes)
                    : sold == 1 || sold == 4 ? items::MAXIMUMSIZECHECK(length, width, sizes)
                                             : true;
    if (!ok) pel2dll::WarningMessage("Size Entered Exceeds Maximum Stock Size");
  } else {
    pel2dll::WarningMessage("Production Station " + stationName + " Cannot Process Size Entered");
  }
}

// Appends one row to the item buffer, fills it from the form and returns the priority, which
// travels in the request and not in the row. The row is added to whatever the buffer holds, so
// AfterSave has to empty it between saves.
int ORDERITEMFORM::PutBufferRow(int length, int width, int productRef, int ntype, int sold, bool adding) {
  int priority = 0;
  (void)oItemBuffer->append();
  xbase::MemTable& row = *oItemBuffer;
  const auto put = [&row](std::string_view c, const runtime::Value& v) { (void)BufferPut(row, c, v); };
  if (oOrder && !oOrder->eof()) {
    priority = static_cast<int>(Num(oOrder->fieldGet("PRIORITY")));
    // A contract takes the default priority whatever its header says. Otherwise the default steps
    // in only for a new item under a header with 0; an existing item there stays at 0.
    if (nDocKind == kContractDoc || (lNewItem && priority == 0)) priority = didodevo::PRIORITYORDER(1);
    if (nDocKind == kOrderDoc) put("PSCUTREF", oOrder->fieldGet("STREAMREF"));
  }
  if (oJob && !oJob->eof()) put("JOBREF", oJob->fieldGet("JOBREF"));
  xbase::DataServer* it = Item();
  // An existing item with CUTFLAG set keeps its stored stock, assembly station, type and way of
  // selling, and the values passed in for them are not used.
  const bool keepStock = !lNewItem && it && !it->eof() && Logic(it->fieldGet("CUTFLAG"));
  if (keepStock) {
    for (const char* c : {"PRODUCTREF", "ASSEMSTAT", "NTYPE", "NSOLD"}) put(c, it->fieldGet(c));
  } else {
    put("PRODUCTREF", static_cast<double>(productRef));
    put("ASSEMSTAT", static_cast<double>(MPRODUCTREF->STATIONA()));
    put("NTYPE", static_cast<double>(ntype));
    put("NSOLD", static_cast<double>(sold));
  }
  // The discount is the one SETTOTAL left in nStoredDiscount, not the figure in the form's
  // discount box.
  const double metres = Value(MMETRES), cost = Value(MUNITCOST), discount = nStoredDiscount;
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
  // A stored code the choices do not offer stays while the user leaves
  // the choice as it was loaded.
  const auto code = [this](const char* column, peldll::PelcomboBox* box, int shown) {
    // Example: the item holds code 14 and the box does not offer it. If the box is still at its
    // loaded index, 14 is written back; once the user picks something else, that choice is
    // written. A new item, or a stored value that is not a number, takes what is shown.
    const auto stored = loadedValues_.find(column);
    if (lNewItem || stored == loadedValues_.end() || !stored->second.isNumber()) return static_cast<double>(shown);
    const auto index = loadedIndex_.find(column);
    const bool untouched = index != loadedIndex_.end() && box->currentIndex() == index->second;
    return untouched && box->findData(static_cast<int>(stored->second.number())) < 0 ? stored->second.number()
                                                                                     : static_cast<double>(shown);
  };
  put("ITEMCODE", code("ITEMCODE", STOCKSIZEBOX, StockSizeCode()));
  put("STAMPPOS",
      code("STAMPPOS", MSTAMPPOS, MSTAMPPOS->currentIndex() < 0 ? 0 : MSTAMPPOS->valueAt(MSTAMPPOS->currentIndex())));
  put("IGU", static_cast<double>(nIgu));
  put("NETT", Value(MNETT));
  put("LABELLET", cLabelLet);
  // StockFound also moves oStock to the product's row, where STATIONREF is read. If the station is
  // not found, SREFNUM is left out.
  if (StockFound(productRef)) {
    didodevo::services::StationLookup stations;
    if (stations.usable() && stations.Seek(static_cast<long>(Num(oStock->fieldGet("STATIONREF")))))
      put("SREFNUM", static_cast<double>(stations.Sequence()));
  }
  if (StockType() == 3 && adding) {
    // The template builder is handed oStock itself, so the stock has to be on productRef's row
    // again before it is built.
    put("CUTFLAG", true);
    (void)StockFound(productRef);
    // The header fills the order or the quote argument according to the document kind, and the
    // other is null. A contract passes neither and has its job alone; a quote passes no job.
    didodevo::OETEMPLATE made(productRef, *oStock, *oGcp, nDocKind == kOrderDoc ? oOrder : nullptr,
                              nDocKind == kQuoteDoc ? oOrder : nullptr, nDocKind != kQuoteDoc ? oJob : nullptr,
                              MDESCRIPT->text().toStdString(), StockType(), *oItemBuffer, priority);
    // The dimensions are put before the manufactured lines are made for the number of pieces.
    made.DIMENSIONPUT(0, 0, true);
    (void)made.MFPUTMANUFACTURED(static_cast<int>(Value(MPIECES)));
  } else {
    // An edited item carries its two flags over from the stored row, as the new buffer row does
    // not know them.
    if (!adding && it && !it->eof()) {
      put("CUTFLAG", it->fieldGet("CUTFLAG"));
      put("ITEMFLAG", it->fieldGet("ITEMFLAG"));
    }
    if (StockSizeCode() != 0) put("SIZEFLAG", true);
  }
  return priority;
}

// Collects the form into the buffer and a request, then hands it to the current item writer. It
// works inside the caller's change and does not end it, so a true result means written, not yet
// committed; AfterSave does the rest once the outcome is known.
bool ORDERITEMFORM::SAVEITEMDATA(peldll::dbServerData& items, peldll::dbServerData& services, bool adding,
                                 pel3dll::ScopedChange& within) {
  // Runs before any value is read from the form, so whatever it recalculates is what gets saved.
  if (lServicesChanged) RESETSERVICECOSTS();
  const int length = static_cast<int>(Value(MLENGTH));
  const int width = static_cast<int>(Value(MWIDTH));
  const int productRef = MPRODUCTREF->PRODUCTREF();
  const int ntype = MPRODUCTREF->NTYPE();
  const int sold = MPRODUCTREF->NSOLD();

  // Comes before the buffer is touched, so a refused glass leaves no row behind.
  if (!SelectionHolds(length, width, productRef, StockType())) return false;
  // An item without a chargeable quantity skips the size checks.
  if (Value(MMETRES) != 0) CheckSizes(length, width, productRef, ntype, sold);

  // The stored services of a replaced stock go for the listed ones, in the
  // writer's change and only once the item is written.
  const bool replaceServices = !lNewItem && lProductChanged && Logic(oGcp->fieldGet("CHANGEPROD"));
  // Stays 0 for a template, since only PutBufferRow reads a priority.
  int priority = 0;
  if (ntype == 6) {
    // A template's lines are its items; with none there is nothing to save.
    (void)oItemBuffer->zap();
    // The buffer was emptied just before, so the count that follows covers the template's lines
    // alone.
    SAVEAPANELS();
    if (oItemBuffer->recCount() == 0) {
      pel2dll::WarningMessage(kNoTemplateLinesText);
      return false;
    }
  } else {
    priority = PutBufferRow(length, width, productRef, ntype, sold, adding);
  }

  ItemSaveRequest request;
  // The request borrows the tables, buffer and change by pointer, so it must not be kept after
  // this call.
  request.items = &items;
  request.serviceLines = &services;
  request.replaceServices = replaceServices;
  request.priority = priority;
  request.adding = adding;
  request.buffer = oItemBuffer.get();
  // Only an existing item has loaded values and a loaded row to hand on. Controls that are null
  // are skipped when the fields are named.
  if (!adding) {
    request.loaded = loadedValues_;
    // A refusal names the fields as the form labels them.
    for (const auto& [control, field] : std::initializer_list<std::pair<QWidget*, const char*>>{{MDESCRIPT, "DESCRIPT"},
                                                                                                {MDEPARTMT, "DEPARTMT"},
                                                                                                {MPIECES, "PIECES"},
                                                                                                {MLENGTH, "LENGTH"},
                                                                                                {MWIDTH, "WIDTH"}})
      if (control != nullptr) loadedRow_.name(field, peldll::ControlCaption(control, field));
    request.loadedRow = &loadedRow_;
  }
  // A contract's items hang on the job, so the job row serves as the header there.
  request.header = nDocKind == kContractDoc ? oJob : oOrder;
  request.client = oClient;
  request.docKind = nDocKind;
  request.quoteRetotal = quoteRetotal;
  request.notes = NotesText();
  request.userId = CurrentUserId();
  // Unless lServiceAdd is set, the request goes out with an empty service list.
  if (lServiceAdd) request.services = oServiceBuffer;
  request.within = &within;
  // The writer keeps its look-ups open until the change has ended.
  writer_ = std::make_unique<items::ItemWriter>();
  // The form owns the writer and the request only points to it. AfterSave releases it, so
  // AfterSave has to be called for a failed save too.
  request.writer = writer_.get();
  bool told = false;
  request.told = &told;
  // With no writer set, the item counts as not written and the message below is shown.
  const bool written = CurrentItemWriter() && CurrentItemWriter()(request);
  if (!written) {
    // Said only when no reason was shown yet and the change itself still stands.
    if (!told && within.ok()) pel2dll::WarningMessage("Item Did Not Save  - Unable To Lock Record - Please Try Again");
    return false;
  }
  // Worked out now but shown in AfterSave, so no message box holds the change open. It is set when
  // the typed sizes equal a listed stock size while the size box has none chosen.
  hintSize_ = StockSizeCode() == 0 && items::STOCKSIZECHECK(length, width, SizesOf(aStockSizes));
  // A write that succeeded still counts as failed when the enclosing change has gone bad.
  return within.ok();
}

// Ends what SAVEITEM began and must follow the end of the change. The buffer and the writer go in
// either case; the rest happens only after a commit, so a failed save leaves the form's entries
// for another try.
void ORDERITEMFORM::AfterSave(bool committed) {
  (void)oItemBuffer->zap();
  writer_.reset();
  if (!committed) return;
  // With MSERVICEPROP ticked the listed services and their changed flag stay for the next save.
  if (!MSERVICEPROP->isChecked()) {
    oServiceBuffer.clear();
    lServicesChanged = false;
    ShowServices();
  }
  if (hintSize_) pel2dll::InfoMessage("Sizes Entered Match A Stock Size.  But A Stock Size Has Not Been Selected");
  hintSize_ = false;
  APANELS.clear();
  // From here the form edits the item it has just saved, so keepStock and the stored codes apply
  // at the next save.
  lNewItem = false;
  lResetting = false;
  lProductChanged = false;
  // The saved stock becomes the one the form remembers, matching the cleared lProductChanged flag.
  nProductRef = MPRODUCTREF->PRODUCTREF();
  APPLYBUTTONSET();
}

// --- outside programs

void ORDERITEMFORM::LAUNCHBUTTONCLICK() {
  // A field that is not text gives an empty program name.
  const std::string program =
      runtime::Trim(oGlass->fieldGet("SHAPEEXE").isText() ? oGlass->fieldGet("SHAPEEXE").text() : std::string());
  // A runner set on the form takes the place of the window's own.
  const std::optional<ShapeExchange> shape =
      RunShapeGenerator(program, shapeRunner ? shapeRunner : WindowShapeRunner(this));
  // Without a shape the form keeps its values, and the focus goes to the pieces either way. The
  // sizes are set before SETTOTAL, which reads them from the controls.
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

// Opens the selection wizard beside the form and returns at once; the chosen glass comes back
// later through the callback.
void ORDERITEMFORM::CHECKDIDODEVOCLICK() {
  const std::string folder = selectionDataFolder.empty() ? pel3dll::SetDataPath() : selectionDataFolder;
  // One of the wizard's tables is looked for before the window is built, so a folder without it
  // ends in a message and not an empty wizard.
  if (!QFileInfo::exists(QString::fromStdString(pel3dll::CreateFilePath(folder, "cgstock.dbf")))) {
    pel2dll::WarningMessage("Corvan Vitrasel files not installed.  Please ask your supervisor to download.");
    return;
  }
  auto* wizard = new didodevo::glassselection::WIN1288(nullptr, folder);
  // The wizard has no parent to delete it, so it deletes itself when closed.
  wizard->setAttribute(Qt::WA_DeleteOnClose);
  // The wizard can outlive the form. QPointer turns null when the form is destroyed, and the
  // callback then does nothing.
  QPointer<ORDERITEMFORM> self(this);
  wizard->SETSIZE(static_cast<int>(Value(MLENGTH)), static_cast<int>(Value(MWIDTH)),
                  [self](const didodevo::glassselection::ChosenGlass& chosen) {
                    if (self) (void)self->TakeChosenGlass(chosen);
                  });
  wizard->show();
}

// Compares make-up and thickness only; the treatment is judged in HandBackGlass. Thicker stock
// passes and 0.005 mm is allowed for rounding: for a 10 mm row, 9.996 passes and 9.99 does not. A
// row without a thickness matches nothing.
bool StockIsChosenGlass(double stockThick, bool stockLaminated, double rowThick, int glassCode) {
  if (rowThick <= 0 || stockThick + 0.005 < rowThick) return false;
  return stockLaminated == RowGlassKind(glassCode).laminated;
}

// The code is a set of flags and the first match wins, so the order matters: the combined
// laminates are tested before the plain treatments, and plain laminate last. A code with none of
// these flags is annealed and not laminated.
GlassKind RowGlassKind(int glassCode) {
  namespace gs = didodevo::glassselection;
  if (glassCode & (gs::kToughenedLaminated | gs::kLaminatedToughened)) return {true, GlassTreatment::kToughened};
  if (glassCode & gs::kHsLaminated) return {true, GlassTreatment::kHeatStrengthened};
  if (glassCode & gs::kToughened) return {false, GlassTreatment::kToughened};
  if (glassCode & gs::kHeatStrengthened) return {false, GlassTreatment::kHeatStrengthened};
  if (glassCode & (gs::kLaminated | gs::kLaminatedThick)) return {true, GlassTreatment::kAnnealed};
  return {false, GlassTreatment::kAnnealed};
}

// Annealed is named only for glass that is not laminated. A toughened laminate of 10 reads "10 mm
// Toughened Laminated Glass", an annealed one "10 mm Laminated Glass". An empty thickness drops
// the "mm" part.
std::string GlassKindText(const std::string& thickness, GlassKind kind) {
  std::string text = runtime::AllTrim(thickness).empty() ? std::string() : runtime::AllTrim(thickness) + " mm ";
  if (kind.treatment == GlassTreatment::kToughened) text += "Toughened ";
  if (kind.treatment == GlassTreatment::kHeatStrengthened) text += "Heat Strengthened ";
  if (kind.laminated) text += "Laminated ";
  if (kind.treatment == GlassTreatment::kAnnealed && !kind.laminated) text += "Annealed ";
  return text + "Glass";
}

namespace {

// Compared both with the stock row's type and with the group chosen in the form.
constexpr int kToughenedGroup = 5;

// Whether the name holds the word, with no letter joined to either end
// ("UNTOUGHENED" holds no "TOUGHENED").
bool HoldsWord(const std::string& name, const std::string& word) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // The search goes on after a joined match, so "UNTOUGHENED OR TOUGHENED" is still found through
  // its second word. Digits, spaces and hyphens count as word ends.
  for (size_t at = name.find(word); at != std::string::npos; at = name.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !letter(name[at - 1])) && (end == name.size() || !letter(name[end]))) return true;
  }
  return false;
}

// Whether the records say the item may be toughened: a toughened price or
// a toughened name (the Tough Sheets list's own test).
bool MayBeToughened(const HandBackStock& s) { return s.tough1 > 0 || !runtime::AllTrim(s.toughName).empty(); }

// The stock item's own kind, as its records say it: laminated by its
// laminate group (Custom Laminate, or the Laminated group's own test);
// toughened in Tough Sheets; annealed when it may be toughened, as it is
// not yet. Only where the records say nothing is the name read, and then
// for the words of the treatment alone: "TOUGHENABLE" is not toughened.
GlassKind StockGlassKind(const HandBackStock& s) {
  // The words searched for are in capitals, so the name is raised first.
  const std::string name = runtime::Upper(s.product);
  GlassKind kind;
  kind.laminated = s.type == 11 || s.type == 12 || IsLami(name);
  // The group comes before the toughened price or name: a sheet already in Tough Sheets may have
  // those too and would otherwise count as annealed.
  if (s.type == kToughenedGroup) {
    kind.treatment = GlassTreatment::kToughened;
  } else if (MayBeToughened(s)) {
    kind.treatment = GlassTreatment::kAnnealed;
  } else if (HoldsWord(name, "TOUGHENED")) {
    kind.treatment = GlassTreatment::kToughened;
  } else if (HoldsWord(name, "HEAT STRENGTHENED") || HoldsWord(name, "HEAT-STRENGTHENED") ||
             HoldsWord(name, "HEAT STR")) {
    kind.treatment = GlassTreatment::kHeatStrengthened;
  }
  return kind;
}

}  // namespace

// Decides in which stock group, if any, this stock item is the glass of the row. The answer is
// either a group with no refusal, or group 0 with the text to show. It tries the stock as it
// stands, then the stock toughened, and otherwise refuses.
HandBackAnswer HandBackGlass(const HandBackStock& stock, const std::string& rowThickness, int glassCode,
                             int formGroup) {
  const GlassKind row = RowGlassKind(glassCode);
  const GlassKind own = StockGlassKind(stock);
  const bool fits = StockIsChosenGlass(stock.thick, own.laminated, runtime::Val(rowThickness), glassCode);
  if (fits && own == row) {
    // Its own kind as it stands: a toughened sheet is sold in its own
    // group; the toughened group would toughen an untoughened row's glass.
    const int group =
        stock.type == kToughenedGroup || formGroup == kToughenedGroup || formGroup == 0 ? stock.type : formGroup;
    // Stock of type 1 stays in 1 when the form is in group 5 or has none, and takes group 8 when
    // the form is in 8; stock of type 5 stays in 5. If both are 0 there is no group to name and
    // the tests below decide.
    if (group != 0) return {group, {}};
  }
  // An annealed sheet that may be toughened is sold toughened.
  const bool toughenable = MayBeToughened(stock);
  // Toughening is considered only for plain glass: laminate on either side rules it out, and so
  // does stock that is already treated.
  const bool toughening = row.treatment == GlassTreatment::kToughened && !row.laminated &&
                          own.treatment == GlassTreatment::kAnnealed && !own.laminated;
  if (fits && toughening && toughenable) return {kToughenedGroup, {}};
  // The refusal names both glasses, the wanted one and the stock's own. "That Cannot Be Toughened"
  // is added only when thickness and make-up fit, so that the missing toughening is the actual
  // reason.
  return {0, "No Stock Item Is The Chosen " + GlassKindText(rowThickness, row) + ": " +
                 runtime::AllTrim(stock.product) + " Is " + GlassKindText(runtime::NTrim(stock.thick), own) +
                 (fits && toughening ? " That Cannot Be Toughened" : "") + " - Please Choose The Stock Item"};
}

// Copies the needed fields out of the stock row, so later seeks on oStock do not change the
// answer. An inactive stock counts as not found.
std::optional<HandBackStock> ORDERITEMFORM::ChosenStock(int productRef) {
  if (!StockFound(productRef) || Logic(oStock->fieldGet("INACTIVE"))) return std::nullopt;
  const auto text = [this](const char* c) {
    const runtime::Value v = oStock->fieldGet(c);
    return v.isText() ? v.text() : std::string();
  };
  return HandBackStock{Num(oStock->fieldGet("THICK")), static_cast<int>(Num(oStock->fieldGet("TYPE"))), text("PRODUCT"),
                       text("TOUGHNAME"), Num(oStock->fieldGet("TOUGH1"))};
}

// The form's present group goes into the judgement, so the same glass can get another answer after
// the group is changed.
HandBackAnswer ORDERITEMFORM::JudgeGlass(int productRef, const std::string& thickness, int glassCode) {
  // The number is the glass stock's: the stock item of that number is
  // taken only when it is that glass, of the row's make-up and treatment,
  // never a thinner or a weaker one.
  if (const std::optional<HandBackStock> stock = ChosenStock(productRef))
    return HandBackGlass(*stock, thickness, glassCode, StockType());
  // Reached when the number has no active stock item, so the text can name only the wanted glass.
  return {0, "No Stock Item Is The Chosen " + GlassKindText(thickness, RowGlassKind(glassCode)) +
                 " - Please Choose The Stock Item"};
}

namespace {

std::string SizeText(int length, int width) { return std::to_string(length) + " x " + std::to_string(width); }

}  // namespace

// At the sizes the glass was chosen for, or with no selection attached, the chosen row is judged
// directly. At other sizes the selection is worked out again on a copy, so the stored one keeps
// its own sizes and can be judged again at the next save. The chosen height stands for the item's
// length.
HandBackAnswer ORDERITEMFORM::JudgeAtSizes(const didodevo::glassselection::ChosenGlass& chosen, int length, int width) {
  if ((length == chosen.height && width == chosen.width) || !chosen.selection)
    return JudgeGlass(chosen.productRef, chosen.glass.thickness, chosen.glass.code);
  // The same selection at the item's own sizes: the rows of the chosen
  // row's glass type it gives there.
  didodevo::glassselection::SelectionTree tree = *chosen.selection;
  (void)tree.setSizes(length, width);
  const std::optional<HandBackStock> stock = ChosenStock(chosen.productRef);
  // Keeps the first row that matched the glass type but not the stock, to tell the user what these
  // sizes call for.
  std::string asked;
  for (const didodevo::glassselection::GlassRow& row : tree.glassList()) {
    // Rows without a thickness are messages, not glass, and rows of another code are another glass
    // type than the one chosen.
    if (row.code != chosen.glass.code || runtime::AllTrim(row.thickness).empty()) continue;
    // The stock read once: without it no row gives it.
    if (stock) {
      const HandBackAnswer answer = HandBackGlass(*stock, row.thickness, row.code, StockType());
      // The first row the stock satisfies settles it, so the order of the glass list counts.
      if (answer.group != 0) return answer;
    }
    if (asked.empty()) asked = GlassKindText(row.thickness, RowGlassKind(row.code));
  }
  const std::string name = stock ? runtime::AllTrim(stock->product) : "The Glass";
  // For a glass chosen at 2000 x 1000 and an item of 2400 x 1200, the text gives both sizes and
  // then the glass needed at the second, or says that there is none of that type.
  return {0, name + " Was Chosen For " + SizeText(chosen.height, chosen.width) + " - The Item Is " +
                 SizeText(length, width) + ", For Which The Selection Gives " +
                 (asked.empty() ? "No " + GlassKindText("", RowGlassKind(chosen.glass.code)) : asked) +
                 " - Please Choose The Glass For The Item's Sizes"};
}

// Carries out a judgement: a refusal is shown and changes nothing, a group is selected first and
// the stock within it after.
bool ORDERITEMFORM::TakeAnswer(int productRef, const HandBackAnswer& answer) {
  if (answer.group == 0) {
    pel2dll::WarningMessage(answer.refusal);
    return false;
  }
  if (answer.group != StockType()) ChooseStockType(answer.group);
  ChooseStock(productRef);
  ButtonEnable();
  // The controls are read back because either choice may not have taken; success means that both
  // stand as asked.
  return MPRODUCTREF->PRODUCTREF() == productRef && StockType() == answer.group;
}

// Takes a glass known only by its number, thickness and code. It leaves selection_ as it is, so
// this glass brings no selection for the save to judge it by.
bool ORDERITEMFORM::TakeChosenGlass(int productRef, const std::string& thickness, int glassCode) {
  // Only a glass row with a thickness names a stock; a message or "Refer" row never does.
  if (productRef == 0 || runtime::AllTrim(thickness).empty()) return false;
  return TakeAnswer(productRef, JudgeGlass(productRef, thickness, glassCode));
}

bool ORDERITEMFORM::TakeChosenGlass(const didodevo::glassselection::ChosenGlass& chosen) {
  if (chosen.productRef == 0 || runtime::AllTrim(chosen.glass.thickness).empty()) return false;
  const int length = static_cast<int>(Value(MLENGTH));
  const int width = static_cast<int>(Value(MWIDTH));
  // Only an item with neither size is judged at the sizes the glass was chosen for. With 2000 x 0
  // typed, the typed sizes are used and the block below does not overwrite them.
  const HandBackAnswer answer = length == 0 && width == 0 ? JudgeAtSizes(chosen, chosen.height, chosen.width)
                                                          : JudgeAtSizes(chosen, length, width);
  if (!TakeAnswer(chosen.productRef, answer)) return false;
  if (length == 0 && width == 0 && (chosen.height != 0 || chosen.width != 0)) {
    // An item without its sizes yet takes those the glass was chosen for,
    // priced as typed ones are.
    SetValue(MLENGTH, chosen.height);
    // Both sizes have to be in the controls before SETTOTAL prices them.
    SetValue(MWIDTH, chosen.width);
    SETTOTAL(true);
    ButtonEnable();
  }
  // Kept only after the glass was taken, so a refused choice leaves the earlier selection in
  // force. The form holds its own copy and does not depend on the wizard staying open.
  selection_ = std::make_shared<const didodevo::glassselection::ChosenGlass>(chosen);
  return true;
}

// Judges the wizard's glass again when the item is saved, because sizes or group may have changed
// since it was taken. With no selection, or with another stock chosen, there is nothing to hold it
// to.
bool ORDERITEMFORM::SelectionHolds(int length, int width, int productRef, int group) {
  // Only the wizard's own glass is judged by its selection: another stock
  // chosen since is the user's.
  if (!selection_ || productRef != selection_->productRef) return true;
  const HandBackAnswer answer = JudgeAtSizes(*selection_, length, width);
  // Being the right glass is not enough: the item must also stand in the group the judgement
  // names. A toughened row answered with group 5 fails while the item is in group 1, and the
  // message below names both.
  if (answer.group == group) return true;
  if (answer.group == 0) {
    pel2dll::WarningMessage(answer.refusal);
    return false;
  }
  // The stock in another group is another glass: an annealed sheet in
  // Sheets is not the toughened glass of a toughened row.
  const auto name = [](int code) {
    for (const didodevo::settings::CodePair& p : didodevo::settings::ASTOCKTYPES(true))
      if (p.code == code) return p.text;
    // A group missing from the list of types is shown by its number.
    return std::to_string(code);
  };
  const std::optional<HandBackStock> stock = ChosenStock(productRef);
  pel2dll::WarningMessage(
      (stock ? runtime::AllTrim(stock->product) : std::string("The Stock Item")) + " Is The Chosen " +
      GlassKindText(selection_->glass.thickness, RowGlassKind(selection_->glass.code)) + " In " + name(answer.group) +
      " Only, Not In " + name(group) + " - Please Choose It In " + name(answer.group));
  return false;
}

// Adds the texts below the notes already there, one to a line, and ends with a line break even
// when there are none. Notes "A" with texts "B" and "C" become three lines in that order.
void ORDERITEMFORM::SETDIDODEVO(const std::vector<std::string>& texts) {
  std::string notes = MNOTES->plainText();
  for (const std::string& t : texts) notes += "\r\n" + t;
  notes += "\r\n";
  (void)MNOTES->setStoredText(notes);
  MNOTES->show();
}

}  // namespace didodevo::orders
