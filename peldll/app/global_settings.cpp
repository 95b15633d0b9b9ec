#include "peldll/app/global_settings.h"

#include <QKeyEvent>

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/app_dialog.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/colour_window.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/decision.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/glob_set.h"
#include "platform/runtime/strfuncs.h"
#include "platform/gui/dialog_units.h"

namespace peldll {

namespace {

struct Check {
  const char* name;
  const char* caption;
  const char* column;
  int x, y, w;
};
constexpr Check kChecks[] = {
    {"mnographics", "Disable All Graphics On The Main Window:", "NOGRAPHICS", 86, 27, 153},
    {"MUSESHADOW", "Use Text Shadow On The Main Window:", "USESHADOW", 86, 42, 153},
    {"mSCREENRAND", "Generate Randon Main Window Colours:", "SCREENRAND", 86, 57, 153},
    {"mSHOWTIME", "Show The System Time On The Status Bar:", "SHOWTIME", 86, 73, 153},
    {"mSHOWKEYS", "Show Keyboard Status On The Status Bar:", "SHOWKEYS", 86, 88, 153},
    {"mhidewinds", "Hide Windows Of Inactive Modules:", "HIDEWINDS", 86, 104, 153},
    {"mTitleBold", "Browser Titles Bold", "TITLEBOLD", 369, 88, 82},
    {"mSysColRand", "Generate Randon System Colour Scheme:", "SYSCOLRAND", 86, 153, 153},
    {"mMenuSysCol", "Menu Uses System Colour Scheme:", "MENUSYSCOL", 86, 165, 153},
    {"mMenuBold", "Menu Text Is Bold:", "MENUBOLD", 86, 177, 153},
    {"mMenuModCol", "Menu Uses Module Colour Scheme:", "MENUMODCOL", 86, 227, 153},
};

struct NumberEdit {
  const char* name;
  const char* column;
  int x, y;
};
constexpr NumberEdit kNumbers[] = {
    {"mtextpitch", "TEXTPITCH", 442, 42}, {"mbrefresh", "BREFRESH", 442, 57}, {"mhtextpitch", "HTEXTPITCH", 199, 193}};

struct Banner {
  const char* name;
  const char* text;
  int x, y, h;
};
constexpr Banner kBanners[] = {{"USERBANNER", "Main Window And Status Bar", 86, 8, 12},
                               {"USERBANNER1", "Module Colour Scheme", 86, 211, 13},
                               {"USERBANNER2", "Browser Colour Scheme", 392, 122, 12},
                               {"USERBANNER3", "System Colour Scheme", 86, 120, 12},
                               {"USERBANNER4", "Browser Style", 392, 8, 12}};

struct StaticLabel {
  const char* text;
  int x, y, w;
  Qt::Alignment align;
};
constexpr StaticLabel kLabels[] = {
    {"Browser Font:", 312, 27, 120, Qt::AlignRight},
    {"BrowserText Pitch Size:", 312, 42, 120, Qt::AlignRight},
    {"Browser Refresh Interval (Seconds):", 312, 57, 120, Qt::AlignRight},
    {"Browser Titles Style:", 312, 73, 120, Qt::AlignRight},
    {"Browser Data Grid Style:", 312, 104, 120, Qt::AlignRight},
    {"Headings Text Pitch Size:", 86, 193, 90, Qt::AlignLeft},
};

constexpr int kModuleY[9] = {243, 257, 273, 288, 304, 319, 334, 350, 365};
constexpr int kGridY[12] = {140, 156, 171, 187, 202, 217, 233, 248, 264, 279, 294, 310};

QString BoxName(int row) { return QString("ModuleBox%1").arg(row); }
QString LabelName(int row) { return QString("MODULELABEL%1").arg(row); }

// The GlobSet column of scheme row 1 to 22.
std::string RowColumn(int row) {
  if (row <= 9) return "MOD" + std::to_string(row) + "COLOUR";
  if (row <= 21) return "GRID" + std::to_string(row - 9);
  return "SYSCOLOUR";
}

void Fill(QComboBox* box, const std::vector<std::pair<std::string, int>>& entries) {
  for (const auto& [text, value] : entries) box->addItem(QString::fromStdString(text), value);
  // The lists are sorted by their texts; each entry keeps its value.
  box->model()->sort(0);
  box->setCurrentIndex(-1);
}

std::vector<std::pair<std::string, int>> SchemeEntries() {
  std::vector<std::pair<std::string, int>> out;
  for (const ColourScheme& s : SysModuleColourLabel()) out.emplace_back(s.name, s.number);
  return out;
}

void Put(QWidget* parent, QWidget* child, int x, int y, int w, int h) {
  child->setParent(parent);
  child->setGeometry(UnitsX(x), UnitsY(y), UnitsX(w), UnitsY(h));
}

}  // namespace

std::vector<std::pair<std::string, int>> GlobalSettings::SetFonts() {
  return {{"System Default", 1}, {"Decorative", 0}, {"Courier", 2},      {"Roman", 3},
          {"Script", 4},         {"Arial", 5},      {"Not Specified", 0}};
}

std::vector<std::pair<std::string, int>> GlobalSettings::GridArray() {
  return {{"None", 0},   {"Outline", 1},       {"Outline Horizontal", 2}, {"Outline Vertical", 3},
          {"Convex", 4}, {"Convex Smooth", 5}, {"Automatic", 9999}};
}

GlobalSettings::GlobalSettings(QWidget* owner, GlobSet* table, User user)
    : QWidget(nullptr), owner_(owner), table_(table), nUserRef_(user.number), cSettingsUser_(std::move(user.name)) {
  setObjectName("GlobalSettings");
  setAttribute(Qt::WA_DeleteOnClose);
  const int window = SysOwnerColour(0).window;
  QPalette pal = palette();
  pal.setBrush(QPalette::Window, G4ToBackground(window));
  setPalette(pal);
  setAutoFillBackground(true);
  Build();
  gui::FitLabels(this);
  if (table_ == nullptr) {
    own_ = std::make_unique<GlobSet>();
    table_ = own_.get();
  }
  setWindowTitle(tr("System Appearance Settings"));
  PostInit();
}

GlobalSettings::~GlobalSettings() = default;

void GlobalSettings::Build() {
  setFixedSize(UnitsX(615), UnitsY(384));
  for (const Check& c : kChecks) {
    auto* box = new QCheckBox(tr(c.caption));
    box->setObjectName(c.name);
    box->setLayoutDirection(Qt::RightToLeft);
    Put(this, box, c.x, c.y, c.w, 12);
  }
  for (const NumberEdit& n : kNumbers) {
    auto* edit = new QLineEdit;
    edit->setObjectName(n.name);
    edit->setValidator(new QIntValidator(0, 999, edit));
    edit->setMaxLength(3);
    edit->setAlignment(Qt::AlignRight);
    Put(this, edit, n.x, n.y, 40, 12);
  }
  struct List {
    const char* name;
    std::vector<std::pair<std::string, int>> entries;
    int y;
  };
  for (const List& l :
       {List{"FontBox", SetFonts(), 27}, List{"TitleBox", GridArray(), 73}, List{"GridBox", GridArray(), 104}}) {
    auto* box = new QComboBox;
    box->setObjectName(l.name);
    Fill(box, l.entries);
    Put(this, box, 442, l.y, 160, 12);
  }
  const auto schemes = SchemeEntries();
  for (int row = 1; row <= 22; ++row) {
    auto* box = new QComboBox;
    box->setObjectName(BoxName(row));
    Fill(box, schemes);
    auto* label = new QLabel(tr("Browser Font:"));
    label->setObjectName(LabelName(row));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (row <= 9) {
      Put(this, label, 9, kModuleY[row - 1], 120, 12);
      Put(this, box, 139, kModuleY[row - 1], 160, 12);
    } else if (row <= 21) {
      Put(this, label, 312, kGridY[row - 10], 120, 12);
      Put(this, box, 442, kGridY[row - 10], 160, 12);
    } else {
      label->setText(tr("System Colour Scheme:"));
      Put(this, label, 16, 137, 120, 12);
      Put(this, box, 139, 137, 160, 12);
    }
    connect(box, &QComboBox::activated, this, [this, box] { ListBoxSelect(box); });
  }
  for (const StaticLabel& l : kLabels) {
    auto* label = new QLabel(tr(l.text));
    label->setAlignment(l.align | Qt::AlignVCenter);
    Put(this, label, l.x, l.y, l.w, 12);
  }
  for (const Banner& b : kBanners) {
    auto* banner = new QLabel(tr(b.text));
    banner->setObjectName(b.name);
    banner->setAlignment(Qt::AlignCenter);
    banner->setFrameShape(QFrame::Box);
    QFont f = banner->font();
    f.setBold(true);
    banner->setFont(f);
    banner->setAutoFillBackground(true);
    QPalette pal = banner->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    banner->setPalette(pal);
    Put(this, banner, b.x, b.y, 200, b.h);
  }
  struct ButtonDef {
    const char* name;
    const char* caption;
    int x, y, h;
    void (GlobalSettings::*slot)();
  };
  for (const ButtonDef& b :
       {ButtonDef{"SAVEBUTTON", "Save", 386, 337, 13, &GlobalSettings::SaveButton},
        ButtonDef{"CANCELBUTTON", "Cancel", 486, 337, 13, &GlobalSettings::CancelButton},
        ButtonDef{"SAVEDEFAULTBUTTON", "Restore Defaults", 386, 359, 12, &GlobalSettings::SaveDefaultButton},
        ButtonDef{"SHOWCOLOURBUTTON", "Show Colour Pallet", 486, 359, 12, &GlobalSettings::ShowColourButton}}) {
    auto* button = new QPushButton(tr(b.caption));
    button->setObjectName(b.name);
    Put(this, button, b.x, b.y, 80, b.h);
    connect(button, &QPushButton::clicked, this, b.slot);
  }
  auto* cancel = findChild<QPushButton*>("CANCELBUTTON");
  cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  cancel->setToolTip(kCancelTip);
}

runtime::Value GlobalSettings::Control(const QString& name) const {
  QWidget* w = findChild<QWidget*>(name);
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toInt();
  if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentIndex() < 0 ? 0 : b->currentData().toInt();
  return {};
}

void GlobalSettings::SetControl(const QString& name, const runtime::Value& value) {
  QWidget* w = findChild<QWidget*>(name);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->setChecked(value.logic());
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(QString::number(static_cast<int>(value.number())));
  } else if (auto* b = qobject_cast<QComboBox*>(w)) {
    b->setCurrentIndex(b->findData(static_cast<int>(value.number())));
  }
}

