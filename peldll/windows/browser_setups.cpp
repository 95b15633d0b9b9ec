#include "peldll/windows/browser_setups.h"

#include "peldll/app/palette.h"
#include "peldll/tables/corvan_glass_stock.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

void Captions(BBROWSERCOLOR& g, std::initializer_list<std::pair<const char*, const char*>> captions) {
  for (const auto& [field, caption] : captions) {
    if (grid::GridColumn* c = g.getColumn(field)) c->setCaption(QString::fromUtf8(caption));
  }
}

void Width(BBROWSERCOLOR& g, const char* field, int width) {
  if (grid::GridColumn* c = g.getColumn(field)) c->setWidth(width);
}

// A logical field's rows in a colour, shaded on even rows (by record number
// or order position, as the text says).
std::vector<grid::ColorCondition> FlagColours(BBROWSERCOLOR& g, xbase::DataServer& s, const std::string& flag,
                                              const std::string& parity, int palette) {
  return {grid::ColorCondition::FromText(s, flag + " .and. " + parity, G4ToColor(palette), g.GetAlternative()),
          grid::ColorCondition::FromText(s, flag, G4ToColor(palette))};
}

}  // namespace

void LetterBrowser(BBROWSERCOLOR& g, xbase::DataServer& letters) {
  g.use(&letters, {"LETTERNAME", "LETTERFILE", "ESUBJECT", "KEY", "PRINTEXT"});
  Captions(g, {{"LETTERNAME", "Letter"}, {"LETTERFILE", "File Name And Path"}, {"ESUBJECT", "Email Subject"}});
  g.setSelectionMode(grid::SelectionMode::kSingle);
  g.SetColorCondition({});
  g.SetWindow({{"LETTERNAME", 0, 1, "lstname"}}, {}, 0);
}

void ReportFileBrowser(BBROWSERCOLOR& g, xbase::DataServer& reports) {
  g.use(&reports, {"TITLE", "ORIGNAME", "USERNAME", "LCUSTOM", "PNAME", "PBIN", "ADDED", "EDITED", "LABELFILE"});
  Captions(g, {{"TITLE", "Name"},
               {"ORIGNAME", "Original"},
               {"USERNAME", "Customised"},
               {"LCUSTOM", "Use Cust."},
               {"PNAME", "Printer"},
               {"PBIN", "Paper Bin"},
               {"ADDED", "Added"},
               {"EDITED", "Edited"},
               {"LABELFILE", "Labels"}});
  g.SetColorCondition(FlagColours(g, reports, "Server:lcustom", "server:recno%2 = 0", 37));
  g.setSelectionMode(grid::SelectionMode::kSingle);
  g.SetWindow({{"TITLE", 0, 1, "title"}}, {997}, 0);
}

void LoanBookBrowser(BBROWSERCOLOR& g, xbase::DataServer& loanBook) {
  g.use(&loanBook, {"LOANNAME", "LOANOWNER", "CREATED", "CURRENT", "LOANREF"});
  g.setSelectionMode(grid::SelectionMode::kSingle);
  Captions(g, {{"LOANNAME", "Loan Book Name"},
               {"LOANOWNER", "Loan Book Owner"},
               {"CREATED", "Created"},
               {"CURRENT", "Completed"},
               {"LOANREF", "Reference"}});
  Width(g, "CURRENT", 80);
  Width(g, "LOANREF", 80);
  g.SetColorCondition(FlagColours(g, loanBook, "Server:current", "server:orderkeyno%2 = 0", 37));
  g.SetWindow({{"LOANNAME", 0, 1, "lbname"}}, {}, 0);
}

void TablesBrowser(BBROWSERCOLOR& g, xbase::DataServer& tables) {
  g.use(&tables, {"TITLE", "ELEMENTS"});
  Captions(g, {{"TITLE", "Table Name"}, {"ELEMENTS", "Elements"}});
  g.SetColorCondition({});
  g.SetWindow({{"TITLE", 0, 1, "title"}}, {}, 0);
}

void PostCodeBrowser(BBROWSERCOLOR& g, xbase::DataServer& postCodes, bool sortable) {
  g.use(&postCodes, {"POSTCODE", "SUBURB", "STATE"});
  g.setSelectionMode(grid::SelectionMode::kSingle);
  g.SetColorCondition({});
  std::vector<SearchField> fields;
  if (sortable) fields = {{"SUBURB", 0, 1, "pcode"}, {"POSTCODE", 0, 2, "pcoden"}};
  g.SetWindow(fields, {}, 0);
}

void ScannedDocumentsBrowser(BBROWSERCOLOR& g, xbase::DataServer& scanned) {
  g.use(&scanned, {"DESCRIPT", "FILENAME", "SAVED"});
  Captions(g, {{"DESCRIPT", "Description"}, {"FILENAME", "File Name"}, {"SAVED", "Saved"}});
  Width(g, "DESCRIPT", 350);
  Width(g, "FILENAME", 350);
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
}

