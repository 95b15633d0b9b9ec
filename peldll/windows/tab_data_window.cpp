#include "peldll/windows/tab_data_window.h"

#include "helpers/pel2dll/message_sink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QTabBar>
#include <algorithm>

#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/decision.h"
#include "peldll/windows/control_state.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/server_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/modal_wait.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
// The window's own controls (not a page's) the user changed since the
// load carry this mark.
constexpr const char* kTypedMark = "glassTypedHere";
// Notify's code after a move of the window's own.
constexpr int kFollowServer = -1;

std::vector<QWidget*> OwnTyped(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* c : window->findChildren<QWidget*>()) {
    if (c->property(kTypedMark).toBool()) out.push_back(c);
  }
  return out;
}

void ClearOwnTyped(QWidget* window) {
  for (QWidget* c : OwnTyped(window)) c->setProperty(kTypedMark, QVariant());
}

void NoteOwnTyped(bool suspended, QWidget* control) {
  if (!suspended && control) control->setProperty(kTypedMark, true);
}
}  // namespace

TabDataWindow::TabDataWindow(QObject* owner, WindowRecord record, const runtime::Array& extra,
                             BBROWSERCOLORBASE* callerBrowser)
    : owner_(owner), own_(std::move(record)), server_(own_.get()), caller_(callerBrowser) {
  lButtonLock = false;
  NMODULE = static_cast<unsigned>(ModuleID(0));
  if (!extra.empty()) ACTION = extra[0].logic();
  if (extra.size() > 1) SETTAB = static_cast<int>(extra[1].number());
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const bool had = old && (old == this || isAncestorOf(old));
    const bool has = now && (now == this || isAncestorOf(now));
    if (has && !had) FocusGained();
  });
  if (caller_) {
    callerWidget_ = caller_;
    caller_->RefreshSuspend();
  }
  nBackColour = SysModuleColour().window;
  if (nBackColour != 0) SetBackground(TabBackground(nBackColour));

  auto* layout = new QVBoxLayout(this);
  oTabControl = new PelTabControl(this);
  layout->addWidget(oTabControl, 1);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch(1);
  saveExit_ = new ButtonSaveExit(this, QStringLiteral("Save and Exit"));
  apply_ = new ButtonSave(this, QStringLiteral("Apply"));
  apply_->SetLabel("");
  cancel_ = new ButtonCancel(this, QStringLiteral("Cancel"));
  for (ButtonBase* b : {saveExit_, apply_, cancel_}) buttons_->addWidget(b);
  layout->addLayout(buttons_);
  // While a modal child of the window is open its buttons wait for it.
  connect(saveExit_, &QPushButton::clicked, this, [this] {
    if (!gui::RefusedWhileModal(this)) SaveExitButton();
  });
  connect(apply_, &QPushButton::clicked, this, [this] {
    if (!gui::RefusedWhileModal(this)) ApplyButton();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (!gui::RefusedWhileModal(this)) CancelButton();
  });
  if (server_) server_->attach(this);
}

TabDataWindow::~TabDataWindow() {
  disconnect(focusWatch_);  // the pages' going moves the focus
  if (server_) server_->detach(this);
  resumeCaller();
}

void TabDataWindow::resumeCaller() {
  if (callerResumed_ || !caller_) return;
  callerResumed_ = true;
  if (callerWidget_) caller_->RefreshResume();
}

void TabDataWindow::SetATab(std::vector<TabEntry> tabs, bool sort) {
  aTabs = std::move(tabs);
  if (sort) {
    std::stable_sort(aTabs.begin(), aTabs.end(),
                     [](const TabEntry& a, const TabEntry& b) { return a.caption < b.caption; });
  }
  for (size_t i = 0; i < aTabs.size(); ++i) {
    aTabs[i].position = static_cast<int>(i) + 1;
    aTabs[i].created = false;
    aTabs[i].inControl = false;
  }
}