void GlobalSettings::PostInit() {
  CorvanAppBase* app = CurrentApp();
  const std::vector<std::string> modules = SysModuleLabels();
  findChild<QLabel*>("USERBANNER")
      ->setText(nUserRef_ == 0 ? tr("System Settings")
                               : QString::fromStdString("Settings For " + runtime::AllTrim(cSettingsUser_)));
  if (table_->isOpen() && !table_->SeekUser(nUserRef_)) {
    pel2dll::RecordEdit edit(*table_, pel2dll::EditMode::kAppend, false);
    edit.put("USERREF", nUserRef_);
    (void)edit.commit();  // a refusal is told; the window then shows the defaults
  }
  auto load = [this](const char* column, const QString& control) {
    if (table_->fieldPos(column) != 0) SetControl(control, table_->fieldGet(column));
  };
  for (const Check& c : kChecks) load(c.column, c.name);
  for (const NumberEdit& n : kNumbers) load(n.column, n.name);
  load("FONTSTRING", "FontBox");
  load("TITLESTYLE", "TitleBox");
  load("CELLSTYLE", "GridBox");
  load("SYSCOLOUR", BoxName(22));
  for (int n = 1; n <= 9; ++n) {
    const std::string name = n <= static_cast<int>(modules.size()) ? modules[n - 1] : std::string();
    auto* label = findChild<QLabel*>(LabelName(n));
    auto* box = findChild<QComboBox*>(BoxName(n));
    if (runtime::AllTrim(name).empty()) {
      label->hide();
      box->hide();
      continue;
    }
    load(RowColumn(n).c_str(), BoxName(n));
    label->setText(QString::fromStdString(name));
  }
  for (int n = 1; n <= 12; ++n) {
    const std::string name =
        app != nullptr && n <= static_cast<int>(app->aGrids.size()) ? app->aGrids[n - 1].name : std::string();
    auto* label = findChild<QLabel*>(LabelName(n + 9));
    auto* box = findChild<QComboBox*>(BoxName(n + 9));
    if (runtime::AllTrim(name).empty()) {
      label->hide();
      box->hide();
      continue;
    }
    load(RowColumn(n + 9).c_str(), BoxName(n + 9));
    label->setText(QString::fromStdString(name));
  }
  for (int row = 1; row <= 22; ++row) Recolour(findChild<QComboBox*>(BoxName(row)));
}

