#include "peldll/app/xp_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "peldll/app/colour_schemes.h"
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

// The letter an item's caption marks with "&" (0: none).
QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return QChar();
}

void AssignMnemonics(QMenu* menu) {
  QList<QChar> used;
  QList<QAction*> open;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || a->text().isEmpty()) continue;
    const QChar m = Mnemonic(a->text());
    if (m.isNull()) {
      open << a;
    } else {
      used << m;
    }
  }
  // The first free letter that starts a word, else any free letter; the
  // shortcut text after the caption's run of blanks or TAB is not used.
  for (QAction* a : open) {
    QString text = a->text();
    qsizetype end = text.indexOf('\t');
    if (qsizetype blanks = text.indexOf("   "); blanks >= 0 && (end < 0 || blanks < end)) end = blanks;
    if (end < 0) end = text.size();
    // A long menu runs out of letters: then the first letter, shared with
    // another item (the key then steps between the two).
    qsizetype pick = -1;
    for (int pass = 0; pass < 3 && pick < 0; ++pass) {
      for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (!c.isLetterOrNumber() || (pass < 2 && used.contains(c.toUpper()))) continue;
        if (pass == 0 && i > 0 && text[i - 1] != ' ') continue;
        pick = i;
        break;
      }
    }
    if (pick < 0) continue;
    used << text[pick].toUpper();
    text.insert(pick, '&');
    a->setText(text);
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
