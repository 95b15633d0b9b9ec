#include "peldll/windows/bbrowser_color.h"

#include <QAction>

#include "peldll/app/corvan_menu.h"
#include "peldll/app/palette.h"
#include "peldll/windows/server_tables.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/command_dispatch.h"
#include "platform/grid/server_context.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "peldll/windows/typed_date.h"

namespace peldll {

namespace {

const std::string kPunctuation = std::string("!@#$%&(){}[];:,.?<>'+=*") + "\"/\\-_`~^|";

// The text keeps 4.5:1 against the background as painted (blended over
// the grid's white), whatever the scheme pairs it with.
grid::ViewStyle View(const QColor& fore, const QBrush& back, const QFont& font, int blend, int lines = 0) {
  grid::ViewStyle v;
  v.background = back;
  v.blend = blend;
  v.foreground = ReadableText(fore, v.backgroundOver(QColor(255, 255, 255)));
  v.font = font;
  v.gridLines = lines;
  return v;
}

bool IsArrayServer(xbase::DataServer* s) { return s && dynamic_cast<xbase::MemTable*>(s) != nullptr; }

}  // namespace

BBROWSERCOLORBASE::BBROWSERCOLORBASE(QWidget* owner)
    : grid::GlassGrid(owner), ownerWidget_(owner), owner_(dynamic_cast<GridOwner*>(owner)) {
  RegisterTableObjectsWithGrids();
  SetColors();
  // The row count follows the rows: an add, a delete, an import, another
  // workstation's change.
  connect(this, &grid::GlassGrid::rowsRenewed, this, &BBROWSERCOLORBASE::CountFooterRenew);
}

BBROWSERCOLORBASE::~BBROWSERCOLORBASE() = default;

void BBROWSERCOLORBASE::RefreshSuspend() {
  if (refreshSuspended_++ == 0) setAutoRefreshTime(0);
}

void BBROWSERCOLORBASE::RefreshResume() {
  if (refreshSuspended_ == 0) return;
  if (--refreshSuspended_ == 0) setAutoRefreshTime(wantedRefresh_);
}

void BBROWSERCOLORBASE::SetRefreshTime(int ms) {
  wantedRefresh_ = std::max(0, ms);
  if (refreshSuspended_ == 0) setAutoRefreshTime(wantedRefresh_);
}

void BBROWSERCOLORBASE::SetColorCondition(std::vector<grid::ColorCondition> conditions) {
  for (grid::ColorCondition& c : conditions) {
    c.setSelectedForeground(G4ToColor(15));
    addColorCondition(std::move(c));
  }
  addColorCondition(grid::ColorCondition::EvenRows(std::nullopt, oAlternateBrush));
  refresh();
}

void BBROWSERCOLORBASE::SetColors() {
  const BrowserSettings s = CurrentBrowserSettings();
  const ColourScheme scheme =
      nGridModule == 0 ? SysOwnerColour(owner_ ? owner_->GridOwnerColour() : 0) : SysModuleGridArray(nGridModule);
  QFont normal, boldA, boldB, large;
  if (s.font == 0 && s.textPitch == 0) {
    normal = QFont(QStringLiteral("MS Sans Serif"), 9);
    large = QFont(QStringLiteral("MS Sans Serif"), 10);
  } else {
    normal = SettingsFont(s.font, s.textPitch);
    large = SettingsFont(s.font, s.textPitch > 0 ? s.textPitch + 1 : 0);
  }
  boldA = normal;
  boldA.setBold(true);
  boldB = boldA;
  large.setBold(true);

  // The lightened shade: the scheme colour itself is as strong as a caption.
  oAlternateBrush = G4ToBackground(scheme.window);
  oCaptionBrush = G4ToBrush(scheme.menu);
  oCaptionColour = G4ToColor(scheme.text);
  setSelectedBackground(G4ToBrush(scheme.background));
  setCaptionView(View(oCaptionColour, oCaptionBrush, s.titleBold ? boldA : normal, 100, s.gridCaption));
  oHighlightDarkView = View(oCaptionColour, oCaptionBrush, boldB, 45);
  oHighlightNormalView = View(oCaptionColour, oCaptionBrush, normal, 25);
  grid::ViewStyle data = dataView();
  data.gridLines = s.gridData;
  setDataView(data);
  oSearchView = View(oCaptionColour, oCaptionBrush, boldA, 100);
  setTitleView(View(G4ToColor(15), G4ToBrush(scheme.background), large, 100, s.gridCaption));
  oGroupView = View(oCaptionColour, oCaptionBrush, large, 100, s.gridCaption);
  setFooterView(oGroupView);
}

void BBROWSERCOLORBASE::GridSet(int scheme) {
  nGridModule = scheme;
  SetColors();
}

void BBROWSERCOLORBASE::RowVariable(bool on) { setRowHeightVariable(on); }

void BBROWSERCOLORBASE::runOwnerCommand(const std::string& symbol) {
  if (ownerWidget_) gui::InvokeCommand(ownerWidget_, QString::fromStdString(symbol));
}

void BBROWSERCOLORBASE::SetWindow(std::vector<SearchField> fields, const std::vector<int>& contextGroups, int frozen) {
  const ColourScheme memoScheme = nGridModule == 0 ? SysModuleColour() : SysModuleGridArray(nGridModule);
  aSearchFields.clear();
  nSearchPos = 0;
  openOrderKept_ = false;
  goTop();
  if (owner_) owner_->SetlBAS(IsArrayServer(server()));

  sortMenu_.reset();
  if (!fields.empty()) {
    sortMenu_ = std::make_unique<QMenu>();
    QMenu* sub = sortMenu_->addMenu(QStringLiteral("Context"));
    int i = 0;
    for (SearchField& f : fields) {
      ++i;
      SearchFieldPut(f);
      grid::GridColumn* c = getOpenColumn(aSearchFields.back().column);
      if (c) {
        const std::string symbol = "ColumnSort" + std::to_string(i);
        QAction* a = sub->addAction(c->caption() + QStringLiteral(" Sort"));
        connect(a, &QAction::triggered, this, [this, symbol] { runOwnerCommand(symbol); });
      }
    }
    sub->addSeparator();
    connect(sub->addAction(QStringLiteral("Next Sortable Column (^)")), &QAction::triggered, this,
            [this] { runOwnerCommand("TabKeyNext"); });
    connect(sub->addAction(QStringLiteral("Previous Sortable Column (^)")), &QAction::triggered, this,
            [this] { runOwnerCommand("TabKeyPrevious"); });
    // The list keeps the index it opened in (the Full List of clients shows
    // closed clients too); only a server in no index takes the first sort's.
    if (server() && server()->orderNumber() != 0) {
      const SearchField& first = aSearchFields.front();
      nSearchPos = 1;
      nSearchType = first.kind;
      oSearchColumn = getOpenColumn(first.column);
      openOrderKept_ = true;
      if (oSearchColumn) {
        oSearchColumn->setCaptionView(oSearchView);
        oSearchColumn->setCaptionSortMarker(grid::DescendingOf(*server()) ? grid::kSortDescending
                                                                          : grid::kSortAscending);
        nSearchLength = oSearchColumn->length();
        FooterPut(oSearchColumn);
      }
      SearchKeyReSet();
    } else {
      SearchFieldSet(1);
    }
  }
  if (frozen != 0) setFrozenColumns(frozen);

  contextMenu_.reset();
  if (!contextGroups.empty()) {
    if (CorvanMenu* main = ShellMenu()) contextMenu_ = main->ContextMenuGet(contextGroups);
  }
  QMenu* windowMenu = contextMenu_ ? contextMenu_->qmenu() : nullptr;
  setContextMenu(grid::ContextPlace::kCaption, sortMenu_.get());
  setContextMenu(grid::ContextPlace::kData, windowMenu);
  setContextMenu(grid::ContextPlace::kRowSelector, windowMenu);

  for (int pos = 1; pos <= openColumnCount(); ++pos) {
    grid::GridColumn* c = getOpenColumn(pos);
    if (c->propertyExist("EmptyValueCondition")) {
      c->setSuspendEmptyValues(c->propertyGet("EmptyValueCondition").logic());
      continue;
    }
    c->setSuspendEmptyValues(true);
    if (c->computed()) continue;
    if (c->valType() == 'M') {
      c->setWordBreak(true);
      c->colorConditions().push_back(grid::ColorCondition::EvenRows(G4ToColor(16), G4ToBackground(memoScheme.window)));
      c->colorConditions().push_back(
          grid::ColorCondition([](grid::RowInfo& row) { return row.orderPosition % 2 != 0; }, G4ToColor(16)));
    } else if (c->valType() == 'N' && c->fieldSpec().decimals == 2) {
      c->setSuspendEmptyValues(false);
    }
  }
  refresh();
  SetWindowColumns();
}

void BBROWSERCOLORBASE::SetWindowColumns() {
  if (!owner_) return;
  const std::optional<int> min = owner_->GridWidthMinGet();
  if (!min || *min < 0) return;
  int extra = 30;
  if (server()) {
    const bool plain = IsArrayServer(server()) || server()->orderNumber() == 0;
    const uint32_t rows = plain ? server()->recCount() : server()->keyCount();
    if (static_cast<uint32_t>(visibleRowCount()) < rows) extra += 20;
  }
  int sum = 0;
  for (int pos = 1; pos <= openColumnCount(); ++pos) sum += getOpenColumn(pos)->width();
  if (sum != 0) owner_->GridSetWindowWidth(sum + selectionColumnWidth(), extra);
  setCurrentColumn(1);
}

void BBROWSERCOLORBASE::SearchFieldPut(SearchField field) {
  if (field.column == 0) {
    grid::GridColumn* c = getOpenColumn(field.field);
    field.column = c ? openColumnNo(c) : 0;
  }
  if (grid::GridColumn* c = getOpenColumn(field.column)) c->setCaptionSortMarker(grid::kSortAscending);
  aSearchFields.push_back(std::move(field));
}

void BBROWSERCOLORBASE::SearchFieldSet(int pos) {
  if (pos < 1 || pos > static_cast<int>(aSearchFields.size()) || !server()) return;
  const SearchField& f = aSearchFields[static_cast<size_t>(pos - 1)];
  if (pos != nSearchPos || openOrderKept_) {
    openOrderKept_ = false;
    nSearchPos = pos;
    if (!f.order.empty()) {
      server()->setOrder(f.order);
      if (owner_) owner_->RelationReset();
      goTop();
    }
    nSearchType = f.kind;
    oSearchColumn = getOpenColumn(f.column);
  } else {
    // The current field again: the order turns round, the row stays.
    grid::SetDescendingOn(*server(), !grid::DescendingOf(*server()));
    refresh();
  }
  if (oSearchColumn) {
    oSearchColumn->setCaptionView(oSearchView);
    oSearchColumn->setCaptionSortMarker(grid::DescendingOf(*server()) ? grid::kSortDescending : grid::kSortAscending);
    nSearchLength = oSearchColumn->length();
    FooterPut(oSearchColumn);
  }
  SearchKeyReSet();
}

void BBROWSERCOLORBASE::SearchKeyReSet() {
  nSearchNumber = 0;
  cSearchKey.clear();
  cSearchDate.clear();
}

void BBROWSERCOLORBASE::FooterPut(grid::GridColumn* column) {
  if (aSearchFields.empty() || !server()) return;
  if (!column && nSearchPos > 0) column = getOpenColumn(aSearchFields[static_cast<size_t>(nSearchPos - 1)].column);
  if (!column) return;
  countColumn_ = column->name();
  column->setFooter(CountText());
  if (footerHeight() == 0) setFooterVisible(true);
  // The footer only: the rows were read by whoever changed them.
  recalculate();
}

QString BBROWSERCOLORBASE::CountText() {
  std::string text = "R: " + std::to_string(server()->keyCount());
  if (selectionRowCount() > 1) text += " S: " + std::to_string(selectionRowCount());
  return QString::fromStdString(text);
}

void BBROWSERCOLORBASE::CountFooterRenew() {
  if (countColumn_.empty() || !server()) return;
  grid::GridColumn* c = getColumn(countColumn_);
  // Only while the footer still shows the count (a condition may have taken it).
  if (!c || !c->footer().startsWith(QStringLiteral("R: "))) return;
  const QString text = CountText();
  if (text == c->footer()) return;
  c->setFooter(text);
  recalculate();
}

void BBROWSERCOLORBASE::ContextMenuSet(const std::vector<std::pair<std::string, QString>>& items) {
  listMenu_ = std::make_unique<QMenu>();
  if (!items.empty()) {
    QMenu* sub = listMenu_->addMenu(QStringLiteral("Context"));
    for (const auto& [symbol, caption] : items) {
      const std::string s = symbol;
      connect(sub->addAction(caption), &QAction::triggered, this, [this, s] { runOwnerCommand(s); });
    }
  }
  setContextMenu(grid::ContextPlace::kData, listMenu_.get());
}

BBROWSERCOLORINT::BBROWSERCOLORINT(QWidget* owner) : BBROWSERCOLORBASE(owner) { SearchKeyReSet(); }

bool BBROWSERCOLORINT::seek(const runtime::Value& key) {
  if (!server()) return false;
  const bool found = server()->seek(key, true);
  followServer();
  return found;
}

void BBROWSERCOLORINT::SearchKey() {
  if (nSearchType == 0 || aSearchFields.empty() || nSearchPos == 0) return;
  grid::GridColumn* column = getOpenColumn(aSearchFields[static_cast<size_t>(nSearchPos - 1)].column);
  const QString prefix =
      QStringLiteral(" - Search Key : ") + (column ? column->caption().trimmed() : QString()) + QStringLiteral(" = ");
  auto caption = [&](const QString& s) { return owner_ && owner_->CaptionSet(s); };
  switch (nSearchType) {
    case 1: {
      if (owner_) {
        if (std::optional<std::string> base = owner_->BaseKeyGet()) cSearchBase = *base;
      }
      if (owner_) {
        // The seek runs only for an owner that shows the key.
        if (cSearchKey.empty()) {
          caption(QString());
        } else if (caption(prefix + QString::fromStdString(cSearchKey))) {
          seek(runtime::Value(runtime::Trim(runtime::Upper(cSearchBase + cSearchKey))));
        }
        owner_->OwnerSearchKey(cSearchKey);
      }
      return;
    }
    case 2:
      if (nSearchNumber == 0) {
        caption(QString());
      } else {
        seek(runtime::Value(static_cast<double>(nSearchNumber)));
        caption(prefix + QString::number(nSearchNumber));
      }
      return;
    case 3:
      if (cSearchDate.empty()) {
        caption(QString());
        return;
      }
      if (cSearchKey.size() == 8) {
        // Typed key by key: a whole date seeks, anything else waits.
        const TypedDate d = ReadTypedDate(cSearchDate);
        if (d.kind == TypedDate::Kind::kDate) seek(runtime::Value(d.date));
      }
      caption(prefix + QString::fromStdString(cSearchDate));
      return;
    case 4: {
      if (owner_) {
        if (std::optional<std::string> base = owner_->BaseKeyGet()) cSearchBase = *base;
      }
      if (nSearchNumber == 0) {
        caption(QString());
        return;
      }
      const std::string digits = std::to_string(nSearchNumber);
      const int d = static_cast<int>(digits.size());
      const int w = column ? column->length() : 0;
      for (int n = w - d; n >= 1; --n) {
        cSearchKey = runtime::Space(n) + digits;
        if (seek(runtime::Value(runtime::Trim(runtime::Upper(cSearchBase + cSearchKey))))) break;
      }
      caption(prefix + QString::fromStdString(cSearchKey));
      return;
    }
    default:
      return;
  }
}

void BBROWSERCOLORINT::SearchKeyReduce() {
  switch (nSearchType) {
    case 0:
      return;
    case 1:
      if (!cSearchKey.empty()) cSearchKey.pop_back();
      break;
    case 2:
    case 4:
      nSearchNumber /= 10;
      break;
    case 3:
      if (!cSearchKey.empty()) cSearchKey.pop_back();
      cSearchDate = cSearchKey.empty() ? std::string()
                                       : runtime::SubStr(cSearchKey + std::string(7, ' '), 1, 2) + "/" +
                                             runtime::SubStr(cSearchKey + std::string(7, ' '), 3, 2) + "/" +
                                             runtime::SubStr(cSearchKey + std::string(7, ' '), 5, 4);
      break;
    default:
      break;
  }
  SearchKey();
}

void BBROWSERCOLORINT::SearchFieldsAdd(std::vector<SearchField> fields) {
  if (fields.empty()) return;
  for (SearchField& f : fields) SearchFieldPut(std::move(f));
  SearchFieldSet(1);
}

void BBROWSERCOLORINT::SearchFieldIncrement(int step) {
  if (aSearchFields.empty()) return;
  int n = nSearchPos + step;
  if (n > static_cast<int>(aSearchFields.size())) n = 1;
  if (n <= 0) n = static_cast<int>(aSearchFields.size());
  SearchColumnSet(aSearchFields[static_cast<size_t>(n - 1)].column);
}

void BBROWSERCOLORINT::SearchColumnGet(int n) {
  if (n < 1 || n > static_cast<int>(aSearchFields.size())) return;
  SearchColumnSet(aSearchFields[static_cast<size_t>(n - 1)].column);
}

void BBROWSERCOLORINT::SearchColumnSet(int column) {
  if (aSearchFields.empty()) return;
  int found = 0;
  for (size_t i = 0; i < aSearchFields.size(); ++i) {
    if (aSearchFields[i].column == column) {
      found = static_cast<int>(i) + 1;
      break;
    }
  }
  if (found == 0) return;
  for (int pos = 1; pos <= openColumnCount(); ++pos) {
    grid::GridColumn* c = getOpenColumn(pos);
    c->setCaptionView(std::nullopt);
    c->setFooter(QString());
  }
  SearchFieldSet(found);
  SearchKey();
  recalculate();
}

BBROWSERCOLOR::BBROWSERCOLOR(QWidget* owner) : BBROWSERCOLORINT(owner) {
  setCharHandler([this](const QString& t) { return KeyChar(t); });
}

bool BBROWSERCOLOR::KeyChar(const QString& text) {
  if (nSearchType == 0 || text.isEmpty()) return false;
  const QChar qc = text.at(0);
  if (qc.unicode() > 0x7F && nSearchType != 1) return false;
  const char ch = static_cast<char>(qc.unicode() <= 0x7F ? qc.unicode() : 0);
  const bool digit = ch >= '0' && ch <= '9';
  switch (nSearchType) {
    case 2:
    case 4: {
      if (!digit) return false;
      std::string t = std::to_string(nSearchNumber) + ch;
      if (nSearchNumber == 0) t = std::string(1, ch);
      if (nSearchLength != 0 && static_cast<int>(t.size()) > nSearchLength)
        t = t.substr(0, static_cast<size_t>(nSearchLength));
      nSearchNumber = std::stoull(t);
      SearchKey();
      return true;
    }
    case 1: {
      const bool accepted =
          qc.isLetterOrNumber() || qc == QLatin1Char(' ') || (ch != 0 && kPunctuation.find(ch) != std::string::npos);
      if (!accepted) return false;
      cSearchKey += text.toStdString();
      SearchKey();
      return true;
    }
    case 3: {
      const std::string trimmed = runtime::Trim(cSearchKey);
      if (!digit || trimmed.size() >= 8) return false;
      cSearchKey = trimmed + ch;
      const std::string padded = cSearchKey + std::string(7, ' ');
      cSearchDate = padded.substr(0, 2) + "/" + padded.substr(2, 2) + "/" + padded.substr(4, 4);
      SearchKey();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace peldll
