#include "peldll/app/xp_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <vector>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/menu_letters.h"
#include "peldll/app/menu_style.h"
#include "peldll/app/palette.h"

namespace peldll {

namespace {
constexpr int kMenuImage = 16;
}

PelXPMenu::PelXPMenu() : menu_(new QMenu()) {
  QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { InitMenu(); });
}

PelXPMenu::~PelXPMenu() {
  // A menu is often dropped by the handler of one of its own items (a
  // colour change rebuilds the main menu from its Window item): the Qt menu
  // still runs that event, so it goes once control is back in the loop.
  QObject::disconnect(menu_, &QMenu::aboutToShow, nullptr, nullptr);
  menu_->hide();
  menu_->deleteLater();
}

void PelXPMenu::ImageList(const QImage& strip) {
  images_ = std::make_shared<PelImageList>(strip, QSize(kMenuImage, kMenuImage));
}

void PelXPMenu::ImageList(std::shared_ptr<PelImageList> list) { images_ = std::move(list); }

void PelXPMenu::BindImage(int id, int image) {
  if (ItemLabel* label = FindLabel(id)) {
    label->image = image;
    return;
  }
  for (PelXPMenu* child : childMenus()) child->BindImage(id, image);
}

void PelXPMenu::AddImages(const std::vector<std::pair<int, int>>& rows) {
  for (const auto& [id, image] : rows) BindImage(id, image);
}

void PelXPMenu::AddToolBarImages(PelToolbar* toolbar) { pendingToolbar_ = toolbar; }

std::string PelXPMenu::GetItemInfo(int id, int& image) const {
  if (const ItemLabel* label = FindLabel(id)) {
    image = label->image;
    return label->caption;
  }
  image = -1;
  return {};
}

void PelXPMenu::InitMenu() {
  if (!pendingToolbar_.isNull()) {
    AddImages(pendingToolbar_->Buttons());
    pendingToolbar_.clear();
  }
  if (!images_) images_ = std::make_shared<PelImageList>();
  ApplyLook();
}

namespace {

// The caption an item was given, and the one shown with the letter marked here.
constexpr char kGivenCaption[] = "glassGivenCaption";
constexpr char kMarkedCaption[] = "glassMarkedCaption";

// Run as the menu opens: the lines shown then (a window in front shows its
// own) share the letters, each from the caption it was given.
void AssignMnemonics(QMenu* menu) {
  std::vector<QAction*> items;
  std::vector<QString> captions;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || a->text().isEmpty()) continue;
    const QVariant given = a->property(kGivenCaption);
    // A caption changed since its letter was marked here is taken as given anew.
    const bool marked = given.isValid() && a->property(kMarkedCaption).toString() == a->text();
    const QString caption = marked ? given.toString() : a->text();
    a->setProperty(kGivenCaption, caption);
    if (!a->isVisible()) continue;
    items.push_back(a);
    captions.push_back(caption);
  }
  const std::vector<qsizetype> at = ChooseMnemonics(captions);
  for (size_t i = 0; i < items.size(); ++i) {
    QString text = captions[i];
    if (at[i] >= 0) text.insert(at[i], '&');
    items[i]->setText(text);
    items[i]->setProperty(kMarkedCaption, text);
  }
}

}  // namespace

void PelXPMenu::ApplyLook() {
  menu_->setStyle(MenuStyle());
  // Every item can be reached from the keyboard: items without a marked
  // letter get a free one for display (the captions kept for restrictions
  // and searches stay as they were given).
  AssignMnemonics(menu_);
  QPalette pal = menu_->palette();
  pal.setColor(QPalette::Window, ColorFromRgb(G4ToRGBBackTab(MenuBackgroundColour(), 1.15)));
  menu_->setPalette(pal);
  for (const ItemLabel& label : itemLabels_) {
    if (label.action == nullptr) continue;
    if (label.image > 0 && images_) label.action->setIcon(images_->image(label.image));
    for (const FontOption& option : FONTOPTIONS) {
      if (option.id != label.id) continue;
      label.action->setProperty(kItemTextColour, option.text);
      label.action->setProperty(kItemBackColour, option.back);
      break;
    }
  }
  for (PelXPMenu* child : childMenus()) {
    if (!child->images_) child->images_ = images_;
    child->ApplyLook();
  }
}

bool PelXPMenu::SetDefaultItem(int id, bool isDefault) {
  if (id <= 0) return false;
  if (ItemLabel* label = FindLabel(id)) {
    menu_->setDefaultAction(isDefault ? label->action : nullptr);
    return true;
  }
  for (PelXPMenu* child : childMenus()) {
    if (child->SetDefaultItem(id, isDefault)) return true;
  }
  return false;
}

QAction* PelXPMenu::ShowAsPopup(QWidget* owner, const QPoint& at) {
  InitMenu();
  if (owner != nullptr) menu_->setParent(owner, menu_->windowFlags());
  QAction* chosen = menu_->exec(at);
  menu_->setParent(nullptr, menu_->windowFlags());
  return chosen;
}

void PelXPMenu::RegisterItem(ItemLabel label) { itemLabels_.push_back(std::move(label)); }

PelXPMenu::ItemLabel* PelXPMenu::FindLabel(int id) {
  for (ItemLabel& label : itemLabels_) {
    if (label.id == id) return &label;
  }
  return nullptr;
}

const PelXPMenu::ItemLabel* PelXPMenu::FindLabel(int id) const { return const_cast<PelXPMenu*>(this)->FindLabel(id); }

void PelXPMenu::ForgetLabel(int id) {
  std::erase_if(itemLabels_, [id](const ItemLabel& l) { return l.id == id; });
}

}  // namespace peldll