void TabDataWindow::AddDummies() {
  if (aTabs.empty()) return;
  for (TabEntry& e : aTabs) {
    if (shown(e)) {
      if (!e.created && !oTabControl->HasTab(e.symbol) && (!ACTION || e.id == SETTAB)) {
        oTabControl->InsertTab(e.position, e.symbol, QString::fromStdString(e.caption));
        e.inControl = true;
      }
    } else {
      oTabControl->DeleteTab(e.symbol);
      e.inControl = false;
      e.created = false;
      e.page = nullptr;
      if (SETTAB == e.id) SETTAB = 0;
    }
  }
  if (SETTAB == 0) {
    for (const TabEntry& e : aTabs) {
      if (e.created) {
        SETTAB = e.id;
        oTabControl->SelectTabNoFocus(e.symbol);
        break;
      }
    }
  } else {
    SelectTab();
  }
  FitTabs();
}

void TabDataWindow::FitTabs() {
  if (!isVisible()) return;  // the shell sizes a window it opens from its hint
  QTabBar* bar = oTabControl->tabBar();
  if (bar->count() == 0) return;
  // The last tab's right edge, laid out at its own width (nothing scrolls).
  const int right = bar->mapTo(oTabControl, bar->tabRect(bar->count() - 1).topRight()).x();
  const int missing = right + 4 - oTabControl->width();
  if (missing <= 0) return;
  // Tabs that came after the window opened (a new record once applied):
  // the window grows, inside its area, so that every caption shows.
  QWidget* frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
  int width = frame->width() + missing;
  if (frame != this && frame->parentWidget()) width = std::min(width, frame->parentWidget()->width() - frame->x());
  if (width > frame->width() && !frame->isMaximized()) frame->resize(width, frame->height());
}

void TabDataWindow::ButtonsLastInTabOrder() {
  // A page is made after the window's buttons: Tab goes through its fields
  // first, then the buttons of the button row as the screen shows them
  // (Save and Exit, Apply, a window's own, Cancel).
  std::vector<QWidget*> row;
  for (int i = 0; buttons_ != nullptr && i < buttons_->count(); ++i) {
    QWidget* w = buttons_->itemAt(i)->widget();
    if (w != nullptr && (w->focusPolicy() & Qt::TabFocus) != 0) row.push_back(w);
  }
  for (QWidget* b : {saveExit_, apply_, cancel_}) {
    if (b != nullptr && std::find(row.begin(), row.end(), b) == row.end()) row.push_back(b);
  }
  QWidget* last = nullptr;
  for (QWidget* at = nextInFocusChain(); at != nullptr && at != this; at = at->nextInFocusChain()) {
    if (isAncestorOf(at) && std::find(row.begin(), row.end(), at) == row.end() && !saveExit_->isAncestorOf(at))
      last = at;
  }
  if (last == nullptr) return;
  for (QWidget* b : row) {
    QWidget::setTabOrder(last, b);
    last = b;
  }
}

void TabDataWindow::FitPage() {
  if (!isVisible() || layout() == nullptr) return;
  const QSize need = minimumSizeHint();
  const int wider = need.width() - width(), taller = need.height() - height();
  if (wider <= 0 && taller <= 0) return;
  QWidget* frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
  if (frame->isMaximized()) return;
  QSize size(frame->width() + std::max(wider, 0), frame->height() + std::max(taller, 0));
  if (frame != this && frame->parentWidget()) {
    size = size.boundedTo(
        QSize(frame->parentWidget()->width() - frame->x(), frame->parentWidget()->height() - frame->y()));
  }
  frame->resize(size);
}