void GlobalSettings::Recolour(QComboBox* list) {
  const int v = list->currentIndex() < 0 ? 0 : list->currentData().toInt();
  if (v < 1 || v > kSchemeCount) return;
  QPalette pal = list->palette();
  const QBrush brush = G4ToBackground(SysModuleColourLabel()[v - 1].window);
  pal.setBrush(QPalette::Button, brush);
  pal.setBrush(QPalette::Base, brush);
  list->setPalette(pal);
}

void GlobalSettings::ListBoxSelect(QComboBox* list) { Recolour(list); }

bool GlobalSettings::OnUsersRecord() {
  if (!table_->isOpen()) return false;
  auto mine = [this] { return !table_->eof() && static_cast<int>(table_->fieldGet("USERREF").number()) == nUserRef_; };
  return mine() || (table_->SeekUser(nUserRef_) && mine());
}

void GlobalSettings::SaveButton() {
  if (!OnUsersRecord()) {
    pel2dll::WarningMessage("No Settings Record For This User - Settings Not Saved");
    return;
  }
  pel2dll::RecordEdit edit(*table_, pel2dll::EditMode::kLock, false);
  if (!edit) return;
  auto store = [this, &edit](const char* column, const QString& control) {
    if (table_->fieldPos(column) != 0) edit.put(column, Control(control));
  };
  for (const Check& c : kChecks) store(c.column, c.name);
  for (const NumberEdit& n : kNumbers) store(n.column, n.name);
  store("FONTSTRING", "FontBox");
  store("TITLESTYLE", "TitleBox");
  store("CELLSTYLE", "GridBox");
  for (int row = 1; row <= 22; ++row) store(RowColumn(row).c_str(), BoxName(row));
  if (!edit.commit()) return;  // told; the window stays open with its values

  if (CorvanAppBase* app = CurrentApp()) {
    app->SETVARIABLESREMOTE();
    app->aModuleColours.clear();
    if (app->oGWin != nullptr) app->oGWin->SetColourSettings(std::string(), false);
  }
  CloseWindow();
}

