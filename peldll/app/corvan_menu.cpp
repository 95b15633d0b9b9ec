#include "peldll/app/corvan_menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/framework_menus.h"
#include "peldll/tables/sec_men.h"
#include "peldll/app/menu_ids.h"
#include "platform/gui/shell_frame.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

constexpr char kWindowListEntry[] = "glassWindowListEntry";

std::string Upper(std::string_view s) { return runtime::Upper(s); }

std::string WithoutAmpersands(std::string_view s) { return runtime::StrTran(s, "&", ""); }

void RunSymbol(const std::string& symbol) {
  if (gui::ShellFrame* shell = gui::ShellFrame::current()) shell->runCommand(QString::fromStdString(symbol));
}

}  // namespace

CorvanMenu::CorvanMenu() = default;

CorvanMenu::~CorvanMenu() {
  // The toolbar may be running the click that replaces this menu.
  if (!toolbar_.isNull()) {
    toolbar_->hide();
    toolbar_->deleteLater();
  }
}

std::optional<std::string> CorvanMenu::FindMenuString(std::string_view) const { return std::nullopt; }

bool CorvanMenu::AddItem(std::string_view symEvent, std::string_view caption, std::string_view description,
                         unsigned key, bool shift, bool control, bool alt, int image, bool context, uint32_t textColour,
                         uint32_t backColour, bool, int group) {
  if (textColour == 0) textColour = SysMenuTextColour();
  std::string byDefault = WithoutAmpersands(caption);
  if (size_t tab = byDefault.find('\t'); tab != std::string::npos) byDefault.erase(tab);
  std::string desc = description.empty() ? byDefault : std::string(description);
  std::string shown(caption);
  if (auto replaced = FindMenuString(caption)) shown = *replaced;

  const int id = GetNextMenuID();
  MENUITEMS.push_back(MenuEntry{id, desc, false});
  QAction* action = qmenu()->addAction(QString::fromStdString(shown));
  action->setStatusTip(QString::fromStdString(desc));
  action->setToolTip(QString::fromStdString(desc));
  const std::string symbol = Upper(symEvent);
  QObject::connect(action, &QAction::triggered, action, [symbol] { RunSymbol(symbol); });
  RegisterItem(ItemLabel{id, action, symbol, shown, desc, -1});
  METHODIDS.push_back(MethodRow{id, symbol, className, group, shown, context});
  FONTOPTIONS.push_back(FontOption{id, textColour, backColour, SysMenuTextBold()});
  if (key > 0) ACCELERATORKEYS.push_back(AcceleratorKeyRow{key, id, shift, control, alt});
  if (image > 0) IMAGEIDS.push_back(ImageRow{image, id, shown, desc});
  entries_.push_back(Entry{id, action, nullptr});
  return true;
}

bool CorvanMenu::AddSecureItem(const Restrictions* restricted, std::string_view symEvent, std::string_view caption,
                               std::string_view description, unsigned key, bool shift, bool control, bool alt,
                               int image, bool context, uint32_t textColour, uint32_t backColour, bool spare,
                               int group) {
  if (restricted != nullptr) {
    for (const auto& row : *restricted) {
      if (!row.empty() && SecMen::Names(row.front(), caption)) return false;
      if (row.size() >= 2 && SecMen::NamesSymbol(row[1], symEvent)) return false;
    }
  }
  return AddItem(symEvent, caption, description, key, shift, control, alt, image, context, textColour, backColour,
                 spare, group);
}

bool CorvanMenu::AddSubMenu(std::shared_ptr<CorvanMenu> sub, std::string_view caption, bool) {
  if (!sub) return false;
  const std::string plain = WithoutAmpersands(caption);
  if (Upper(plain).find("WINDOW") != std::string::npos) sub->MakeWindowList();
  const int id = GetNextMenuID();
  MENUITEMS.push_back(MenuEntry{id, plain, true});
  FONTOPTIONS.push_back(FontOption{id, SysMenuTextColour(), 0, true});
  METHODIDS.insert(METHODIDS.end(), sub->METHODIDS.begin(), sub->METHODIDS.end());
  ACCELERATORKEYS.insert(ACCELERATORKEYS.end(), sub->ACCELERATORKEYS.begin(), sub->ACCELERATORKEYS.end());
  IMAGEIDS.insert(IMAGEIDS.end(), sub->IMAGEIDS.begin(), sub->IMAGEIDS.end());
  sub->qmenu()->setTitle(QString::fromStdString(std::string(caption)));
  QAction* action = qmenu()->addMenu(sub->qmenu());
  RegisterItem(ItemLabel{id, action, Upper(plain), std::string(caption), plain, -1});
  entries_.push_back(Entry{id, action, std::move(sub)});
  return true;
}