void StockBrowser(BBROWSERCOLOR& g, CorvanGlassStock& stock) {
  g.setRowHeightMax(80);
  g.use(&stock, {"PRODUCT", "THICK", "PRODUCTREF", "MAXHEIGHT", "MAXWIDTH", "MAXTHEIGHT", "MAXTWIDTH"});
  PelGroupColumn stockGroup(g, QStringLiteral("Stock"), "STOCKGROUP");
  PelGroupColumn types(g, QStringLiteral("Allowable Stock Types"), "TYPEGROUP");
  PelGroupColumn maximum(g, QStringLiteral("Maximum Size"), "MAXGROUP");
  PelGroupColumn tough(g, QStringLiteral("Max. Tough Size"), "TOUGHGROUP");
  const std::tuple<const char*, const char*, int, PelGroupColumn*> plain[] = {
      {"PRODUCT", "Name", 0, &stockGroup},
      {"THICK", "Thickness", 70, &stockGroup},
      {"PRODUCTREF", "Reference", 70, &stockGroup},
      {"MAXHEIGHT", "Height", 50, &maximum},
      {"MAXWIDTH", "Width", 50, &maximum},
      {"MAXTHEIGHT", "Height", 50, &tough},
      {"MAXTWIDTH", "Width", 50, &tough}};
  for (const auto& [field, caption, width, group] : plain) {
    grid::GridColumn* c = g.getColumn(field);
    if (!c) continue;
    c->setCaption(QString::fromUtf8(caption));
    if (width > 0) c->setWidth(width);
    group->AddColumn(c);
  }
  using Predicate = bool (CorvanGlassStock::*)();
  const std::tuple<const char*, Predicate> kinds[] = {
      {"Annealed", &CorvanGlassStock::ShowAnnealed},
      {"Toughened", &CorvanGlassStock::ShowToughened},
      {"Heat Strengthened", &CorvanGlassStock::ShowHeatStrengthened},
      {"Laminated", &CorvanGlassStock::ShowLaminated},
      {"Lam Toughened", &CorvanGlassStock::ShowToughenedLam},
      {"Lam Heat Strengthened", &CorvanGlassStock::ShowHeatStrengthenedLam},
      {"Laminated Thick", &CorvanGlassStock::ShowLaminatedD},
      {"Patterned", &CorvanGlassStock::ShowPatterned},
      {"Obscure", &CorvanGlassStock::ShowObscure},
      {"Low Energy", &CorvanGlassStock::ShowLowEnergy},
      {"Mirror", &CorvanGlassStock::ShowMirror},
      {"Vinyl Back Mirror", &CorvanGlassStock::ShowVBMirror}};
  int position = 4;
  for (const auto& [caption, predicate] : kinds) {
    const Predicate p = predicate;
    grid::GridColumn* c = g.addColumn(grid::GridColumn(runtime::Upper(caption), 'L', [p](xbase::DataServer& s) {
      auto* glass = dynamic_cast<CorvanGlassStock*>(&s);
      return runtime::Value(glass != nullptr && (glass->*p)());
    }));
    c->setCaption(QString::fromUtf8(caption));
    c->setWidth(60);
    g.openColumn(c, position++);
    types.AddColumn(c);
  }
  g.SetColorCondition({});
  g.SetWindow({{"PRODUCT", 0, 1, "product"}}, {}, 0);
}

void DataFileEditBrowser(BBROWSERCOLOR& g, xbase::DataServer& table, std::vector<SearchField> searchFields,
                         const std::vector<xbase::FieldSpec>& fields) {
  std::vector<std::string> names;
  for (const xbase::FieldSpec& f : fields) names.push_back(f.name);
  g.use(&table, names);
  if (names.empty()) {
    // No description: no columns at all.
    while (g.openColumnCount() > 0) g.closeColumn(g.getOpenColumn(1));
  }
  g.SetColorCondition(FlagColours(g, table, "Server:deleted", "server:orderkeyno%2 = 0", 128));
  for (const xbase::FieldSpec& f : fields) {
    if (grid::GridColumn* c = g.getColumn(f.name)) c->setCaption(QString::fromStdString(runtime::Proper(f.name)));
  }
  g.SetWindow(std::move(searchFields), {}, 0);
}

PelGroupColumn::PelGroupColumn(BBROWSERCOLORBASE& g, QString caption, std::string name)
    : caption_(std::move(caption)), name_(std::move(name)) {
  g.setGroupView(g.GroupView());
}

void PelGroupColumn::AddColumn(grid::GridColumn* column) {
  if (column) column->setGroup(name_, caption_);
}

}  // namespace peldll
