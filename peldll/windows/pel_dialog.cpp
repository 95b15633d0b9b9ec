#include "peldll/windows/pel_dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "peldll/app/corvan_menu.h"
#include "peldll/windows/window_services.h"

namespace peldll {

namespace {

// Connects the controls of dialog to its three change entry points.
template <class D>
void Watch(D* dialog) {
  for (QWidget* c : dialog->template findChildren<QWidget*>()) {
    if (c->property("glassWatched").toBool()) continue;
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
      if (qobject_cast<QComboBox*>(c->parentWidget())) continue;
      QObject::connect(e, &QLineEdit::textEdited, dialog, [dialog, e] { dialog->EditChange(e); });
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(c)) {
      QObject::connect(t, &QPlainTextEdit::textChanged, dialog, [dialog, t] { dialog->EditChange(t); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
      QObject::connect(b, &QAbstractButton::clicked, dialog, [dialog, b] { dialog->ButtonClick(b); });
    } else if (auto* box = qobject_cast<QComboBox*>(c)) {
      QObject::connect(box, &QComboBox::activated, dialog, [dialog, box] { dialog->ListBoxSelect(box); });
    } else if (auto* v = qobject_cast<QAbstractItemView*>(c)) {
      QObject::connect(v, &QAbstractItemView::clicked, dialog, [dialog, v] { dialog->ListBoxSelect(v); });
    } else {
      continue;
    }
    c->setProperty("glassWatched", true);
  }
}

void Paint(QDialog* d, int background) {
  if (background == 0) return;
  QPalette p = d->palette();
  p.setColor(QPalette::Window, TabBackground(background));
  d->setPalette(p);
  d->setAutoFillBackground(true);
}

void ApplicationCodesBack() {
  if (CorvanMenu* menu = ShellMenu()) {
    menu->SetFront(nullptr);
    menu->SetMenu(ApplicationMenuCodes());
  }
}

}  // namespace

// --- PelDialogBase

PelDialogBase::PelDialogBase(QObject* owner, QWidget* parent)
    : HoverDialogWindow(parent ? parent : qobject_cast<QWidget*>(owner)), owner_(owner) {
  lSuspend = true;
  NMODULE = static_cast<unsigned>(ModuleID(0));
  nBackColour = SysModuleColour().window;
  Paint(this, nBackColour);
}

void PelDialogBase::SetMenu(const std::vector<int>& codes) {
  if (codes.empty()) return;
  aMenu_ = codes;
  if (CorvanMenu* menu = ShellMenu()) {
    menu->SetFront(this);
    menu->SetMainMenu(aMenu_);
  }
}

void PelDialogBase::EditChange(QWidget*) {
  if (lSuspend) return;
  if (auto* o = OwnerAs<ButtonEnabler>(owner_)) o->ButtonEnable();
}

void PelDialogBase::ButtonClick(QWidget* control) { PelDialogBase::EditChange(control); }

void PelDialogBase::ListBoxSelect(QWidget*) {
  if (auto* o = OwnerAs<ButtonEnabler>(owner_)) o->ButtonEnable();
}

void PelDialogBase::WatchControls() { Watch(this); }

void PelDialogBase::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      SetMenu({});
    } else {
      ApplicationCodesBack();
    }
  }
}

void PelDialogBase::closeEvent(QCloseEvent* event) {
  lSuspend = true;
  if (!closed_) {
    closed_ = true;
    ShellResetMenu();
  }
  QDialog::closeEvent(event);
}

void PelDialogBase::done(int r) {
  lSuspend = true;
  if (!closed_) {
    closed_ = true;
    ShellResetMenu();
  }
  QDialog::done(r);
}

// --- PelDialog

void PelDialog::ButtonRegister(std::vector<QWidget*> buttons) {
  aButtons_.clear();
  for (QWidget* b : buttons) aButtons_.emplace_back(b);
  ButtonDisable();
}

void PelDialog::ButtonDisable() {
  for (const auto& b : aButtons_) {
    if (b) b->setEnabled(false);
  }
  lButtonsOn = false;
}

void PelDialog::ButtonEnable() {
  if (lButtonLock || lButtonsOn) return;
  for (const auto& b : aButtons_) {
    if (b) b->setEnabled(true);
  }
  lButtonsOn = true;
}

void PelDialog::ButtonClick(QWidget* control) {
  PelDialogBase::ButtonClick(control);
  if (lSuspend) return;
  auto* o = OwnerAs<ButtonEnabler>(owner());
  if (!o) return;
  o->ButtonEnable();
  ButtonEnable();
}

// --- PelDataDialogBase

PelDataDialogBase::PelDataDialogBase(QObject* owner, xbase::DataServer* server, QWidget* parent)
    : HoverDataDialog(parent ? parent : qobject_cast<QWidget*>(owner)), owner_(owner), server_(server) {
  lSuspend = true;
  NMODULE = static_cast<unsigned>(ModuleID(0));
  nBackColour = SysModuleColour().window;
  if (nBackColour != 0) {
    QPalette p = palette();
    p.setColor(QPalette::Window, WindowBackground(nBackColour));
    setPalette(p);
    setAutoFillBackground(true);
  }
  if (server_) server_->attach(this);
}

PelDataDialogBase::~PelDataDialogBase() {
  if (server_) server_->detach(this);
}

void PelDataDialogBase::SetMenu(const std::vector<int>& codes) {
  if (codes.empty()) return;
  aMenu_ = codes;
  if (CorvanMenu* menu = ShellMenu()) {
    menu->SetFront(this);
    menu->SetMainMenu(aMenu_);
  }
}

void PelDataDialogBase::EditChange(QWidget*) {
  if (lSuspend) return;
  if (auto* o = OwnerAs<ButtonEnabler>(owner_)) o->ButtonEnable();
}

void PelDataDialogBase::ButtonClick(QWidget* control) { PelDataDialogBase::EditChange(control); }

void PelDataDialogBase::ListBoxSelect(QWidget*) {
  if (auto* o = OwnerAs<ButtonEnabler>(owner_)) o->ButtonEnable();
}

void PelDataDialogBase::Notify(int code) {
  if (code < xbase::kNotifyRecordChange || lSuspend) return;
  lSuspend = true;
  GetData();
  lSuspend = false;
}

void PelDataDialogBase::WatchControls() { Watch(this); }

void PelDataDialogBase::keyPressEvent(QKeyEvent* event) { HoverDataDialog::keyPressEvent(event); }

void PelDataDialogBase::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      if (!aMenu_.empty()) SetMenu({});
    } else {
      ApplicationCodesBack();
    }
  }
}

void PelDataDialogBase::closeEvent(QCloseEvent* event) {
  lSuspend = true;
  if (!closed_) {
    closed_ = true;
    ShellResetMenu();
  }
  QDialog::closeEvent(event);
}

void PelDataDialogBase::done(int r) {
  lSuspend = true;
  if (!closed_) {
    closed_ = true;
    ShellResetMenu();
  }
  QDialog::done(r);
}

}  // namespace peldll
