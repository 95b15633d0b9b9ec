#include "peldll/app/shell_window.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "helpers/pel3dll/cipher_key.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/global_settings.h"
#include "peldll/app/help.h"
#include "peldll/app/menu_bar_rows.h"
#include "peldll/app/palette.h"
#include "peldll/app/random_source.h"
#include "peldll/app/shell_bitmaps.h"
#include "peldll/app/shell_message_sink.h"
#include "peldll/app/shell_paint.h"
#include "peldll/app/start_up.h"
#include "peldll/app/web_engine_request.h"
#include "platform/gui/command_timer.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/status_clock.h"
#include "platform/gui/status_keyboard.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace {

// The fixed caption line of the status bar's first pane.
constexpr char kCorvanPane[] = "Corvan Software - Glass Business Systems";

struct Pane {
  const char* name;
  int width;
};
constexpr Pane kPanes[] = {{"CORVAN", 240}, {"MODULE", 180}, {"USER", 180}, {"COLOUR", 220}};

// A status-bar pane: as wide as its design width in the font's units or
// its text, whichever is more, and free to shrink on a narrow shell so
// that panes never overlap. A yielding pane asks for its text alone: the
// room beyond it goes to the cipher key's warning. A shortened pane asks
// for its whole text at most, and for no more than the bar leaves beside
// the other panes and the warning's whole text.
class StatusPaneLabel : public QLabel {
 public:
  StatusPaneLabel(QWidget* parent, int width) : QLabel(parent), width_(width) {
    if (parent != nullptr) parent->installEventFilter(this);
  }
  QSize sizeHint() const override {
    QSize size = QLabel::sizeHint();
    if (!whole_.isEmpty()) {
      size.setWidth(std::min(TextWidth(whole_), std::max(Room(), DesignWidth() / 2)));
    } else if (!yield_) {
      size.setWidth(std::max(size.width(), DesignWidth()));
    }
    return size;
  }
  QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
  void setYield(bool yield) {
    if (yield == yield_) return;
    yield_ = yield;
    updateGeometry();
  }
  // A text shown whole when it fits, else shortened in its middle, with the
  // whole text as the pane's tip. Asked again after the other panes change.
  void setShortenedText(const QString& text) {
    whole_ = text;
    setToolTip(text);
    // For the width the bar will give it: its present width, or less when
    // it asks for less; a resize to another width shortens it again.
    int room = sizeHint().width() - Around();
    if (isVisible()) room = std::min(room, Inside());
    Shorten(room);
    updateGeometry();
  }
  // A text always shown whole.
  void setWholeText(const QString& text) {
    if (!whole_.isEmpty()) {
      whole_.clear();
      setToolTip(QString());
      updateGeometry();
    }
    setText(text);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    if (!whole_.isEmpty()) Shorten(Inside());
  }
  // The bar's width decides the room of a shortened pane.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !whole_.isEmpty()) updateGeometry();
    return QLabel::eventFilter(watched, event);
  }

 private:
  int DesignWidth() const { return static_cast<int>(std::lround(width_ * gui::UnitsOf(font()).x / 1.5)); }
  // A text's width with the pane's frame and margins.
  int TextWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text) + Around(); }
  // The width its text may take (a negative indent is none).
  int Inside() const { return contentsRect().width() - 2 * margin() - 2 * std::max(0, indent()); }
  int Around() const { return std::max(0, QLabel::sizeHint().width() - fontMetrics().horizontalAdvance(text())); }
  // The bar's width less what its other widgets ask for, the warning its
  // whole text (bold), and a gap beside each.
  int Room() const {
    const QWidget* bar = parentWidget();
    if (bar == nullptr) return TextWidth(whole_);
    constexpr int kGap = 8;
    int used = 2 * kGap;
    for (QObject* child : bar->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w == nullptr || w == this || w->isWindow() || !w->isVisibleTo(bar)) continue;
      if (auto* warning = qobject_cast<QLabel*>(w); warning != nullptr && w->objectName() == kCipherKeyPane) {
        QFont bold = warning->font();
        bold.setBold(true);
        used += QFontMetrics(bold).horizontalAdvance(warning->text()) + 2 * warning->margin() + kGap;
      } else {
        used += w->sizeHint().width() + kGap;
      }
    }
    return bar->width() - used;
  }
  void Shorten(int room) {
    QString shown = whole_;
    if (room > 0 && fontMetrics().horizontalAdvance(whole_) > room) {
      // The elision adds glyph widths that a scaled screen rounds: its text
      // can land a pixel over the room, so ask for less until it fits.
      for (int ask = room; ask > 0; ask -= 2) {
        shown = fontMetrics().elidedText(whole_, Qt::ElideMiddle, ask);
        if (fontMetrics().horizontalAdvance(shown) <= room) break;
      }
    }
    if (shown != text()) setText(shown);
  }

  int width_;
  bool yield_ = false;
  QString whole_;  // the whole text of a shortened pane; empty otherwise
};

