#pragma once
// ORDERITEMFORM: the "Details" page of the order item details window: one
// item line of an order or a quote. The user picks a stock type and a stock
// item, a stock size or a free size, the pieces (and, in Accounts
// Receivable, the delivered pieces), sees the nine price levels of the
// stock and the client's special prices, and lists processing services in
// a grid; every change re-prices the item at once.
//
// The form writes nothing itself: a save (SAVEITEM, run by the details
// window while it holds the document header and the client in one change)
// fills one row of the item buffer from the form and hands it, with the
// listed services, to the item writer. The listed services are rows of the
// form's own buffer until then; the services already stored count through
// the item's SERVICES.
//
// Prices show only to a user who may see order prices (USERORDERPRICE):
// without that right the level rates, special prices and amounts are blank.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_buffer.h"
#include "didodevo/orders/windows/item_form_shape.h"
#include "didodevo/orders/item_form_sizes.h"
#include "didodevo/orders/item_writer.h"
#include "didodevo/pricing/windows/service_link_itemform.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "platform/gui/services.h"
#include "platform/xbase/mem_table.h"
#include "quillet/quillet_edit.h"

namespace richtext {
class NotesEditor;
}
namespace didodevo::glassselection {
struct ChosenGlass;
}

namespace didodevo::orders {

namespace items {
class ItemWriter;
}

// Document kinds of the item windows.
enum DocKind { kOrderDoc = 1, kContractDoc = 2, kQuoteDoc = 3 };

// What the item form hands the item writer for one save.
struct ItemSaveRequest {
  peldll::dbServerData* items = nullptr;         // the document's item table (an edit stands on the item)
  peldll::dbServerData* serviceLines = nullptr;  // the item services the change holds the lines on
  bool replaceServices = false;                  // the item's stored services go for the listed ones
  int priority = 0;
  bool adding = false;
  xbase::MemTable* buffer = nullptr;       // the rows to write
  peldll::dbServerData* header = nullptr;  // the order (INVOICE) or quote (QINVOICE)
  didodevo::COMPANYPARENT* client = nullptr;
  int docKind = kOrderDoc;
  // A quote's re-total in the change (the details window's); none: not re-totalled.
  items::QuoteRetotal quoteRetotal;
  std::string notes;
  std::string userId;
  didodevo::pricing::ServiceBuffer services;  // empty: none passed
  pel3dll::ScopedChange* within = nullptr;
  items::ItemWriter* writer = nullptr;  // kept by the form until the change ends
  bool* told = nullptr;                 // set when the writer told the user why it refused
  // An edit: the item's values as the form loaded them (the writer leaves
  // a column the user did not change as the record holds it now).
  std::map<std::string, runtime::Value> loaded;
  // An edit: the row as the form loaded it, compared at the commit.
  pel3dll::LoadedRow* loadedRow = nullptr;
};
// The writer: true when every row was written; the saved item's record is
// current on items then.
using ItemWriter = std::function<bool(const ItemSaveRequest&)>;
// The item library's writer unless one is set (tests set their own).
void SetItemWriter(ItemWriter writer);
const ItemWriter& CurrentItemWriter();
// The item library's writer (ITEMSAVETEMPLATE) over a request of an order
// or a quote; it re-totals the order and books the client, or re-totals the
// quote, in the same change.
bool LibraryWriter(const ItemSaveRequest& request);

// The supervisor's code check of a save below the minimum rate: given the
// rate, the minimum, the stock text and the save, it answers whether the
// item was saved (the settings offer their check, with its tries, dialog
// and client history lines).
struct MinimumRateCheck {
  double rate = 0;
  double minimum = 0;
  std::string stockText;
  xbase::DataServer* client = nullptr;
  xbase::DataServer* header = nullptr;
  // Saves the item; its DELREF, or nullopt when it was not saved.
  std::function<std::optional<double>()> save;
};
inline constexpr gui::Service<bool(const MinimumRateCheck&)> kMinimumRateAuthoriser{"MinimumRateAuthoriser"};

// Told when authorisation is on and no minimum rate could be found.
inline constexpr const char* kNoMinimumRateText =
    "No Minimum Rate Could Be Found For This Stock Item - The Item Cannot Be Saved Without A Supervisor's Rate";

// Whether a stock item (its thickness and whether it is laminated, by its
// type or name) is the glass of a wizard row (its thickness and glass-type
// code): the wizard's suggestion carries a number of the glass stock, which
// a stock item of the same number need not be. Never thinner than the row,
// laminated exactly when the row is.
bool StockIsChosenGlass(double stockThick, bool stockLaminated, double rowThick, int glassCode);

// A glass's kind as the safety-glass tables tell them apart: its make-up
// and its treatment.
enum class GlassTreatment { kAnnealed, kHeatStrengthened, kToughened };
struct GlassKind {
  bool laminated = false;
  GlassTreatment treatment = GlassTreatment::kAnnealed;
  bool operator==(const GlassKind&) const = default;
};
// The kind a wizard row's glass-type code stands for (a toughened row of
// one table carries the laminated-thick bit beside its own).
GlassKind RowGlassKind(int glassCode);
// "8 mm Toughened Laminated Glass" and the like.
std::string GlassKindText(const std::string& thickness, GlassKind kind);

// A stock item as the hand-back judges it.
struct HandBackStock {
  double thick = 0;
  int type = 0;  // its own product group
  std::string product, toughName;
  double tough1 = 0;  // above 0 (or a toughened name) when it may be toughened
};
// What the item takes from a wizard row: the product group, or 0 and the
// words of the refusal. A glass weaker than the row, or of another kind,
// is never taken: an annealed sheet that may be toughened goes into the
// toughened group for a toughened row; any other mismatch is refused.
struct HandBackAnswer {
  int group = 0;
  std::string refusal;
};
HandBackAnswer HandBackGlass(const HandBackStock& stock, const std::string& rowThickness, int glassCode, int formGroup);

class ORDERITEMFORM;

// Told when a template item is saved without the lines of its dialog.
inline constexpr const char* kNoTemplateLinesText = "Template Has No Lines To Save - Choose The Template Again";

// One line of a multi-line template (23 values, by position: stock type,
// stock, pieces, length, width, rate, the five process counts, component
// flag, the five process services, sold-as, assembly station, label text,
// cutting station (below 0: no cutting), made-up definition, stamp
// position).
using PanelLine = runtime::Array;
// The multi-line item template dialog for a template stock: the lines it
// leaves (none when the user gave up). Installed by the template dialog;
// without one a template stock opens nothing.
using TemplateDialog = std::function<std::vector<PanelLine>(ORDERITEMFORM& form, int templateRef)>;
void SetTemplateDialog(TemplateDialog dialog);

class ORDERITEMFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // page: the item window, on its own item (its record is read only by
  // GETDATA); order, client: the document header (an order, or a quote for
  // kQuoteDoc) and its client.
  ORDERITEMFORM(peldll::PageOf page, bool newItem, peldll::dbServerData* order, didodevo::COMPANYPARENT* client,
                int docKind);
  ~ORDERITEMFORM() override;