bool CorvanMenu::AddSeparator() {
  MENUITEMS.push_back(MenuEntry{-1, "Separator", false});
  entries_.push_back(Entry{-1, qmenu()->addSeparator(), nullptr});
  return true;
}

void CorvanMenu::MakeWindowList() {
  windowList_ = true;
  QMenu* menu = qmenu();
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
    for (QAction* a : menu->actions()) {
      if (a->property(kWindowListEntry).toBool()) {
        menu->removeAction(a);
        a->deleteLater();
      }
    }
    gui::ShellFrame* shell = gui::ShellFrame::current();
    if (shell == nullptr) return;
    QList<QMdiSubWindow*> frames = shell->mdiArea()->subWindowList();
    if (frames.isEmpty()) return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(kWindowListEntry, true);
    int n = 0;
    for (QMdiSubWindow* frame : frames) {
      QAction* a = menu->addAction(QString("&%1 %2").arg(++n).arg(frame->windowTitle()));
      a->setProperty(kWindowListEntry, true);
      a->setCheckable(true);
      a->setChecked(frame == shell->mdiArea()->currentSubWindow());
      QObject::connect(a, &QAction::triggered, shell, [shell, frame] { shell->mdiArea()->setActiveSubWindow(frame); });
    }
  });
}

void CorvanMenu::SetMenuKill() {
  for (const MethodRow& row : METHODIDS) {
    if (row.group != 0 && row.id != 0) DisableItem(row.id);
  }
}

void CorvanMenu::SetMenuUnKill() {
  for (const MethodRow& row : METHODIDS) {
    if (row.group != 0 && row.id != 0) EnableItem(row.id);
  }
}

void CorvanMenu::SetMenu(const std::vector<int>& groups) {
  SetMenuKill();
  const gui::ShellFrame* shell = gui::ShellFrame::current();
  for (const MethodRow& row : METHODIDS) {
    if (row.id <= 0 || row.group == 0) continue;
    // A record's window answers its commands from any of its pages.
    const bool listed = std::find(groups.begin(), groups.end(), row.group) != groups.end();
    if ((listed && Answered(row)) ||
        (!listed && shell != nullptr && shell->answersForRecord(QString::fromStdString(row.symbol), front_.data()))) {
      if (QAction* a = actionOf(row.id)) a->setEnabled(true);
      if (PelToolbar* t = toolBar()) t->ShowButton(row.id);
    }
  }
}

void CorvanMenu::SetFront(QObject* front) { front_ = front; }

bool CorvanMenu::Answered(const MethodRow& row) const {
  if (row.group == 0) return true;  // the bar's own lines were settled when it was installed
  const gui::ShellFrame* shell = gui::ShellFrame::current();
  if (shell == nullptr) return true;
  return shell->answers(QString::fromStdString(row.symbol), front_.data());
}

bool CorvanMenu::IsAnswered(int id) const {
  for (const MethodRow& row : METHODIDS) {
    if (row.id == id) return Answered(row);
  }
  return true;
}

void CorvanMenu::ReSetMainMenu() {
  CorvanAppBase* app = CurrentApp();
  if (app == nullptr || app->aMenu.empty()) {
    SetMenuKill();
  } else {
    SetMainMenu(app->aMenu);
  }
}

void CorvanMenu::EnableItem(int id) {
  if (id <= 0 || !IsAnswered(id)) return;
  if (QAction* a = actionOf(id)) a->setEnabled(true);
  if (PelToolbar* t = toolBar()) t->ShowButton(id);
}

void CorvanMenu::DisableItem(int id) {
  if (id <= 0) return;
  if (QAction* a = actionOf(id)) a->setEnabled(false);
  if (PelToolbar* t = toolBar()) t->HideButton(id);
}