int Draw(double factor, int modulus) {
  return static_cast<int>(std::floor(std::fmod(AppRandom() * factor, modulus))) + 1;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

QList<QMdiSubWindow*> Frames(QMdiArea* area, bool minimised) {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* f : area->subWindowList()) {
    if (f->isVisible() && f->isMinimized() == minimised) out << f;
  }
  return out;
}

}  // namespace

PelShellWindow::PelShellWindow(QWidget* owner) : gui::ShellFrame(owner) {
  lNoGraphics = true;
  xbase::SetDeletedHidden(true);
  oPrinter_ = std::make_unique<QPrinter>();
  aModuleWindows.clear();
  lStatusBarReady = false;
  nSysColour = 1;
  sink_ = std::make_unique<ShellMessageSink>(this);
  pel2dll::SetMessageSink(sink_.get());
  // The window in front owns the bar's commands from the moment it opens:
  // once the activation has settled (the frame left behind tells its
  // deactivation last, which takes every command off), the front window
  // installs its own again.
  connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activated) {
    // The bar's lines stand for the window activated from now on, also for
    // a window that switches them itself as it hears of its activation.
    if (menu_ && activated != nullptr && activated->widget() != nullptr) menu_->SetFront(activated->widget());
    gui::Later(this, [this, frame = QPointer<QMdiSubWindow>(activated)] {
      if (frame.isNull() || mdiArea()->activeSubWindow() != frame || frame->widget() == nullptr) return;
      QEvent activate(QEvent::WindowActivate);
      QCoreApplication::sendEvent(frame->widget(), &activate);
    });
  });
}

namespace {

// Whether a key press on widget would type its letter there.
bool TypesText(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// Swallows a key press that reaches a field of the shell with the Alt key
// of a bar line, which would type its letter there: a shortcut of an
// enabled line takes it before it gets here, so what arrives is the key of
// a disabled one. Elsewhere (a grid, a page that takes Alt keys of its own)
// it goes on as it came.
class DeadKeyEater : public QObject {
 public:
  DeadKeyEater(QWidget* shell, const std::vector<QKeyCombination>& keys) : QObject(shell), shell_(shell), keys_(keys) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != shell_ || !TypesText(widget)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::AltModifier) == 0 || (key->modifiers() & Qt::ControlModifier) != 0) return false;
    const QKeyCombination pressed = key->keyCombination();
    return std::find(keys_.begin(), keys_.end(), pressed) != keys_.end();
  }

 private:
  QWidget* shell_;
  const std::vector<QKeyCombination>& keys_;
};

}  // namespace

PelShellWindow::~PelShellWindow() {
  if (&pel2dll::CurrentMessageSink() == sink_.get()) pel2dll::SetMessageSink(nullptr);
  for (QShortcut* s : shortcuts_) delete s;
  shortcuts_.clear();
  if (menu_ && menu_->toolBar() != nullptr) removeToolBar(menu_->toolBar());
}

void PelShellWindow::SetScreenText(const std::string& company, const std::string& application,
                                   const std::string& module, const std::string& office, const std::string& message,
                                   const std::string&, const std::string& version) {
  cCorvan = company;
  cApplication = application;
  cModule = module;
  cOffice = office;
  cMessage = message;
  cVersion = version;
}

void PelShellWindow::SetHelpDisplay(std::unique_ptr<PelHelp> help) { help_ = std::move(help); }

void PelShellWindow::PaintNew() {
  DrawCanvas();
  mdiArea()->viewport()->update();
  for (QWidget* w : childWindows()) w->update();
}

void PelShellWindow::DrawCanvas() {
  nCanvasIndex = Draw(123452101011.0, 8);
  nCanvasStrength = Draw(305071101011.0, 20);
}

void PelShellWindow::paintBackground(QPainter& painter, const QRect& area) {
  ColourScheme s = SysModuleColour();
  nTColor = s.window;
  nColor = s.background;
  if (nCanvasIndex == 0) DrawCanvas();
  const int style = CanvasStyle(nCanvasIndex);
  PaintSpotCanvas(painter, area, G4ToColor(nColor), nCanvasStrength, style);
  ShellPaintPlan plan = PlanShellPaint(area.width(), area.height(),
                                       ShellCaptions{cCorvan, cApplication, cOffice, SysUser(), cMessage}, lShadow);
  static const QImage logo = CorvanLogo();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  PaintLogo(painter, plan.logo, logo);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintShellTexts(painter, plan, area.width() / 2, G4ToColor(nTColor), G4ToColor(16), style);
}