  // --- controls (named as the item record's fields they show)
  peldll::PelcomboBox* PRODUCTGROUP = nullptr;
  didodevo::stock::BCESTOCK* MPRODUCTREF = nullptr;
  didodevo::stock::BCESTOCK* MPRODUCTREFO = nullptr;
  peldll::PelcomboBox* STOCKSIZEBOX = nullptr;
  QCheckBox* SUPPLYFIT = nullptr;
  QCheckBox* MBLOCKRATE = nullptr;
  quil::quillet *MPIECES = nullptr, *MDELIVERED = nullptr, *MLENGTH = nullptr, *MWIDTH = nullptr;
  QLabel *MOLENGTH = nullptr, *MOWIDTH = nullptr;
  quil::quillet *MMETRES = nullptr, *MMINFACTOR = nullptr, *MUNITCOST = nullptr, *MDISCOUNT = nullptr;
  quil::quillet *MNETT = nullptr, *MSERVICES = nullptr, *MDEBIT = nullptr;
  QLineEdit *MSHAPEFILE = nullptr, *MDESCRIPT = nullptr, *MDEPARTMT = nullptr;
  peldll::PelcomboBox* MSTAMPPOS = nullptr;
  richtext::NotesEditor* MNOTES = nullptr;
  QListWidget* MSPECIALPRICE = nullptr;
  QLabel *MARKUPLABEL = nullptr, *MARKUPRATE = nullptr, *MARKUPPRICE = nullptr;
  std::array<QLabel*, 9> MARKUPLABELS{};
  std::array<QLabel*, 9> MARKUPPRICES{};
  QPushButton *LAUNCHBUTTON = nullptr, *CHECKDIDODEVO = nullptr;
  QTableWidget* BSERVICE = nullptr;
  QCheckBox* MSERVICEPROP = nullptr;

  // --- values (0 for an empty box)
  double Value(const quil::quillet* box) const;
  void SetValue(quil::quillet* box, double value);
  int StockType() const;
  int StockSizeCode() const;

  // --- loading and state
  void GetData() override;
  // Turns the form into a new-item form for the next item: the stock,
  // rates, discount, notes and listed services stay.
  void RESET();
  bool newItem() const { return lNewItem; }
  bool resetting() const { return lResetting; }