void CorvanMenu::EnableItemEx(int id, bool enable) {
  if (enable) {
    EnableItem(id);
  } else {
    DisableItem(id);
  }
}

bool CorvanMenu::IsItemEnabled(int id) const {
  QAction* a = actionOf(id);
  return a != nullptr && a->isEnabled();
}

int CorvanMenu::GetIDByMethod(std::string_view symEvent) const {
  const std::string wanted = Upper(runtime::AllTrim(symEvent));
  for (const MethodRow& row : METHODIDS) {
    if (row.symbol == wanted) return row.id;
  }
  return 0;
}

int CorvanMenu::GetIDByName(std::string_view caption) const {
  for (const MethodRow& row : METHODIDS) {
    if (row.caption == caption) return row.id;
  }
  return 0;
}

bool CorvanMenu::IsItem(std::string_view symEvent) const {
  return !runtime::AllTrim(symEvent).empty() && GetIDByMethod(symEvent) != 0;
}

void CorvanMenu::DisableItemSymbol(std::string_view symEvent) { DisableItem(GetIDByMethod(symEvent)); }

void CorvanMenu::CheckItem(std::string_view symEvent) {
  int id = GetIDByMethod(symEvent);
  if (id <= 0) return;
  if (QAction* a = actionOf(id)) {
    a->setCheckable(true);
    a->setChecked(true);
  }
}

void CorvanMenu::UncheckItem(std::string_view symEvent) {
  int id = GetIDByMethod(symEvent);
  if (id <= 0) return;
  if (QAction* a = actionOf(id)) a->setChecked(false);
}

void CorvanMenu::CheckItemEx(std::string_view symEvent, bool check) {
  if (check) {
    CheckItem(symEvent);
  } else {
    UncheckItem(symEvent);
  }
}

bool CorvanMenu::IsItemChecked(std::string_view symEvent) const {
  QAction* a = actionOf(GetIDByMethod(symEvent));
  return a != nullptr && a->isChecked();
}

void CorvanMenu::DisableToolbarItem(std::string_view symEvent) {
  int id = GetIDByMethod(symEvent);
  if (id > 0 && toolBar() != nullptr) toolBar()->DisableButton(id);
}

void CorvanMenu::DeleteToolbarItem(std::string_view symEvent) {
  int id = GetIDByMethod(symEvent);
  if (id > 0 && toolBar() != nullptr) toolBar()->DeleteButton(id);
}

bool CorvanMenu::DeleteItem(std::string_view symEvent) {
  const std::string wanted = Upper(runtime::AllTrim(symEvent));
  auto row = std::find_if(METHODIDS.begin(), METHODIDS.end(), [&](const MethodRow& r) { return r.symbol == wanted; });
  if (row == METHODIDS.end()) return false;
  DisableToolbarItem(symEvent);
  DeleteToolbarItem(symEvent);
  const int id = row->id;
  METHODIDS.erase(row);
  DropAction(id);
  return true;
}

bool CorvanMenu::DropAction(int id) {
  for (Entry& e : entries_) {
    if (e.id == id && e.action != nullptr) {
      // The item may be the one whose handler runs now.
      for (QObject* holder : e.action->associatedObjects()) {
        if (auto* w = qobject_cast<QWidget*>(holder)) w->removeAction(e.action);
      }
      e.action->deleteLater();
      e.action = nullptr;
      ForgetLabel(id);
      return true;
    }
    if (e.sub && e.sub->DropAction(id)) return true;
  }
  return false;
}

std::shared_ptr<CorvanMenu> CorvanMenu::ContextMenuGet(const std::vector<int>& groups) const {
  struct Row {
    int group;
    std::string symbol;
    std::string caption;
  };
  std::vector<Row> rows;
  for (const MethodRow& r : METHODIDS) {
    if (r.group != 0 && r.context && std::find(groups.begin(), groups.end(), r.group) != groups.end()) {
      rows.push_back(Row{r.group, r.symbol, r.caption});
    }
  }
  auto outer = std::make_shared<CorvanMenu>();
  if (rows.empty()) return outer;
  auto context = std::make_shared<CorvanMenu>();
  for (size_t start = 0; start < rows.size();) {
    size_t end = start;
    while (end < rows.size() && rows[end].group == rows[start].group) ++end;
    std::stable_sort(rows.begin() + start, rows.begin() + end,
                     [](const Row& a, const Row& b) { return a.caption < b.caption; });
    if (start > 0) context->AddSeparator();
    for (size_t i = start; i < end; ++i) {
      context->AddItem(rows[i].symbol, rows[i].caption, "", 0, false, false, false, 0, false, SysMenuTextColour(), 0,
                       false, 0);
    }
    start = end;
  }
  outer->AddSubMenu(context, "Context", false);
  return outer;
}

