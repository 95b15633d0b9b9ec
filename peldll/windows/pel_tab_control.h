#pragma once
// PelTabControl: the tab control of the tabbed record windows. A tab is
// inserted with a placeholder; its page is made by the owner the first
// time the tab is shown (TabInit) and handed in with SetPage. Deleting a
// tab destroys its page; a tab can be shown without moving the focus.
#include <QPointer>
#include <QTabWidget>
#include <string>
#include <vector>

namespace peldll {

// The window that makes the pages of its tab control.
class TabPageOwner {
 public:
  virtual ~TabPageOwner() = default;
  // Makes the page of the tab symbol and hands it back with SetPage.
  virtual void TabInit(const std::string& symbol) = 0;
  // The user (or SelectTab) changed the shown tab.
  virtual void TabSelected() {}
};

class PelTabControl : public QTabWidget {
  Q_OBJECT

 public:
  // owner: the window that makes the pages (a TabPageOwner); its background
  // is taken over.
  explicit PelTabControl(QWidget* owner);

  // Inserts a tab at position (1-based; beyond the last: at the end) with
  // a placeholder page.
  void InsertTab(int position, const std::string& symbol, const QString& caption);
  // The first tab with that symbol gets the page; nothing when none.
  void SetPage(const std::string& symbol, QWidget* page);
  // Removes the tab and destroys its page; false when the symbol is unknown.
  bool DeleteTab(const std::string& symbol);
  // Shows the tab (its page made when needed) without taking the focus.
  void SelectTabNoFocus(const std::string& symbol);
  // Shows the tab and makes its page when needed.
  void SelectTab(const std::string& symbol);

  bool HasTab(const std::string& symbol) const { return indexOfSymbol(symbol) >= 0; }
  int indexOfSymbol(const std::string& symbol) const;
  std::string symbolAt(int index) const;
  // The selected tab's symbol; empty when there is no tab.
  std::string SelectedTabSymbol() const { return symbolAt(currentIndex()); }
  // The selected tab's page; nullptr while it is a placeholder.
  QWidget* SelectedPage() const { return pageAt(currentIndex()); }
  QWidget* pageAt(int index) const;
  std::vector<std::string> symbols() const;

 private:
  struct Tab {
    std::string symbol;
    QWidget* container = nullptr;
    QPointer<QWidget> page;
  };
  const Tab* tabAt(int index) const;
  void ensurePage(int index);
  void shown(int index);

  QWidget* owner_;
  std::vector<Tab> tabs_;
  bool quiet_ = false;
};

}  // namespace peldll
