#include "peldll/windows/pel_tab_control.h"

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/gui/scrolling_body.h"

namespace peldll {

PelTabControl::PelTabControl(QWidget* owner) : QTabWidget(owner), owner_(owner) {
  if (owner) setPalette(owner->palette());
  connect(this, &QTabWidget::currentChanged, this, &PelTabControl::shown);
}

const PelTabControl::Tab* PelTabControl::tabAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  QWidget* c = widget(index);
  for (const Tab& t : tabs_) {
    if (t.container == c) return &t;
  }
  return nullptr;
}

int PelTabControl::indexOfSymbol(const std::string& symbol) const {
  for (const Tab& t : tabs_) {
    if (t.symbol == symbol) return indexOf(t.container);
  }
  return -1;
}

std::string PelTabControl::symbolAt(int index) const {
  const Tab* t = tabAt(index);
  return t ? t->symbol : std::string();
}

QWidget* PelTabControl::pageAt(int index) const {
  const Tab* t = tabAt(index);
  return t ? t->page.data() : nullptr;
}

std::vector<std::string> PelTabControl::symbols() const {
  std::vector<std::string> out;
  for (int i = 0; i < count(); ++i) out.push_back(symbolAt(i));
  return out;
}

void PelTabControl::InsertTab(int position, const std::string& symbol, const QString& caption) {
  auto* container = new QWidget;
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_.push_back({symbol, container, nullptr});
  // Inserting is not showing: no page is made here.
  quiet_ = true;
  insertTab(position <= 0 ? count() : std::min(position - 1, count()), container, caption);
  quiet_ = false;
}

void PelTabControl::SetPage(const std::string& symbol, QWidget* page) {
  for (Tab& t : tabs_) {
    if (t.symbol != symbol) continue;
    if (t.page == page) return;
    t.page = page;
    if (page) {
      // A page taller or wider than the window's room scrolls inside its
      // tab; the window's buttons stay in view below it.
      QScrollArea* scroller = gui::NewBodyScroller(t.container);
      scroller->setWidget(page);
      t.container->layout()->addWidget(scroller);
      page->show();
    }
    return;
  }
}

bool PelTabControl::DeleteTab(const std::string& symbol) {
  const int index = indexOfSymbol(symbol);
  if (index < 0) return false;
  auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.symbol == symbol; });
  QWidget* container = it->container;
  tabs_.erase(it);
  quiet_ = true;
  removeTab(index);
  quiet_ = false;
  delete container;  // and the page inside it
  return true;
}

void PelTabControl::ensurePage(int index) {
  const Tab* t = tabAt(index);
  if (!t || t->page) return;
  if (auto* o = dynamic_cast<TabPageOwner*>(owner_)) o->TabInit(t->symbol);
}

void PelTabControl::SelectTabNoFocus(const std::string& symbol) {
  const int index = indexOfSymbol(symbol);
  if (index < 0) return;
  QWidget* focus = QApplication::focusWidget();
  quiet_ = true;
  setCurrentIndex(index);
  quiet_ = false;
  ensurePage(index);
  if (focus) focus->setFocus();
}

void PelTabControl::SelectTab(const std::string& symbol) {
  const int index = indexOfSymbol(symbol);
  if (index < 0) return;
  if (index == currentIndex()) {
    ensurePage(index);
    if (auto* o = dynamic_cast<TabPageOwner*>(owner_)) o->TabSelected();
  } else {
    setCurrentIndex(index);
  }
}

void PelTabControl::shown(int index) {
  if (quiet_) return;
  ensurePage(index);
  if (auto* o = dynamic_cast<TabPageOwner*>(owner_)) o->TabSelected();
}

}  // namespace peldll