void CorvanMenu::ToolBarSet(bool miscellaneous, bool help, const RibbonFactory& ribbon, unsigned imageCount) {
  AddSubMenu(MenuWindow(miscellaneous, help), "Window", true);
  QImage strip = ribbon ? ribbon() : QImage();
  ImageList(strip);
  auto toolbar = std::make_unique<PelToolbar>();
  toolbar->AssignRibbon(strip, QSize(32, 32), imageCount);
  std::vector<ToolbarImageRow> rows;
  for (const ImageRow& r : IMAGEIDS) rows.push_back(ToolbarImageRow{r.image, r.id, r.caption, r.description});
  toolbar->AssignImages(rows);
  ToolBar(std::move(toolbar));
  ActivateAcceleratorKeys();
  SetMenuKill();
}

void CorvanMenu::AddNonToolbarImages(const QImage& strip) {
  if (IMAGEIDS.empty()) return;
  if (!strip.isNull()) ImageList(strip);
  for (const ImageRow& r : IMAGEIDS) BindImage(r.id, r.image);
}

void CorvanMenu::ActivateAcceleratorKeys() {
  if (ACCELERATORKEYS.empty()) return;
  PelAcceleratorKeys keys(ACCELERATORKEYS);
  accelerator_ = std::make_unique<PelAccelerator>(GetNextMenuID(), keys.entries());
}

void CorvanMenu::ToolBar(std::unique_ptr<PelToolbar> toolbar) {
  if (!toolbar_.isNull()) {
    toolbar_->hide();
    toolbar_->deleteLater();
  }
  toolbar_ = toolbar.release();
  QObject::connect(toolbar_.data(), &PelToolbar::buttonTriggered, toolbar_.data(), [this](int id) { RunItem(id); });
  AddToolBarImages(toolbar_.data());
}

void CorvanMenu::RunItem(int id) const {
  std::string symbol = symbolOf(id);
  if (!symbol.empty()) RunSymbol(symbol);
}

std::vector<CorvanMenu*> CorvanMenu::Children() const {
  std::vector<CorvanMenu*> out;
  for (const Entry& e : entries_) {
    if (e.sub) out.push_back(e.sub.get());
  }
  return out;
}

std::vector<PelXPMenu*> CorvanMenu::childMenus() const {
  std::vector<PelXPMenu*> out;
  for (CorvanMenu* c : Children()) out.push_back(c);
  return out;
}

const CorvanMenu* CorvanMenu::SubMenuAt(int position) const {
  if (position < 0 || position >= static_cast<int>(entries_.size())) return nullptr;
  return entries_[position].sub.get();
}

bool CorvanMenu::RemoveSubMenu(CorvanMenu* child) {
  for (Entry& e : entries_) {
    if (e.sub.get() != child) continue;
    qmenu()->removeAction(e.action);
    e.action = nullptr;
    e.sub.reset();
    return true;
  }
  return false;
}

QAction* CorvanMenu::actionOf(int id) const {
  if (id <= 0) return nullptr;
  for (const Entry& e : entries_) {
    if (e.id == id && e.action != nullptr) return e.action;
    if (e.sub) {
      if (QAction* a = e.sub->actionOf(id)) return a;
    }
  }
  return nullptr;
}

std::string CorvanMenu::symbolOf(int id) const {
  for (const MethodRow& r : METHODIDS) {
    if (r.id == id) return r.symbol;
  }
  for (const Entry& e : entries_) {
    if (e.sub) {
      std::string s = e.sub->symbolOf(id);
      if (!s.empty()) return s;
    }
  }
  return {};
}

}  // namespace peldll