  // --- stock and size choice
  void SETGROUP();
  void SETSTOCKBOX(bool sizeChosen);
  void SETSTOCKSIZE(int productRef, int stockType);
  const std::vector<StockSizeEntry>& stockSizes() const { return aStockSizes; }
  // The stock chosen on the stock chooser, as picking it does.
  void ChooseStock(int productRef);
  // A stock type, as picking it in "Stock Type:" does.
  void ChooseStockType(int type);
  // A stock size entry (by its code; 0: none), as picking it does.
  void ChooseStockSize(int itemCode);
  // The supply-and-fit unit price for the item, 0 when it does not apply;
  // adds the service's comments to the notes once.
  double SFITSERVICE();

  // --- pricing while typed
  void SETTOTAL(bool sizeChanged);
  double SETVOLUME(int length, int width, int pieces, int soldAs);
  void CHECKSPECIAL(int productRef, int stockType, int soldAs);
  void DISPLAYMARKUPLABEL(const std::vector<std::string>& names);
  void DISPLAYMARKUPPRICE(const std::array<double, 9>& rates);
  void RESETCOST();
  // The document header and its client the form was opened on.
  peldll::dbServerData* order() const { return oOrder; }
  int docKind() const { return nDocKind; }
  didodevo::COMPANYPARENT* client() const { return oClient; }
  double unitCost() const { return nUnitCost; }
  double baseCost() const { return nBaseCost; }
  double minFactor() const { return nMinFactor; }
  double minimumRate() const { return nMinimumRate; }

  // --- field changes (leaving a control)
  void EditFocusChange(QWidget* control);
  // A special-price line chosen.
  void ChooseSpecialPrice(int row);
  // "Sub-Total:" left: the unit rate worked back from the typed nett (an
  // entry that leaves nothing to divide by is refused with a message).
  void TypedNett();
  void TypedUnitCost();
  void TypedDiscount();
  // The surcharge of an oversize piece, kept apart from the user's discount,
  // and the one percentage the item stores for both.
  double surcharge() const { return nSurcharge; }
  double storedDiscount() const { return nStoredDiscount; }

  // --- services listed on the form
  didodevo::pricing::ServiceBuffer& serviceBuffer() { return oServiceBuffer; }
  void SERVICEBALANCE();
  void SETSERVICEADD(bool add) { lServiceAdd = add; }
  bool servicesChanged() const { return lServicesChanged; }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM();
  Q_INVOKABLE void DELETERECORD();
  void RESETSERVICECOSTS();
  void APPLYBUTTONSET();
  // The item as typed, for the service forms.
  didodevo::pricing::ItemEntry ItemEntered();

  // --- saving (the details window holds the header and client in within)
  // True when the item was written.
  // items, services: the item and item-service tables of the form's kind.
  bool SAVEITEM(peldll::dbServerData& items, peldll::dbServerData& services, bool adding,
                pel3dll::ScopedChange& within);
  bool SAVEITEMDATA(peldll::dbServerData& items, peldll::dbServerData& services, bool adding,
                    pel3dll::ScopedChange& within);
  // The quote's re-total the save runs in its change (set by the details window).
  items::QuoteRetotal quoteRetotal;
  // The contract of a contract item (set by its window): the line's JOBREF,
  // the made-up item's components and the header the writer holds.
  peldll::dbServerData* oJob = nullptr;
  // After the details window's change: committed, the form is in change
  // mode on the saved item, the listed services go unless retained and the
  // size hint shows; not committed, everything typed and listed stays. The
  // item buffer is empty either way.
  void AfterSave(bool committed);
  xbase::MemTable& itemBuffer() { return *oItemBuffer; }

  // --- outside programs
  Q_INVOKABLE void LAUNCHBUTTONCLICK();
  Q_INVOKABLE void CHECKDIDODEVOCLICK();
  void SETDIDODEVO(const std::vector<std::string>& texts);
  // The template field left: a template stock opens the multi-line template
  // dialog (its lines saved at once through the owner's saveTemplate); a
  // made-up item definition of it gives the item its stock, sizes and rate.
  void TemplateLeft();
  // The lines of a completed multi-line template into the item buffer.
  void SAVEAPANELS();
  std::vector<PanelLine> APANELS;
  std::function<void()> saveTemplate;
  bool templateReady() const { return lTemplateReady; }
  double construcRef() const { return nConstrucRef; }
  double minPiecePrice() const { return nMinPiecePrice; }