void PelShellWindow::SetStatusBar() {
  QStatusBar* bar = statusBar();
  if (!lStatusBarReady) {
    for (const Pane& pane : kPanes) {
      auto* label = new StatusPaneLabel(bar, pane.width);
      label->setObjectName(pane.name);
      label->setFrameShape(QFrame::StyledPanel);
      bar->addPermanentWidget(label);
    }
    if (lShowTime) bar->addPermanentWidget(new gui::StatusClock(bar));
    if (lShowKeys) {
      auto* keys = new gui::StatusKeyboard(bar);
      keys->setFrameShape(QFrame::StyledPanel);
      bar->addPermanentWidget(keys);
    }
    lStatusBarReady = true;
  }
  StatusPane("CORVAN")->setText(kCorvanPane);
  StatusPane("MODULE")->setText(Q(cModule));
  if (nSysColour != 0) {
    StatusPane("COLOUR")->setText(Q("Colour Scheme : " + runtime::AllTrim(SchemeRow(nSysColour).name)));
  }
  // A folder still on the built-in web cipher key says so on every start,
  // not only in the log: anyone who knows that key can forge exchange files.
  const bool builtInKey = WebCipherKey() == pel3dll::kDefaultWebCipherKey;
  QLabel* keyWarning = StatusPane(kCipherKeyPane);
  if (builtInKey && keyWarning == nullptr) {
    keyWarning = new QLabel(bar);
    keyWarning->setObjectName(kCipherKeyPane);
    keyWarning->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    // The room the panes leave, never theirs.
    keyWarning->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    keyWarning->setToolTip(QString::fromUtf8(kCipherKeyWarningText));
    bar->addWidget(keyWarning, 1);
  }
  if (keyWarning != nullptr) {
    keyWarning->setText(builtInKey ? QString::fromUtf8(kCipherKeyPaneText) : QString());
    keyWarning->setVisible(builtInKey);
  }
  for (const Pane& pane : kPanes) {
    if (auto* label = dynamic_cast<StatusPaneLabel*>(StatusPane(pane.name))) label->setYield(builtInKey);
  }
  const std::string user = SysUser();
  // The data path shows in the user's pane while nobody is logged on; a
  // long one is shortened there, whole in the pane's tip.
  auto* userPane = static_cast<StatusPaneLabel*>(StatusPane("USER"));
  if (user.empty()) {
    userPane->setShortenedText(Q("Data Path: " + runtime::AllTrim(pel3dll::SetDataPath())));
  } else {
    userPane->setWholeText(Q("User : " + user));
  }
}

QLabel* PelShellWindow::StatusPane(const QString& name) const {
  return statusBar()->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

void PelShellWindow::SetModuleWindowFocus() {
  const int m = ModuleID();
  if (m == 0) return;
  for (QWidget* w : childWindows()) {
    const bool mine = w->property("nModule").toInt() == m;
    QWidget* frame = w->parentWidget() != nullptr ? w->parentWidget() : w;
    if (lHideWindows) {
      frame->setVisible(mine);
    } else {
      w->setEnabled(mine);
    }
  }
  for (const auto& [module, window] : aModuleWindows) {
    if (static_cast<int>(module) != m || window.isNull()) continue;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) mdiArea()->setActiveSubWindow(frame);
    window->setFocus();
    break;
  }
}

void PelShellWindow::SetModuleWindowUnFocus(unsigned moduleId, QWidget* window) {
  if (moduleId == 0) {
    aModuleWindows.clear();
  } else if (window != nullptr) {
    aModuleWindows.emplace_back(moduleId, window);
  }
}

void PelShellWindow::ResetMenu() {
  if (!menu_) return;
  if (childWindows().size() > 1) {
    menu_->SetMenuKill();
  } else {
    menu_->ReSetMainMenu();
  }
}

void PelShellWindow::SetShellMenu(std::shared_ptr<CorvanMenu> menu) {
  std::shared_ptr<CorvanMenu> previous = std::move(menu_);
  if (previous && previous->toolBar() != nullptr) removeToolBar(previous->toolBar());
  menu_ = std::move(menu);
  auto* bar = new QMenuBar(this);
  if (menu_) {
    menu_->InitMenu();
    for (QAction* a : menu_->qmenu()->actions()) bar->addAction(a);
    if (PelToolbar* toolbar = menu_->toolBar()) {
      addToolBar(toolbar);
      toolbar->show();
    }
  }
  setMenuBar(bar);
  new MenuBarRows(this, bar);
  InstallShortcuts();
}

