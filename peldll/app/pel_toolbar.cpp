#include "peldll/app/pel_toolbar.h"

#include <QAction>
#include <QPixmap>

#include "peldll/app/menu_ids.h"

namespace peldll {

PelImageList::PelImageList(const QImage& strip, QSize size) {
  const int side = strip.height();
  if (side <= 0) return;
  for (int x = 0; x + side <= strip.width(); x += side) {
    QImage image = strip.copy(x, 0, side, side);
    if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.emplace_back(QPixmap::fromImage(image));
  }
}

QIcon PelImageList::image(int n) const {
  if (n < 1 || n > count()) return {};
  return images_[n - 1];
}

PelToolbar::PelToolbar(QWidget* parent) : QToolBar(parent), currentBand_(GetNextBandID()) {
  setObjectName("PelToolbar");
  setMovable(false);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void PelToolbar::AssignRibbon(const QImage& strip, QSize buttonSize, unsigned imageCount) {
  buttonSize_ = buttonSize;
  imageCount_ = imageCount;
  images_ = PelImageList(strip, buttonSize);
  setIconSize(buttonSize);
}

void PelToolbar::AssignImages(const std::vector<ToolbarImageRow>& rows) {
  std::vector<std::vector<ToolbarImageRow>> groups(1);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].image == 0) {
      if (i > 0) groups.emplace_back();
      continue;
    }
    if (rows[i].image == -1) continue;
    groups.back().push_back(rows[i]);
  }
  for (size_t g = 0; g + 1 < groups.size(); ++g) {
    if (bandsEnabled_) {
      currentBand_ = GetNextBandID();
      AddBand(32 * static_cast<int>(groups[g].size()));
      for (const auto& row : groups[g]) AddItem(row.image, row.menuItemId, row.caption, row.description, false);
    } else {
      for (const auto& row : groups[g]) AddItem(row.image, row.menuItemId, row.caption, row.description, false);
      addSeparator();
    }
  }
  for (const auto& row : groups.back()) AddItem(row.image, row.menuItemId, row.caption, row.description, true);
}

void PelToolbar::AddItem(int image, int menuItemId, const std::string& title, const std::string& tip, bool noBand) {
  if (image != 0) {
    AppendButton(image, menuItemId, title, tip);
    return;
  }
  if (!bandsEnabled_ || noBand) {
    addSeparator();
    return;
  }
  currentBand_ = GetNextBandID();
  AddBand(0);
}

void PelToolbar::AddBand(int width) {
  bands_.emplace_back(currentBand_, width);
  addSeparator();
}

QAction* PelToolbar::AppendButton(int image, int menuItemId, const std::string& title, const std::string& tip) {
  QAction* action = addAction(images_.image(image), QString::fromStdString(title));
  action->setToolTip(QString::fromStdString(tip));
  action->setStatusTip(QString::fromStdString(tip));
  connect(action, &QAction::triggered, this, [this, menuItemId] { emit buttonTriggered(menuItemId); });
  buttons_.push_back(Button{image, menuItemId, action});
  return action;
}

std::vector<std::pair<int, int>> PelToolbar::Buttons() const {
  std::vector<std::pair<int, int>> out;
  for (const Button& b : buttons_) {
    if (b.menuItemId != 0) out.emplace_back(b.menuItemId, b.image);
  }
  return out;
}

QAction* PelToolbar::buttonAction(int menuItemId) const {
  for (const Button& b : buttons_) {
    if (b.menuItemId == menuItemId) return b.action;
  }
  return nullptr;
}

void PelToolbar::ShowButton(int menuItemId) {
  for (Button& b : buttons_) {
    if (b.menuItemId == menuItemId) {
      b.wanted = true;
      b.action->setEnabled(true);
    }
  }
  ShowWanted();
}

void PelToolbar::HideButton(int menuItemId) {
  for (Button& b : buttons_) {
    if (b.menuItemId == menuItemId) b.wanted = false;
  }
  ShowWanted();
}

void PelToolbar::ShowWanted() {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Button& b = buttons_[i];
    bool twin = false;
    for (size_t j = 0; j < i && !twin; ++j) {
      const Button& a = buttons_[j];
      twin = a.wanted && a.image == b.image && a.action->toolTip() == b.action->toolTip();
    }
    b.action->setVisible(b.wanted && !twin);
  }
}

void PelToolbar::DisableButton(int menuItemId) {
  for (const Button& b : buttons_) {
    if (b.menuItemId == menuItemId) b.action->setEnabled(false);
  }
}

void PelToolbar::DeleteButton(int menuItemId) {
  for (auto it = buttons_.begin(); it != buttons_.end();) {
    if (it->menuItemId == menuItemId) {
      removeAction(it->action);
      delete it->action;
      it = buttons_.erase(it);
    } else {
      ++it;
    }
  }
  ShowWanted();
}

}  // namespace peldll