const TabEntry* TabDataWindow::entryOfId(int id) const {
  for (const TabEntry& e : aTabs) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

PelDataWindow* TabDataWindow::pageOfId(int id) const {
  const TabEntry* e = entryOfId(id);
  return e ? e->page.data() : nullptr;
}

PelDataWindow* TabDataWindow::currentPage() const {
  return dynamic_cast<PelDataWindow*>(oTabControl ? oTabControl->SelectedPage() : nullptr);
}

const TabEntry* TabDataWindow::recordCommandEntry(const QString& symbol) const {
  const QString wanted = symbol.trimmed().toUpper();
  for (const auto& [command, id] : recordCommands_) {
    if (command.toUpper() != wanted) continue;
    const TabEntry* e = entryOfId(id);
    if (e != nullptr && oTabControl != nullptr && oTabControl->HasTab(e->symbol)) return e;
  }
  return nullptr;
}

bool TabDataWindow::answersForRecord(const QString& symbol) const { return recordCommandEntry(symbol) != nullptr; }

QObject* TabDataWindow::recordCommandPage(const QString& symbol) {
  const TabEntry* found = recordCommandEntry(symbol);
  if (found == nullptr) return nullptr;
  TabEntry& e = aTabs[static_cast<size_t>(found - aTabs.data())];
  if (!e.created) {
    e.page = CreatePage(e);
    if (!e.page) return nullptr;
    oTabControl->SetPage(e.symbol, e.page);
    e.created = true;
    e.page->setAMenu(e.menu);
    ButtonsLastInTabOrder();
    // Made unshown: the shown page's lines stay the bar's.
    if (PelDataWindow* shown = currentPage()) shown->SetMenu();
  }
  return e.page.data();
}

void TabDataWindow::TabInit(const std::string& symbol) {
  symTabInit = symbol;
  SetMenu();
}

void TabDataWindow::SetMenu() {
  const int index = SetMenuPre();
  if (index == 0) return;
  TabEntry& e = aTabs[static_cast<size_t>(index - 1)];
  if (!e.created) e.page = CreatePage(e);
  SetMenuPost(index);
}

int TabDataWindow::SetMenuPre() {
  for (size_t i = 0; i < aTabs.size(); ++i) {
    if (aTabs[i].symbol == symTabInit) {
      SETTAB = aTabs[i].id;
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

void TabDataWindow::SetMenuPost(int index) {
  if (index < 1 || index > static_cast<int>(aTabs.size())) return;
  TabEntry& e = aTabs[static_cast<size_t>(index - 1)];
  if (!e.created && e.page) {
    oTabControl->SetPage(e.symbol, e.page);
    e.created = true;
    e.page->setAMenu(e.menu);
    FitPage();
    ButtonsLastInTabOrder();
  }
  if (PelDataWindow* page = currentPage()) page->SetMenu();
}

void TabDataWindow::SetTabMenu(bool focusList) {
  if (!oTabControl) return;
  const std::string symbol = oTabControl->SelectedTabSymbol();
  if (symbol.empty()) return;
  for (TabEntry& e : aTabs) {
    if (e.symbol != symbol) continue;
    SETTAB = e.id;
    if (PelDataWindow* page = currentPage()) {
      page->SetMenu(e.menu);
      if (auto* list = dynamic_cast<BrowseFocus*>(page); list != nullptr && focusList) list->BrowserFocus();
    }
    return;
  }
}

void TabDataWindow::FocusGained() { SetTabMenu(); }

bool TabDataWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate &&
      (isWindow() || (parentWidget() != nullptr && parentWidget()->inherits("QMdiSubWindow")))) {
    SetTabMenu(false);  // the focus stays where the user left it
  }
  return PelDataWindowBase::event(event);
}

void TabDataWindow::TabSelected() {
  // A page turned by keys on the tab bar leaves the focus on the bar, so
  // each Right turns one page on; otherwise a list page takes the focus.
  QTabBar* bar = oTabControl->tabBar();
  const bool onBar = bar->hasFocus();
  SetTabMenu(!onBar);
  SetButtonsForTab();
  if (onBar && !bar->hasFocus()) bar->setFocus(Qt::TabFocusReason);
}

void TabDataWindow::SelectTab() {
  if (const TabEntry* e = entryOfId(SETTAB)) oTabControl->SelectTab(e->symbol);
}

std::vector<TabEntry*> TabDataWindow::SavingPages() {
  std::vector<TabEntry*> order;
  for (TabEntry& e : aTabs) {
    if (e.id != SETTAB && e.created && e.save && e.page) order.push_back(&e);
  }
  for (TabEntry& e : aTabs) {
    if (e.id == SETTAB && e.created && e.save && e.page) order.push_back(&e);
  }
  return order;
}

bool TabDataWindow::CheckTabs() {
  for (TabEntry* e : SavingPages()) {
    if (!e->page->CheckData()) {
      oTabControl->SelectTabNoFocus(e->symbol);
      return false;
    }
  }
  return true;
}

bool TabDataWindow::SaveTabs(xbase::DataServer& server) {
  // Every page's values are checked before any is written.
  if (!CheckTabs()) return false;
  for (TabEntry* e : SavingPages()) {
    if (!e->page->SaveData(server)) return false;
  }
  return true;
}

bool TabDataWindow::HeldChecks(xbase::DataServer& server, bool conflicts) {
  for (TabEntry* e : SavingPages()) {
    if ((conflicts && !e->page->CheckConflicts(server)) || !e->page->CheckHeld(server)) {
      oTabControl->SelectTabNoFocus(e->symbol);
      return false;
    }
  }
  return true;
}

void TabDataWindow::MarkSaved(xbase::DataServer& server) {
  for (TabEntry* e : SavingPages()) e->page->MarkSaved(server);
  row_.take(server);
  ClearOwnTyped(this);
}

pel3dll::LoadedRow& TabDataWindow::LoadedForSave(xbase::DataServer& server) {
  if (ACTION) {
    row_.clear();
    return row_;
  }
  for (TabEntry* e : SavingPages()) e->page->AdoptLoaded(row_, server);
  return row_;
}

void TabDataWindow::ConflictRefused(xbase::DataServer& server) {
  for (TabEntry* e : SavingPages()) {
    if (e->page->ConflictRefused(row_, server)) {
      oTabControl->SelectTabNoFocus(e->symbol);
      return;
    }
  }
}

bool TabDataWindow::ApplyButton() {
  if (!server_) return false;
  if (!ACTION && loaded_ == 0) {
    pel2dll::WarningMessage(kNoRecordToSaveText);
    return false;
  }
  if (!CheckTabs()) return false;
  xbase::DataServer& s = *server_;
  const uint32_t wasAt = s.recNo();
  // The table may stand elsewhere since the load (a seek of the window's
  // own code); the window's record is still the one it loaded.
  if (!ACTION && s.recNo() != loaded_ && !GoQuietly(s, loaded_)) {
    pel2dll::WarningMessage(kNoRecordToSaveText);
    return false;
  }
  const int kind = ACTION ? xbase::kNotifyAppend : xbase::kNotifyRecordChange;
  bool saved = false;
  std::optional<pel3dll::TableRef> target = LockTargetOf(s);
  if (target && (ACTION ? AddsInOneChange() : SavesInOneChange())) {
    saved = SaveInOneChange(s, *target);
  } else if (target) {
    pel2dll::RecordEdit edit(*target, ACTION ? pel2dll::EditMode::kAppend : pel2dll::EditMode::kLock);
    if (edit && !edit.loadedAs(ACTION ? nullptr : &LoadedForSave(s))) {
      (void)edit.commit();  // deleted since: told so
    } else if (edit && HeldChecks(s)) {
      edit.wrote(SaveTabs(s));
      saved = edit.commit(kind);
      if (saved) loaded_ = edit.recNo();
      if (!saved) ConflictRefused(s);
    }
  } else if (!ACTION) {
    // Nothing to lock (an in-memory server).
    saved = HeldChecks(s, true) && SaveTabs(s);
    if (saved) s.notify(kind);
  }
  if (saved) MarkSaved(s);
  if (!(saved && ACTION) && wasAt != 0 && wasAt != s.recNo()) s.goTo(wasAt);
  if (!saved) return false;
  ACTION = false;  // from now on the window edits the record it added
  // The list refreshes its own table: this window's stays on the record saved.
  if (caller_ && callerWidget_) caller_->refresh();
  ButtonDisable();
  return true;
}

bool TabDataWindow::SaveInOneChange(xbase::DataServer& s, const pel3dll::TableRef& target) {
  pel2dll::ScopedChange change;
  const uint32_t rec =
      ACTION ? change.append(target, pel3dll::Rank::kBalance) : change.lock(target, loaded_, pel3dll::Rank::kBalance);
  if (rec == 0) return false;
  // A record deleted since ends the change, told.
  if (!ACTION && !change.loadedAs(target, rec, &LoadedForSave(s))) return false;
  if (!HeldChecks(s)) return false;  // told; the change puts back what a check wrote
  saving_ = &change;
  const bool wrote = SaveTabs(s);
  saving_ = nullptr;
  if (!change.wrote(wrote, target)) return false;
  if (!change.commit()) {
    ConflictRefused(s);
    return false;
  }
  loaded_ = rec;
  return true;
}

void TabDataWindow::SaveExitButton() {
  if (ApplyButton()) CancelButton();
}

void TabDataWindow::CancelButton() { close(); }

void TabDataWindow::ButtonRegister(std::vector<QWidget*> buttons) {
  aButtons_.clear();
  for (QWidget* b : buttons) {
    aButtons_.emplace_back(b);
    MarkSaveButton(b, [this] { return ACTION ? std::pair<std::string, uint32_t>() : SaveMarkOf(server_, loaded_); });
  }
  ButtonDisable();
}

void TabDataWindow::SaveNothingHere() {
  if (ACTION) return;
  ButtonDisable();
  lButtonLock = true;
}

void TabDataWindow::ButtonDisable() {
  for (const auto& b : aButtons_) {
    if (b) b->hide();
  }
  lButtonsOn = false;
}

void TabDataWindow::ButtonEnable() {
  if (lButtonLock || lButtonsOn) return;
  for (const auto& b : aButtons_) {
    if (!b) continue;
    if (auto* sb = dynamic_cast<ButtonBase*>(b.data())) {
      sb->setVisible(sb->OKToShow());
    } else {
      b->show();
    }
    b->setEnabled(true);
  }
  lButtonsOn = true;
}

void TabDataWindow::ButtonKill() {
  for (const auto& b : aButtons_) {
    if (b) b->setEnabled(false);
  }
  lButtonsOn = false;
}

void TabDataWindow::EditChange(QWidget* control) {
  if (lSuspend || !control) return;
  if (auto* e = qobject_cast<QLineEdit*>(control); e && e->isReadOnly()) return;
  if (auto* t = qobject_cast<QPlainTextEdit*>(control); t && t->isReadOnly()) return;
  ButtonEnable();
}

void TabDataWindow::ListBoxSelect(QWidget*) { ButtonEnable(); }

void TabDataWindow::Notify(int code) {
  const bool same = server_ && loaded_ != 0 && !server_->eof() && server_->recNo() == loaded_;
  // The server moved other than by a navigation command is no new record:
  // the window keeps its record, what it shows and the typing (Apply goes
  // back to its record).
  if (server_ && loaded_ != 0 && !same && code != kFollowServer) return;
  {
    // The window's own controls refill, but for what the user changed.
    std::vector<std::pair<QPointer<QWidget>, QVariant>> kept;
    for (QWidget* c : OwnTyped(this)) kept.emplace_back(c, StateOf(c));
    const bool was = lSuspend;
    lSuspend = true;
    GetData();
    for (const auto& [c, state] : kept) {
      if (c) PutState(c, state);
    }
    lSuspend = was;
  }
  if (code != kFollowServer && code < xbase::kNotifyRecordChange) return;
  if (same) {
    // The record the pages show, changed elsewhere: what the user typed
    // stays, and the record as loaded stays what the save compares with.
    if (PelDataWindow* page = currentPage()) {
      page->RefreshRecord();
      page->SetKeyBase();
    }
    return;
  }
  if (server_) loaded_ = server_->eof() ? 0 : server_->recNo();
  if (server_) row_.take(*server_);
  ClearOwnTyped(this);
  if (PelDataWindow* page = currentPage()) {
    page->GetData();
    page->SetKeyBase();
  }
}

std::string TabDataWindow::BaseKeyGet(std::string_view field, int length) const {
  if (!server_) return runtime::Space(length);
  return runtime::Str(server_->fieldGet(field).number(), length);
}

void TabDataWindow::SetCaption(const QString& caption) { setWindowTitle(caption.trimmed()); }

bool TabDataWindow::CaptionSet(const QString& suffix) {
  if (cCaptionBase.isEmpty()) cCaptionBase = windowTitle();
  SetCaption(cCaptionBase + suffix);
  return true;
}

bool TabDataWindow::MenuCommand(const QString& symbol) {
  PelDataWindow* page = currentPage();
  return page && gui::InvokeCommand(page, symbol);
}

void TabDataWindow::copy() { MenuCommand(QStringLiteral("copy")); }
void TabDataWindow::cut() { MenuCommand(QStringLiteral("cut")); }
void TabDataWindow::paste() { MenuCommand(QStringLiteral("paste")); }
// A move of the window's own: the record the server then stands on becomes
// the window's record.
void TabDataWindow::GoTop() {
  MenuCommand(QStringLiteral("GoTop"));
  Notify(kFollowServer);
}
void TabDataWindow::GoBottom() {
  MenuCommand(QStringLiteral("GoBottom"));
  Notify(kFollowServer);
}
void TabDataWindow::SkipNext() {
  MenuCommand(QStringLiteral("SkipNext"));
  Notify(kFollowServer);
}
void TabDataWindow::SkipPrevious() {
  MenuCommand(QStringLiteral("SkipPrevious"));
  Notify(kFollowServer);
}

void TabDataWindow::PostInit() {
  for (QWidget* child : findChildren<QWidget*>()) {
    bool inPage = false;
    for (QWidget* p = child->parentWidget(); p && p != this; p = p->parentWidget()) {
      if (dynamic_cast<PelDataWindow*>(p)) inPage = true;
    }
    if (inPage || child->property("glassWatched").toBool()) continue;
    if (auto* e = qobject_cast<QLineEdit*>(child)) {
      connect(e, &QLineEdit::textEdited, this, [this, e] {
        NoteOwnTyped(lSuspend, e);
        EditChange(e);
      });
    } else if (auto* l = qobject_cast<QListWidget*>(child)) {
      connect(l, &QListWidget::itemClicked, this, [this, l] { ListBoxSelect(l); });
    } else if (auto* c = qobject_cast<QComboBox*>(child)) {
      connect(c, &QComboBox::activated, this, [this, c] {
        NoteOwnTyped(lSuspend, c);
        ListBoxSelect(c);
      });
    } else {
      continue;
    }
    child->setProperty("glassWatched", true);
  }
  ButtonRegister({saveExit_, apply_});
  if (!ACTION && server_ && !server_->eof()) {
    loaded_ = server_->recNo();
    row_.take(*server_);
  }
}

void TabDataWindow::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    closing_ = true;
    resumeCaller();
    ShellResetMenu();
  }
  QWidget::closeEvent(event);
}

void TabDataWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && key == Qt::Key_Escape) {
    event->accept();
    if (lButtonsOn && !lButtonLock &&
        !pel2dll::CurrentMessageSink().AskDecision(kChangesNotSaved, "Close Without Saving The Changes?", "Close",
                                                   "Resume")) {
      return;  // the edits stay
    }
    if (cancel_ != nullptr && cancel_->isVisibleTo(this) && cancel_->isEnabled()) {
      cancel_->click();
    } else {
      close();
    }
    return;
  }
  if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    for (QPushButton* b : findChildren<QPushButton*>()) {
      if (b->isDefault() && b->isVisibleTo(this) && b->isEnabled()) {
        event->accept();
        b->click();
        return;
      }
    }
  }
  PelDataWindowBase::keyPressEvent(event);
}

}  // namespace peldll