void PelShellWindow::InstallShortcuts() {
  // A shortcut's own key may be what rebuilds the menu: it goes later.
  for (QShortcut* s : shortcuts_) {
    s->setEnabled(false);
    s->deleteLater();
  }
  shortcuts_.clear();
  if (!menu_) return;
  std::vector<std::pair<QKeySequence, std::vector<int>>> bindings;
  if (menu_->accelerator() != nullptr) {
    for (const PelAccelerator::Binding& binding : menu_->accelerator()->Bindings()) {
      bindings.emplace_back(QKeySequence(binding.keys), binding.commands);
    }
  }
  // Keys a caption names as text ("Go To Bottom (Of List)   Ctrl PgDn")
  // that no accelerator row gives work as they say; F1 opens the help.
  struct NamedKey {
    const char* name;
    QKeyCombination keys;
  };
  static const NamedKey kNamed[] = {{"   Ctrl PgUp", Qt::CTRL | Qt::Key_PageUp},
                                    {"   Ctrl PgDn", Qt::CTRL | Qt::Key_PageDown}};
  for (const NamedKey& named : kNamed) {
    std::vector<int> ids;
    for (const CorvanMenu::MethodRow& row : menu_->METHODIDS) {
      if (QString::fromStdString(row.caption).endsWith(named.name)) ids.push_back(row.id);
    }
    if (!ids.empty()) bindings.emplace_back(QKeySequence(named.keys), ids);
  }
  if (const int help = menu_->GetIDByMethod("HELPINDEX"); help != 0) {
    bindings.emplace_back(QKeySequence(Qt::Key_F1), std::vector<int>{help});
  }
  altKeys_.clear();
  if (keyEater_ == nullptr) keyEater_ = new DeadKeyEater(this, altKeys_);
  for (const auto& [keys, ids] : bindings) {
    if (keys.count() == 1 && (keys[0].keyboardModifiers() & Qt::AltModifier) != 0) altKeys_.push_back(keys[0]);
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    const std::vector<int> commands = ids;
    connect(shortcut, &QShortcut::activated, this, [this, commands] {
      for (int id : commands) {
        if (menu_ && menu_->IsItemEnabled(id)) {
          runCommand(Q(menu_->symbolOf(id)));
          return;
        }
      }
    });
    auto sync = [this, shortcut, commands] {
      bool any = false;
      for (int id : commands) any = any || (menu_ && menu_->IsItemEnabled(id));
      shortcut->setEnabled(any);
    };
    for (int id : commands) {
      if (QAction* a = menu_->actionOf(id)) connect(a, &QAction::changed, shortcut, sync);
    }
    sync();
    shortcuts_.push_back(shortcut);
  }
}

void PelShellWindow::closeEvent(QCloseEvent* event) {
  if (!ExitApp(cApplication)) {
    event->ignore();
    return;
  }
  mdiArea()->closeAllSubWindows();
  event->accept();
}

void PelShellWindow::FileExit() { close(); }

void PelShellWindow::FilePrinterSetup() {
  QPageSetupDialog dialog(oPrinter_.get(), this);
  dialog.exec();
}

void PelShellWindow::WindowCascade() { mdiArea()->cascadeSubWindows(); }

void PelShellWindow::WindowIcon() {
  const QRect area = mdiArea()->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* f : Frames(mdiArea(), true)) {
    f->move(x, area.height() - f->height());
    x += f->width();
  }
}

void PelShellWindow::WindowTile() {
  const QList<QMdiSubWindow*> frames = Frames(mdiArea(), false);
  if (frames.isEmpty()) return;
  const QRect area = mdiArea()->viewport()->rect();
  const int w = area.width() / frames.size();
  for (int i = 0; i < frames.size(); ++i) frames[i]->setGeometry(i * w, 0, w, area.height());
}

void PelShellWindow::WindowTileHorizontal() {
  const QList<QMdiSubWindow*> frames = Frames(mdiArea(), false);
  if (frames.isEmpty()) return;
  const QRect area = mdiArea()->viewport()->rect();
  const int h = area.height() / frames.size();
  for (int i = 0; i < frames.size(); ++i) frames[i]->setGeometry(0, i * h, area.width(), h);
}

void PelShellWindow::HelpAbout() {
  PelHelpAbout about(this);
  about.SetText(cCorvan, cApplication, cModule, cVersion, cMessage);
  about.exec();
}

void PelShellWindow::SetSystemColours() {
  auto* window = new GlobalSettings(this, nullptr, GlobalSettings::User{nUser, SysUser()});
  addChildWindow(window);
}

void PelShellWindow::SetSystemNextColour() { SetColourSettings(std::string(), true); }

void PelShellWindow::CloseAllWindows() {
  for (auto& [module, window] : aModuleWindows) {
    if (!window.isNull()) window->setEnabled(true);
  }
  mdiArea()->closeAllSubWindows();
  if (menu_) menu_->SetMenuKill();
}

}  // namespace peldll