  // The selection wizard's "Save": the stock item of the suggestion's
  // number, taken only from a row with a thickness and only when it is that
  // glass, in the product group of the row's treatment (HandBackGlass);
  // otherwise nothing is taken and the user is told. True when the form
  // took it.
  bool TakeChosenGlass(int productRef, const std::string& thickness, int glassCode);
  // The same for the wizard's whole hand-back, judged at the item's own
  // sizes: a glass chosen for other sizes is taken only when the selection
  // worked out again at the item's sizes gives it, else refused in words
  // naming both; an item without sizes takes those the glass was chosen
  // for. The selection is kept, and the item's save judges the glass again
  // when the sizes have changed since.
  bool TakeChosenGlass(const didodevo::glassselection::ChosenGlass& chosen);

  // The owner's Apply button hides while services wait on the form.
  std::function<void(bool hide)> setApplyButton;
  // How the shape generator runs (tests give their own).
  ShapeRunner shapeRunner;
  // Where the selection wizard's data lives (its glass stock table).
  std::string selectionDataFolder;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Build's parts, in order: the controls (their order the tab order), the
  // item's grid, the pricing column and the reactions to the controls.
  void Build();
  void MakeControls();
  QGridLayout* ItemGrid();
  QVBoxLayout* PricingColumn();
  void ConnectControls();
  // SAVEITEMDATA's parts: the size checks (they inform only), and the item
  // buffer's row from the form (returns the item's priority).
  void CheckSizes(int length, int width, int productRef, int ntype, int sold);
  int PutBufferRow(int length, int width, int productRef, int ntype, int sold, bool adding);
  void ShowServices();
  void ShowMoney(quil::quillet* box, double value);
  std::string NotesText() const;
  xbase::DataServer* Item() const { return server(); }
  double ItemNum(const char* column) const;
  bool StockFound(int productRef);

  peldll::dbServerData* oOrder;
  didodevo::COMPANYPARENT* oClient;
  int nDocKind;
  std::unique_ptr<didodevo::STOCKLOOKUP> oStock;
  std::unique_ptr<didodevo::SERVICE> oService;
  std::unique_ptr<didodevo::PRICELOOKUP> oPrice;
  std::unique_ptr<didodevo::GLASS> oGlass;
  std::unique_ptr<didodevo::GCP> oGcp;
  std::unique_ptr<xbase::MemTable> oItemBuffer;
  didodevo::pricing::ServiceBuffer oServiceBuffer;

  bool lNewItem = false;
  bool lResetting = true;
  int nProductRef = 0;
  int nProductGroup = 0;
  std::string cStockSize;
  std::vector<StockSizeEntry> aStockSizes;
  bool lStockChanged = false;
  bool lSpecial = false;
  bool lCut = false;
  double nUnitCost = 0;
  double nBaseCost = 0;
  double nMinFactor = 1;
  int nIgu = 0;
  bool lTempCost = false;
  std::string cLabelLet;
  bool lServicesChanged = false;
  bool lServiceAdd = false;
  double nMinPiecePrice = 0;
  double nConstrucRef = 0;
  bool lProductChanged = false;
  bool lTemplateReady = false;
  bool lLoadingTemplate = false;
  int nTemplateRef = 0;
  double nMinimumRate = 0;
  double nSurcharge = 0;
  double nStoredDiscount = 0;
  // The edited item's values as GetData loaded them, for the save's
  // changed-columns rule.
  std::map<std::string, runtime::Value> loadedValues_;
  // The same row, for the save's change to compare at its commit.
  pel3dll::LoadedRow loadedRow_;
  // The stamp position's and the stock size's choice as loaded (by column).
  std::map<std::string, int> loadedIndex_;
  bool supplyFitService_ = false;
  bool hintSize_ = false;
  std::unique_ptr<items::ItemWriter> writer_;
  // The wizard's hand-back the item's glass came from; null when none did.
  std::shared_ptr<const didodevo::glassselection::ChosenGlass> selection_;
  // The stock item as the hand-back judges it; none when it is not found or inactive.
  std::optional<HandBackStock> ChosenStock(int productRef);
  // The hand-back of a stock for a row, or for the chosen glass at these sizes.
  HandBackAnswer JudgeGlass(int productRef, const std::string& thickness, int glassCode);
  HandBackAnswer JudgeAtSizes(const didodevo::glassselection::ChosenGlass& chosen, int length, int width);
  // Puts the stock on the item in the answer's group, or tells the refusal.
  bool TakeAnswer(int productRef, const HandBackAnswer& answer);
  // The save's step: false (told) when the item still carries the wizard's
  // glass and the selection at its sizes as they are now would not give it,
  // or would give it in another product group.
  bool SelectionHolds(int length, int width, int productRef, int group);
  std::vector<QLabel*> moneyLabels_;
};

}  // namespace didodevo::orders