void GlobalSettings::SaveDefaultButton() {
  for (const char* name : {"mSCREENRAND", "MUSESHADOW", "mSHOWTIME", "mSHOWKEYS", "mMenuSysCol", "mSysColRand"}) {
    SetControl(name, true);
  }
  SetControl("mbrefresh", 0);
  SetControl("mtextpitch", 9);
  SetControl("FontBox", 5);
  SetControl("TitleBox", 5);
  SetControl("GridBox", 1);
}

void GlobalSettings::CancelButton() {
  if (!colourWindow_.isNull()) {
    PelColour* palette = colourWindow_.data();
    colourWindow_.clear();
    QWidget* frame = qobject_cast<QMdiSubWindow*>(palette->parentWidget());
    (frame != nullptr ? frame : static_cast<QWidget*>(palette))->close();
  }
  CloseWindow();
}

void GlobalSettings::ShowColourButton() {
  auto* palette = new PelColour(owner_, this);
  colourWindow_ = palette;
  palette->Show();
}

void GlobalSettings::SetColourChanged(int) {}

void GlobalSettings::SetColourDestroy() { colourWindow_.clear(); }

void GlobalSettings::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    CancelButton();
    return;
  }
  QWidget::keyPressEvent(event);
}

void GlobalSettings::CloseWindow() {
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  (frame != nullptr ? frame : static_cast<QWidget*>(this))->close();
}

}  // namespace peldll
