/*
 * Builds and runs the selection wizard, whose choices live in a SelectionTree while the widgets
 * mostly display it. A click or a changed size goes into tree_, and refresh() then redraws the
 * rows, entries and results from it. Showing results can start a worker thread that asks suppliers
 * for prices; its answers are handed back as later calls and count only while their generation
 * number is current. Keypad keys type into the edit that target_ points at. Colour choices take
 * effect through scheme_ and are also written to the GCP table.
 */
#include "didodevo/glassselection/windows/selection_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "didodevo/glassselection/tree_defs.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/glassselection/standard_tables.h"
#include "didodevo/glassselection/windows/tool_windows.h"
#include "helpers/pel3dll/output_door.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/photo_window.h"
#include "peldll/windows/window_services.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_window.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/palette.h"
#include "peldll/app/app_state.h"
#include "peldll/tables/supplier.h"
#include "platform/gui/command_timer.h"
#include "platform/gui/dialog_units.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/thread_command.h"

namespace didodevo::glassselection {

// A 0 here means that no colour was stored. Background, gradient and direction are left alone,
// because 0 has a use there: paintEvent falls back to its own background colour, paints without a
// gradient, or puts the dark end at the top.
ColourScheme SchemeWithDefaults(ColourScheme s) {
  if (s.text == 0) s.text = 15;
  if (s.hoverText == 0) s.hoverText = 12;
  if (s.selectedText == 0) s.selectedText = 14;
  if (s.gtb == 0) s.gtb = 1;
  if (s.stb == 0) s.stb = 2;
  return s;
}

// openCount is the number of wizards already open before the new one is made. With none the result
// is 0, which the constructor takes as "keep the stored background"; 1 gives 95, 10 gives 211 and
// 11 starts again at 95.
int FurtherWizardBackground(int openCount) {
  static const int kColours[10] = {95, 371, 296, 301, 391, 404, 161, 401, 74, 211};
  if (openCount < 1) return 0;
  return kColours[(openCount - 1) % 10];
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The grid colour codes 1 to 6 as a light tint for the grid's rows.
QColor GridTint(int code) {
  switch (code) {
    case 1:
      return QColor(220, 232, 255);  // blue
    case 2:
      return QColor(222, 245, 222);  // green
    case 3:
      return QColor(255, 230, 200);  // orange
    case 4:
      return QColor(255, 222, 236);  // pink
    case 5:
      return QColor(236, 222, 250);  // purple
    case 6:
      return QColor(255, 250, 205);  // yellow
    default:
      return QColor(255, 255, 255);
  }
}

const char* const kDisclaimer =
    "\r\nVitrasel uses portions of AS 1288, AS 1170 and AS 4055 to determine the results displayed.  Whilst every "
    "care has been taken, the user is strongly recommended to consult the relevant standards to verify any "
    "results before using.";

// A zero becomes an empty text, so a missing price leaves its cell blank and does not read as
// 0.00.
QString Number(double v, int decimals) { return v == 0 ? QString() : QString::number(v, 'f', decimals); }

// The explanation over the choices, whole: its font as large as its
// 11 points and no larger than lets the wrapped text fit the box.
void ShowExplanation(QLabel* label, const QString& text) {
  QFont font = label->font();
  const QRect room = label->contentsRect();
  // The search starts at 11 points each time, so a long text does not leave the next short one
  // small. If even 6 points do not fit, 6 is used all the same.
  for (int points = 11; points >= 6; --points) {
    font.setPointSize(points);
    const QRect needed =
        QFontMetrics(font).boundingRect(room, static_cast<int>(Qt::AlignCenter | Qt::TextWordWrap), text);
    if (needed.height() <= room.height() && needed.width() <= room.width()) break;
  }
  label->setFont(font);
  label->setText(text);
}

void Place(const gui::DialogUnits& u, QWidget* w, double x, double y, double width, double height) {
  w->setGeometry(gui::UnitsRect(u, x, y, width, height));
}

}  // namespace

// The supplier request running on its worker thread: the window only
// learns the answers it is still waiting for.
struct WIN1288::Asking {
  // Set by the window's thread and read by the worker, hence atomic. Both sides hold the object
  // through a shared_ptr, so the worker can still read it after the window is gone.
  std::atomic<bool> cancelled{false};
};

WIN1288::WIN1288(QWidget* owner, const std::string& dataFolder, int background)
    : QWidget(owner), dataFolder_(dataFolder), tree_(dataFolder) {
  setObjectName("WIN1288");
  setWindowTitle("Vitrasel");
  // Pictures are looked for beside the program, not in the data folder.
  tree_.setPictureFolder(QCoreApplication::applicationDirPath().toStdString());
  // The scheme as stored; defaults for this window only.
  {
    didodevo::GCP gcp(peldll::OpenArgs{.file = dataFolder_ + "/GCP.DBF"});
    if (gcp.isOpen()) {
      // The values fill the scheme by position, so their order here must follow its members.
      auto n = [&](const char* f) { return static_cast<int>(gcp.fieldGet(f).number()); };
      scheme_ = {n("N1288BACK"), n("N1288DIR"), n("N1288GRAD"), n("N1288TEXT"),
                 n("N1288HOV"),  n("N1288SEL"), n("N1288GTB"),  n("N1288STB")};
    }
  }
  scheme_ = SchemeWithDefaults(scheme_);
  // A background passed in overrides the stored one for this wizard and is not written back.
  if (background != 0) scheme_.background = background;
  // The suppliers in priority order, the visible ones only.
  {
    peldll::Supplier supplier(peldll::OpenArgs{.file = dataFolder_ + "/Supplier.dbf"});
    if (supplier.isOpen() && supplier.setOrder("priority")) {
      for (bool more = supplier.goTop(); more && !supplier.eof(); more = supplier.skip(1)) {
        if (supplier.deleted()) continue;  // a group per visible supplier only
        auto text = [&](const char* f) { return runtime::AllTrim(supplier.fieldGet(f).text()); };
        SupplierColumn c;
        // The name stands alone before the first line break; supplierAnswered cuts the caption at
        // '\r' to get it back.
        c.caption = text("SUPPNAME") + "\r\n" + text("KEYCON") + " - " + text("PHONE");
        c.address.address = text("IPADDRESS");
        c.address.port = static_cast<int>(supplier.fieldGet("IPPORT").number());
        c.address.supplier = supplier.fieldGet("SREFNUM").number();
        c.address.folder = text("WEBEXE");
        c.address.user = text("WEBID");
        const peldll::SecretResult pw = supplier.WebPassword();
        // When the password cannot be read the supplier still gets its columns, with an empty
        // password in its address.
        c.address.password = pw.ok ? pw.text : std::string();
        // The position in suppliers_ is the supplier's number from here on: it fixes the column
        // group in the stock grid and travels with each answer.
        suppliers_.push_back(c);
      }
    }
  }
  // The order matters: build() creates the widgets, HEIGHTBUTTON() needs the size edit and the
  // keypad keys, and refresh() touches them all and reads the target just set.
  build();
  HEIGHTBUTTON();
  refresh();
}

// The worker is detached and may outlive the window. The destructor does not wait for it; it only
// sets the flag that the worker checks before and after each supplier.
WIN1288::~WIN1288() {
  if (asking_) asking_->cancelled = true;
}

// The units and fonts shared by the builder methods, needed only while the window is being built.
struct WIN1288::Look {
  gui::DialogUnits u;
  QFont buttonFont{"Microsoft Sans Serif", 10, QFont::Bold};
  QFont entryFont{"Microsoft Sans Serif", 14, QFont::Bold};
  QFont keyFont{"Microsoft Sans Serif", 16, QFont::Bold};
};

void WIN1288::build() {
  // One set of units, fitted to the 899 by 470 layout and the room available, serves all the
  // builders, so the controls keep their places relative to each other.
  const Look look{gui::FitUnits(gui::UnitsOf(font()), 899, 470, gui::ChildWindowRoom())};
  resize(gui::UnitsRect(look.u, 0, 0, 899, 470).size());
  makeRows(look);
  makeEntries(look);
  makeKeypad(look);
  makeNotes(look);
  makeGrids(look);
}

QLineEdit* WIN1288::entry(const Look& look, const char* name, double x, double y, double w, double h, bool enabled) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  e->setFont(look.entryFont);
  e->setAlignment(Qt::AlignRight);
  e->setEnabled(enabled);
  Place(look.u, e, x, y, w, h);
  return e;
}

void WIN1288::caption(const Look& look, const char* text, double x, double y) {
  auto* l = new QLabel(text, this);
  l->setFont(look.buttonFont);
  l->setStyleSheet("color: white;");
  // Only the corner of this rectangle is used; the label's size comes from its text through
  // adjustSize().
  l->move(gui::UnitsRect(look.u, x, y, 1, 1).topLeft());
  l->adjustSize();
}

ACTIONBUTTON* WIN1288::command(const Look& look, const char* name, const char* caption, double x, double y, double w,
                               double h, const std::function<void()>& slot) {
  auto* b = new ACTIONBUTTON(this, WizardLeaf::kOk, caption);
  b->setObjectName(name);
  b->setFont(look.buttonFont);
  Place(look.u, b, x, y, w, h);
  connect(b, &QPushButton::clicked, this, slot);
  return b;
}

// Makes a title label above a table in one box, so that both are shown, hidden and raised
// together. The label and the table are handed back through the reference parameters, which the
// caller binds to its members.
QWidget* WIN1288::grid(const Look& look, const char* name, QLabel*& title, QTableWidget*& table, double x, double y,
                       double w, double h) {
  auto* box = new QWidget(this);
  box->setObjectName(QString(name) + "BOX");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  title = new QLabel(box);
  title->setObjectName(QString(name) + "TITLE");
  title->setAutoFillBackground(true);
  title->setWordWrap(true);
  table = new QTableWidget(box);
  table->setObjectName(name);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setAlternatingRowColors(true);
  table->verticalHeader()->hide();
  // Tab leaves the grid for the next control; the arrows move within it.
  table->setTabKeyNavigation(false);
  layout->addWidget(title);
  layout->addWidget(table, 1);
  Place(look.u, box, x, y, w, h);
  return box;
}

// The rows of choices, and the explanation over the first.
void WIN1288::makeRows(const Look& look) {
  // The leading 0 is a filler that lets r count from 1, as the tree's rows do.
  static const double kRowY[] = {0, 5, 51, 97, 144, 190, 236, 282, 328, 374, 420};
  static const double kColX[] = {6, 89, 172, 256, 339, 422, 506, 589};
  for (int r = 1; r <= 10; ++r) {
    // The first row stops after three buttons because the explanation label begins at 256, the
    // place of the fourth column.
    const int count = r == 1 ? 3 : 8;
    // Row r takes the leaf r - 1 places after kAction1, so row 10 takes the ninth after it. The
    // ten action leaves must therefore stay consecutive in the enum.
    const auto leaf = static_cast<WizardLeaf>(static_cast<int>(WizardLeaf::kAction1) + r - 1);
    for (int c = 0; c < count; ++c) {
      auto* b = new ACTIONBUTTON(this, leaf, QString("%1-%2").arg(r).arg(c + 1));
      b->setObjectName(QString("ROW%1BUTTON%2").arg(r).arg(c + 1));
      b->setFont(look.buttonFont);
      Place(look.u, b, kColX[c], kRowY[r], 80, r == 10 ? 44 : 43);
      b->NROWNUMBER = r;
      // Brings the button's Enter and Leave events to eventFilter, which shows and clears the
      // explanation.
      b->installEventFilter(this);
      connect(b, &QPushButton::clicked, this, [this, b] { rowClicked(b); });
      rows_[static_cast<size_t>(r)].push_back(b);
    }
  }
  explain_ = new QLabel(this);
  explain_->setObjectName("MEXPLAIN");
  explain_->setAlignment(Qt::AlignCenter);
  explain_->setWordWrap(true);
  explain_->setFont(QFont("Microsoft Sans Serif", 11));
  explain_->setStyleSheet("color: white;");
  Place(look.u, explain_, 256, 5, 246, 43);
}

// The sizes, the angle and the wind loading, with their buttons and Save.
void WIN1288::makeEntries(const Look& look) {
  size1_ = entry(look, "SIZE1", 692, 5, 47, 19, true);
  size2_ = entry(look, "SIZE2", 752, 5, 47, 19, true);
  // A validator limits typing at the keyboard but not setText(). The keypad writes with setText(),
  // so setTarget gives it its own limit of four digits.
  size1_->setValidator(new QIntValidator(0, 9999, size1_));
  size2_->setValidator(new QIntValidator(0, 9999, size2_));
  // Area and ratio are worked out by the tree and only displayed, so these edits stay disabled.
  // The wind edit below is disabled too, but the keypad can still fill it.
  size3_ = entry(look, "SIZE3", 812, 5, 47, 19, false);
  aspect_ = entry(look, "ASPRAT", 812, 26, 47, 18, false);
  angle_ = entry(look, "ANGLE", 642, 5, 40, 19, true);
  angle_->setValidator(new QIntValidator(0, 99, angle_));
  wind_ = entry(look, "WIND", 569, 5, 53, 19, false);
  caption(look, "X", 739, 9);
  caption(look, "=", 802, 9);
  caption(look, "Sq. M", 859, 9);
  caption(look, "A/R", 859, 30);
  for (QLineEdit* e : {size1_, size2_, angle_}) {
    // textEdited comes from the user's typing and not from setText(). Code that sets a text must
    // therefore pass the value on itself, as key() and SETSIZE do.
    connect(e, &QLineEdit::textEdited, this, [this] { sizesChanged(); });
  }
  height_ = command(look, "HEIGHTBUTTON", "Height", 696, 27, 40, 18, [this] { HEIGHTBUTTON(); });
  width_ = command(look, "WIDTHBUTTON", "Width", 756, 27, 40, 18, [this] { WIDTHBUTTON(); });
  angleButton_ = command(look, "ANGLEBUTTON", "Angle", 642, 27, 40, 18, [this] { ANGLEBUTTON(); });
  windButton_ = command(look, "WINDBUTTON", "Wind Loading", 559, 27, 73, 18, [this] { WINDBUTTON(); });
  windButton_->setFont(QFont("Microsoft Sans Serif", 9, QFont::Bold));
  iguButton_ = command(look, "IGUBUTTON", "IGU", 509, 27, 40, 18, [this] { IGUBUTTON(); });
  igu_ = new QCheckBox(this);
  igu_->setObjectName("IGUBOX");
  Place(look.u, igu_, 524, 9, 11, 11);
  connect(igu_, &QCheckBox::toggled, this, [this](bool on) { tree_.setIgu(on); });
  ok_ = command(look, "OKBUTTON", "Save", 809, 48, 40, 37, [this] { OKBUTTON(); });
  ok_->setFont(look.keyFont);
}

void WIN1288::makeKeypad(const Look& look) {
  static const struct {
    int n;
    const char* caption;
    double x, y;
  } kKeys[] = {{0, "0", 766, 208}, {1, "1", 722, 168}, {2, "2", 766, 168},  {3, "3", 809, 168},
               {4, "4", 722, 128}, {5, "5", 766, 128}, {6, "6", 809, 128},  {7, "7", 722, 88},
               {8, "8", 766, 88},  {9, "9", 809, 88},  {10, ".", 722, 208}, {11, "C", 809, 208}};
  for (const auto& k : kKeys) {
    auto* b = new ACTIONBUTTON(this, WizardLeaf::kKeypad, k.caption);
    b->setObjectName(QString("NUMBUTTON%1").arg(k.n));
    b->setFont(k.n == 10 ? QFont("Microsoft Sans Serif", 26, QFont::Bold) : look.keyFont);
    Place(look.u, b, k.x, k.y, 40, 37);
    const int n = k.n;
    connect(b, &QPushButton::clicked, this, [this, n] { key(n); });
    keys_.push_back(b);
  }
  // Other methods use keys_[10] as the "." key, so the vector must be in key order. The number
  // starts after the nine letters of NUMBUTTON and is compared as a number, since as text "10"
  // would come before "2".
  std::sort(keys_.begin(), keys_.end(), [](ACTIONBUTTON* a, ACTIONBUTTON* b) {
    return a->objectName().mid(9).toInt() < b->objectName().mid(9).toInt();
  });
}

void WIN1288::makeNotes(const Look& look) {
  notes_ = new QLabel(Q(kDisclaimer), this);
  notes_->setObjectName("MNOTES1");
  notes_->setAlignment(Qt::AlignCenter);
  notes_->setWordWrap(true);
  notes_->setFont(QFont("Microsoft Sans Serif", 10));
  // Without this the label would not paint the palette's Window colour set below.
  notes_->setAutoFillBackground(true);
  {
    QPalette p = notes_->palette();
    p.setColor(QPalette::Window, peldll::G4ToColor(212));
    p.setColor(QPalette::WindowText, peldll::G4ToColor(37));
    notes_->setPalette(p);
  }
  Place(look.u, notes_, 482, 51, 390, 111);
}

// The glass and the stock grids, the stock's status and its Cancel.
void WIN1288::makeGrids(const Look& look) {
  glassBox_ = grid(look, "BBROWSER1", glassTitle_, glassGrid_, 89, 51, 390, 111);
  stockBox_ = grid(look, "BBROWSER3", stockTitle_, stockGrid_, 89, 165, 783, 206);
  stockStatus_ = new QLabel(this);
  stockStatus_->setObjectName("STOCKSTATUS");
  stockStatus_->setStyleSheet("color: white;");
  stockStatus_->setWordWrap(true);
  Place(look.u, stockStatus_, 89, 373, 700, 22);
  stockCancel_ = command(look, "STOCKCANCEL", "Cancel", 809, 373, 60, 18, [this] { STOCKCANCEL(); });
  // Shown only while suppliers are being asked; askSuppliers brings it up.
  stockCancel_->hide();
}

// --- showing the tree

void WIN1288::refresh() {
  const std::vector<std::string> path = tree_.path();
  for (int r = 1; r <= 10; ++r) {
    const std::vector<TreeButton> shown = tree_.buttons(r);
    auto& row = rows_[static_cast<size_t>(r)];
    // A row shows at most as many choices as it has buttons, 3 in the first and 8 in the others;
    // surplus buttons are hidden.
    for (size_t c = 0; c < row.size(); ++c) {
      ACTIONBUTTON* b = row[c];
      if (c < shown.size()) {
        const TreeButton& t = shown[c];
        b->setText(Q(t.caption));
        b->NROWPOSITION = t.position;
        b->NACTION = t.action;
        b->NVALUE = static_cast<int>(t.value);
        b->CEXPLANATION = Q(t.explanation);
        b->CADDFILE = Q(t.addFile);
        // path holds one chosen caption per row from the top, so row 3 compares with path[2]. It
        // can be shorter than the ten rows, which is why its size is tested first.
        b->SETCOLORS(static_cast<size_t>(r) <= path.size() && path[static_cast<size_t>(r - 1)] == t.caption);
        b->show();
      } else {
        b->NROWPOSITION = 0;
        b->SETCOLORS(false);
        b->hide();
      }
    }
  }
  const bool keypad = tree_.keypadShown();
  for (ACTIONBUTTON* k : keys_) k->setVisible(keypad);
  // Must come after the loop above, which shows all keys alike: the point is wanted only while the
  // wind loading is being typed.
  keys_[10]->setVisible(keypad && target_ == wind_);
  wind_->setVisible(tree_.windShown());
  windButton_->setVisible(tree_.windShown());
  igu_->setVisible(tree_.iguShown());
  iguButton_->setVisible(tree_.iguShown());
  angle_->setVisible(tree_.angleShown());
  angleButton_->setVisible(tree_.angleShown());
  // Save makes sense only with a receiver, so it appears once SETSIZE has supplied one.
  ok_->setVisible(static_cast<bool>(handBack_));
  ShowExplanation(explain_, Q(tree_.explanation()));
  wind_->setText(tree_.wind() == 0 ? QString() : QString::number(tree_.wind(), 'f', 3));
  size3_->setText(tree_.area() == 0 ? QString() : QString::number(tree_.area(), 'f', 3));
  aspect_->setText(tree_.aspect() == 0 ? QString() : QString::number(tree_.aspect(), 'f', 3));
  if (tree_.resultsShown()) {
    showResults();
  } else {
    notes_->hide();
    glassBox_->hide();
    stockBox_->hide();
    stockStatus_->hide();
  }
  update();
}

// Runs on each refresh() while results are shown, so even a change of text colour fills both grids
// anew and asks the suppliers again.
void WIN1288::showResults() {
  notes_->show();
  const std::vector<GlassRow> glass = tree_.glassList();
  QPalette titlePalette = glassTitle_->palette();
  titlePalette.setColor(QPalette::Window, GridTint(scheme_.gtb));
  glassTitle_->setPalette(titlePalette);
  glassTitle_->setText("Allowable Glass Types\n" + Q(tree_.note()).replace("\r\n", "\n"));
  // clear() drops the headers along with the cells, so the headers are set again each time.
  glassGrid_->clear();
  glassGrid_->setColumnCount(2);
  glassGrid_->setHorizontalHeaderLabels({"Minimum Thickness", "Glass Type"});
  glassGrid_->setRowCount(static_cast<int>(glass.size()));
  for (int i = 0; i < static_cast<int>(glass.size()); ++i) {
    auto* t = new QTableWidgetItem(Q(glass[static_cast<size_t>(i)].thickness));
    t->setTextAlignment(Qt::AlignCenter);
    glassGrid_->setItem(i, 0, t);
    glassGrid_->setItem(i, 1, new QTableWidgetItem(Q(glass[static_cast<size_t>(i)].description)));
  }
  glassGrid_->setColumnWidth(0, 120);
  glassGrid_->horizontalHeader()->setStretchLastSection(true);
  glassGrid_->setStyleSheet(
      QString("QTableWidget { alternate-background-color: %1; }").arg(GridTint(scheme_.gtb).name()));
  glassBox_->show();
  glassBox_->raise();
  // Without an allowable glass there is no stock to suggest, and the return also keeps the
  // suppliers from being asked.
  if (glass.empty()) {
    stockBox_->hide();
    return;
  }
  // The suggested stock with a group of price columns per supplier.
  const auto& stock = tree_.suggestedStock();
  // Four fixed columns, then five per supplier. supplierAnswered works out its columns from these
  // two numbers, so a change here must be made there too.
  QStringList headers = {"MM", "Name", "Wght m2 (kg)", "Wght (kg)"};
  for (size_t n = 0; n < suppliers_.size(); ++n) {
    const QString group = Q(suppliers_[n].caption).replace("\r\n", " ").trimmed();
    for (const char* c : {"Avail (m2)", "Blk $", "Shts $", "CTS $", "Tgh $"}) headers << group + "\n" + c;
  }
  stockTitle_->setText("Suggested Allowable Stock Items");
  QPalette stockPalette = stockTitle_->palette();
  stockPalette.setColor(QPalette::Window, GridTint(scheme_.stb));
  stockTitle_->setPalette(stockPalette);
  stockGrid_->clear();
  stockGrid_->setColumnCount(headers.size());
  stockGrid_->setHorizontalHeaderLabels(headers);
  stockGrid_->setRowCount(static_cast<int>(stock.size()));
  std::vector<int> refs;
  for (int i = 0; i < static_cast<int>(stock.size()); ++i) {
    const StockSuggestion& s = stock[static_cast<size_t>(i)];
    stockGrid_->setItem(i, 0, new QTableWidgetItem(QString::number(s.thick, 'f', 2)));
    stockGrid_->setItem(i, 1, new QTableWidgetItem(Q(s.name)));
    stockGrid_->setItem(i, 2, new QTableWidgetItem(QString::number(s.weightMetre, 'f', 4)));
    stockGrid_->setItem(i, 3, new QTableWidgetItem(QString::number(s.weight, 'f', 4)));
    // The references the suppliers are asked about; their answers are matched to the rows by the
    // same numbers.
    refs.push_back(s.productRef);
  }
  stockGrid_->setColumnWidth(0, 50);
  stockGrid_->setColumnWidth(1, 250);
  stockGrid_->setStyleSheet(
      QString("QTableWidget { alternate-background-color: %1; }").arg(GridTint(scheme_.stb).name()));
  if (peldll::ApplicationID() == 3) {
    stockBox_->hide();  // that edition lists no stock
    return;
  }
  stockBox_->show();
  stockBox_->raise();
  // Lines from the previous result go first, since askSuppliers appends its own to what stands
  // here.
  statusLines_.clear();
  if (!tree_.stockFound()) statusLines_.push_back("The glass stock (cgstock.dbf) is not in the data folder.");
  stockStatus_->setText(stockStatus());
  stockStatus_->setVisible(!statusLines_.empty());
  askSuppliers(refs);
}

QString WIN1288::stockStatus() const {
  QStringList lines;
  for (const std::string& l : statusLines_) lines << Q(l);
  return lines.join("  ");
}

// --- supplier prices, off the window's thread

void WIN1288::askSuppliers(const std::vector<int>& refs) {
  // Ends the previous asking before a new one starts. The flag stops its worker, and the raised
  // generation turns away answers that were already on their way.
  if (asking_) asking_->cancelled = true;
  asking_.reset();
  const int generation = ++generation_;
  std::vector<std::pair<int, SupplierAddress>> asked;
  for (size_t n = 0; n < suppliers_.size(); ++n) {
    // The original index is kept beside the address: if supplier 1 is not asked, supplier 2 must
    // still fill its own columns.
    if (SupplierAsked(suppliers_[n].address)) asked.emplace_back(static_cast<int>(n), suppliers_[n].address);
  }
  if (asked.empty()) return;
  // Asked off the window's thread: the door is asked here, in the command.
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    // A refusal is shown as a status line and no thread is started, while the stock itself stays
    // listed.
    statusLines_.push_back(refused);
    stockStatus_->setText(stockStatus());
    stockStatus_->show();
    return;
  }
  auto state = std::make_shared<Asking>();
  asking_ = state;
  stockCancel_->show();
  statusLines_.push_back("Asking the suppliers for their prices...");
  stockStatus_->setText(stockStatus());
  stockStatus_->show();
  QPointer<WIN1288> self(this);
  // The asking is this command's, whatever the window runs meanwhile.
  std::thread([state, asked, refs, self, generation, standing = xbase::CommandReadFailure()] {
    // standing was read when the lambda was made, on the window's thread; here it is put in force
    // for the worker.
    const xbase::ThreadCommand own(standing);
    // The suppliers are asked one after another, so a slow one delays those behind it but not the
    // window.
    for (const auto& entry : asked) {
      if (state->cancelled) break;
      const int n = entry.first;
      SupplierAnswer answer = AskSupplier(entry.second, refs);
      // AskSupplier may take a while, so the flag is tested again afterwards. A cancel does not
      // break off the running request; its answer is simply dropped.
      if (state->cancelled) break;
      // The application object can already be gone when the program is closing. The call goes
      // through it, and self is tested only when the call runs, since the window may have been
      // deleted by then.
      if (QCoreApplication* app = QCoreApplication::instance()) {
        gui::Later(app, [self, generation, n, answer] {
          if (self) self->supplierAnswered(generation, n, answer);
        });
      }
    }
    // This is also reached after a cancel. suppliersDone then ignores the call, because every
    // cancel of a living window has raised the generation.
    if (QCoreApplication* app = QCoreApplication::instance()) {
      gui::Later(app, [self, generation] {
        if (self) self->suppliersDone(generation);
      });
    }
  }).detach();
}

// Writes one supplier's prices into its column group. An answer from an earlier asking is refused,
// as the grid may by now list other stock.
void WIN1288::supplierAnswered(int generation, int supplier, const SupplierAnswer& answer) {
  if (generation != generation_ || !asking_ || asking_->cancelled) return;
  const std::string name = runtime::AllTrim(suppliers_[static_cast<size_t>(supplier)].caption.substr(
      0, suppliers_[static_cast<size_t>(supplier)].caption.find('\r')));
  if (answer.plain) statusLines_.push_back(name + " was asked over plain HTTP: its password travelled unprotected.");
  if (!answer.ok) statusLines_.push_back(name + " gave no prices: " + answer.error + ".");
  const auto& stock = tree_.suggestedStock();
  // Supplier 0 starts at column 4 and supplier 2 at 4 + 5 * 2 = 14, so the block price of supplier
  // 2 goes into column 15.
  const int first = 4 + 5 * supplier;
  for (int i = 0; i < static_cast<int>(stock.size()); ++i) {
    auto it = answer.prices.find(stock[static_cast<size_t>(i)].productRef);
    // A product the supplier gave no price for keeps its cells empty.
    if (it == answer.prices.end()) continue;
    const ItemPrices& p = it->second;
    stockGrid_->setItem(i, first + 1, new QTableWidgetItem(Number(p.block, 2)));
    stockGrid_->setItem(i, first + 2, new QTableWidgetItem(Number(p.sheet, 2)));
    stockGrid_->setItem(i, first + 3, new QTableWidgetItem(Number(p.cut, 2)));
    stockGrid_->setItem(i, first + 4, new QTableWidgetItem(Number(p.tough, 2)));
  }
  stockStatus_->setText(stockStatus());
}

// Clears up after the last supplier. The generation test keeps a late call from an old asking from
// resetting asking_ and hiding Cancel while a newer one is running.
void WIN1288::suppliersDone(int generation) {
  if (generation != generation_) return;
  asking_.reset();
  stockCancel_->hide();
  // The line is found by its exact text, so this literal, the one in STOCKCANCEL and the one
  // askSuppliers adds must stay identical.
  statusLines_.erase(std::remove(statusLines_.begin(), statusLines_.end(), "Asking the suppliers for their prices..."),
                     statusLines_.end());
  stockStatus_->setText(stockStatus());
  stockStatus_->setVisible(!statusLines_.empty());
}

void WIN1288::STOCKCANCEL() {
  if (!asking_) return;
  asking_->cancelled = true;
  asking_.reset();
  // Answers handed over before the cancel still arrive; the new number makes them stale. Prices
  // already in the grid remain.
  ++generation_;
  stockCancel_->hide();
  statusLines_.erase(std::remove(statusLines_.begin(), statusLines_.end(), "Asking the suppliers for their prices..."),
                     statusLines_.end());
  statusLines_.push_back("Asking the suppliers was cancelled.");
  stockStatus_->setText(stockStatus());
  stockStatus_->show();
}

// --- clicks

void WIN1288::rowClicked(ACTIONBUTTON* button) {
  // The sizes are read first, so that the tree judges the click with what the edits hold now.
  readSizes();
  const int row = button->NROWNUMBER;
  const std::string caption = button->text().toStdString();
  // A click the tree does not take changes nothing, so neither picture nor rows are touched.
  if (!tree_.click(row, caption)) return;
  if (!tree_.message().empty()) {
    pel2dll::WarningMessage(tree_.message());
  }
  // Must run before refresh(), which may give this same button another choice and another picture
  // file.
  showPicture(button->CADDFILE);
  refresh();
  // A path that asks for the pane's size takes the keypad to the size
  // missing; otherwise it types on into its edit after a choice.
  const bool asksSize = tree_.message() == kExternalExplanation || tree_.explanation() == kExternalExplanation;
  // Height is asked for before width: with both missing the keypad goes to the height, and with
  // 1200 by nothing it goes to the width.
  if (asksSize && tree_.height() <= 0) {
    HEIGHTBUTTON();
  } else if (asksSize && tree_.width() <= 0) {
    WIDTHBUTTON();
  } else if (target_) {
    target_->setFocus();
  }
}

// Looks up the pair for the angle and IGU box as they stand in the window. An empty angle reads as
// 0.
runtime::Array WIN1288::GETTABLE6P1() const {
  const Pair6p1 pair = Table6p1(angle_->text().toDouble(), igu_->isChecked());
  return {runtime::Value(pair.first), runtime::Value(pair.second)};
}

void WIN1288::showPicture(const QString& file) {
  // Every press closes the last picture; a button with one shows its own.
  if (OPHOTO) delete OPHOTO.data();
  if (file.isEmpty() || !QFileInfo::exists(file)) return;
  auto* photo = new peldll::PHOTO(this, file.toStdString());
  // Beside the wizard, leaving it the active window and its keypad the focus.
  photo->setWindowFlag(Qt::Tool);
  photo->setAttribute(Qt::WA_ShowWithoutActivating);
  // Its lower-left corner is the "." key's, 50 pixels left and 300 down,
  // each at least 1 from the wizard's lower-left corner: below the keypad.
  const QRect key = keys_[10]->geometry();
  // A "." key at x = 30 would give -20, so the limit puts the picture at 1. The bottom is held
  // inside the wizard in the same way.
  const int left = std::max(1, key.left() - 50);
  const int bottom = std::min(height() - 1, key.bottom() + 300);
  // move() wants the top edge: a bottom of 599 and a height of 200 give 400. The point is turned
  // into screen coordinates because a tool window is a top-level window.
  photo->move(mapToGlobal(QPoint(left, bottom - photo->height() + 1)));
  photo->show();
  OPHOTO = photo;
}

// Brings the wizard's menu group into the shell's menu while the window is active and takes it out
// when it is not. ShellMenu() may give none, and the event goes on to QWidget in either case.
bool WIN1288::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
    if (peldll::CorvanMenu* menu = peldll::ShellMenu()) {
      if (event->type() == QEvent::WindowActivate) {
        menu->SetFront(this);
        menu->SetMainMenu({kMenuGroup});
      } else {
        menu->SetMenuKill();
      }
    }
  }
  return QWidget::event(event);
}

bool WIN1288::eventFilter(QObject* watched, QEvent* event) {
  if (auto* b = qobject_cast<ACTIONBUTTON*>(watched); b && b->NROWNUMBER > 0) {
    if (event->type() == QEvent::Enter) ShowExplanation(explain_, b->CEXPLANATION);
    if (event->type() == QEvent::Leave) explain_->clear();
  }
  // The hover events are only watched here and not consumed, so the button can still react to them
  // itself.
  return QWidget::eventFilter(watched, event);
}

// --- keypad and measured values

void WIN1288::setTarget(QLineEdit* edit, int intDigits, int decimals, bool point) {
  // From here on the keypad types into this edit. A fresh Keypad brings the edit's limits and
  // starts from the value already shown, so a later digit continues it.
  target_ = edit;
  keypad_ = Keypad(intDigits, decimals);
  keypad_.start(edit->text().toDouble());
  keys_[10]->setVisible(point && tree_.keypadShown());
  edit->setFocus();
}

void WIN1288::HEIGHTBUTTON() { setTarget(size1_, 4, 0, false); }
void WIN1288::WIDTHBUTTON() { setTarget(size2_, 4, 0, false); }
void WIN1288::ANGLEBUTTON() { setTarget(angle_, 2, 0, false); }
// Wind is the one target with decimals: two digits before the point and three after it. The sizes
// take four whole digits and the angle two.
void WIN1288::WINDBUTTON() { setTarget(wind_, 2, 3, true); }
// Goes through the check box, whose toggled signal passes the new state to the tree.
void WIN1288::IGUBUTTON() { igu_->setChecked(!igu_->isChecked()); }

// Handles one keypad key: 0 to 9 are digits, 10 is the point and 11 clears. The value is built in
// keypad_ and then written to the target edit and on to the tree.
void WIN1288::key(int n) {
  if (!target_) return;
  // A value typed at the keyboard since the last key counts.
  if (target_->text().toDouble() != keypad_.value()) keypad_.start(target_->text().toDouble());
  if (n == 10) {
    // The point alone leaves the edit as it is; it becomes visible when the value has a fraction.
    keypad_.point();
    return;
  }
  if (n == 11) {
    keypad_.clear();
  } else if (!keypad_.digit(n)) {
    // A digit the keypad refuses, such as a fifth one in a size, leaves the value unchanged.
    QApplication::beep();
    return;
  }
  const bool whole = target_ != wind_;
  const double v = keypad_.value();
  // Clearing empties the edit, while a typed 0 shows as "0". Sizes and the angle are written as
  // whole numbers.
  target_->setText(v == 0 && n == 11 ? QString() : whole ? QString::number(static_cast<int>(v)) : QString::number(v));
  // Returns without refresh(), which would rewrite the edit with three decimals and turn a "2"
  // into "2.000" in the middle of typing.
  if (target_ == wind_) {
    tree_.setWind(v);
    return;
  }
  sizesChanged();
}

bool WIN1288::readSizes() {
  // Both results are stored before they are joined. Written as one || expression, a changed size
  // would skip setAngle and the tree would keep the old angle.
  const bool sizes = tree_.setSizes(size1_->text().toDouble(), size2_->text().toDouble());
  const bool angle = tree_.setAngle(angle_->text().toDouble());
  return sizes || angle;
}

void WIN1288::sizesChanged() {
  // Typed or keyed, a new size shows its area and ratio, and a result
  // shown is worked out again from it.
  if (readSizes()) refresh();
}

// Lets a caller preset the pane and receive the chosen glass. A size of 0 leaves its edit empty,
// and an empty handBack hides Save.
void WIN1288::SETSIZE(int height, int width, HandBack handBack) {
  size1_->setText(height ? QString::number(height) : QString());
  size2_->setText(width ? QString::number(width) : QString());
  readSizes();
  handBack_ = std::move(handBack);
  ok_->setVisible(static_cast<bool>(handBack_));
  keypad_.start(target_ ? target_->text().toDouble() : 0);
}

// Hands the choice to the receiver and closes. The window closes even when nothing is handed back,
// because no results are shown or no glass row has a thickness.
void WIN1288::OKBUTTON() {
  if (handBack_ && tree_.resultsShown()) {
    ChosenGlass chosen;
    chosen.height = static_cast<int>(tree_.height());
    chosen.width = static_cast<int>(tree_.width());
    const std::vector<GlassRow> glass = tree_.glassList();
    const int picked = glassGrid_->currentRow();
    // The picked row counts only if it has a thickness; otherwise the first row with one is taken.
    // With thicknesses "", "6" and "10" and no pick, that is "6".
    if (picked >= 0 && picked < static_cast<int>(glass.size()) &&
        !glass[static_cast<size_t>(picked)].thickness.empty()) {
      chosen.glass = glass[static_cast<size_t>(picked)];
    } else {
      for (const GlassRow& g : glass) {
        if (!g.thickness.empty()) {
          chosen.glass = g;
          break;
        }
      }
    }
    const int stockRow = stockGrid_->currentRow();
    const auto& stock = tree_.suggestedStock();
    // Without a current stock row the index is -1 and productRef keeps its initial value.
    if (stockRow >= 0 && stockRow < static_cast<int>(stock.size()))
      chosen.productRef = stock[static_cast<size_t>(stockRow)].productRef;
    // The receiver gets its own read-only copy of the tree, which stays valid after this window is
    // gone.
    chosen.selection = std::make_shared<const SelectionTree>(tree_);
    if (!chosen.glass.thickness.empty()) handBack_(chosen);
  }
  CANCELBUTTON();
}

void WIN1288::CANCELBUTTON() { close(); }

// --- colours

bool WIN1288::storeColour(const char* field, int value) {
  didodevo::GCP gcp(peldll::OpenArgs{.file = dataFolder_ + "/GCP.DBF"});
  if (!gcp.isOpen()) return false;
  // The record is locked for this one change. If the table, the lock or the commit fails the
  // result is false; the setters have already changed scheme_, so this window shows the colour
  // regardless.
  pel2dll::RecordEdit edit(gcp, pel3dll::EditMode::kLock);
  if (!edit) return false;
  edit.put(field, runtime::Value(value));
  return edit.commit();
}

// In the colour setters 0 means that nothing was picked. The background is drawn by paintEvent
// alone, so a repaint is enough here.
void WIN1288::COLOURBACKGROUNDSET(int n) {
  if (n == 0) return;
  scheme_.background = n;
  storeColour("N1288BACK", n);
  update();
}
// Button colours are applied by SETCOLORS, so a text colour needs refresh() and not only a
// repaint.
void WIN1288::COLOURBUTTONTEXTSET(int n) {
  if (n == 0) return;
  scheme_.text = n;
  storeColour("N1288TEXT", n);
  refresh();
}
void WIN1288::COLOURBUTTONHOVERTEXTSET(int n) {
  if (n == 0) return;
  scheme_.hoverText = n;
  storeColour("N1288HOV", n);
  refresh();
}
void WIN1288::COLOURBUTTONSELECTEDTEXTSET(int n) {
  if (n == 0) return;
  scheme_.selectedText = n;
  storeColour("N1288SEL", n);
  refresh();
}
// The tint reaches the grid and its title through showResults, which refresh() calls while results
// are shown.
void WIN1288::COLOURGTBSET(int n) {
  if (n == 0) return;
  scheme_.gtb = n;
  storeColour("N1288GTB", n);
  refresh();
}
void WIN1288::COLOURSTBSET(int n) {
  if (n == 0) return;
  scheme_.stb = n;
  storeColour("N1288STB", n);
  refresh();
}
// Unlike the colour setters this accepts 0, which stands for a plain background.
void WIN1288::BGRAD(int n) {
  scheme_.gradient = n;
  storeColour("N1288GRAD", n);
  update();
}
void WIN1288::BGRADDIR(bool up) {
  // Up is stored as 0, the value for which paintEvent puts the dark end at the top.
  scheme_.gradientDirection = up ? 0 : 1;
  storeColour("N1288DIR", scheme_.gradientDirection);
  update();
}
// Goes through the setters, so each default is shown and stored as if it had been picked, with the
// table opened anew for each of the eight values.
void WIN1288::SETCOLOURDEFAULT() {
  BGRAD(12);
  BGRADDIR(true);
  COLOURBUTTONTEXTSET(15);
  COLOURBUTTONHOVERTEXTSET(12);
  COLOURBUTTONSELECTEDTEXTSET(14);
  COLOURGTBSET(1);
  COLOURSTBSET(2);
  COLOURBACKGROUNDSET(330);
}

namespace {
// The palette window of one colour kind of a wizard; a pick of 0 changes nothing.
class GLASSCOLOUR : public peldll::ColourWindow {
 public:
  GLASSCOLOUR(QWidget* owner, WIN1288* wizard, int kind) : ColourWindow(owner), wizard_(wizard), kind_(kind) {}

 protected:
  void ColorChanged(int n) override {
    if (n == 0 || !wizard_) return;
    switch (kind_) {
      // The kinds follow kTitles in ShowColours: 3 is the selected text and 4 the hover text. The
      // two lists must change together.
      case 1:
        wizard_->COLOURBACKGROUNDSET(n);
        break;
      case 2:
        wizard_->COLOURBUTTONTEXTSET(n);
        break;
      case 3:
        wizard_->COLOURBUTTONSELECTEDTEXTSET(n);
        break;
      case 4:
        wizard_->COLOURBUTTONHOVERTEXTSET(n);
        break;
      default:
        return;
    }
    close();
  }

 private:
  // The picker normally belongs to the wizard's parent and can outlive the wizard, so the pointer
  // must turn null by itself.
  QPointer<WIN1288> wizard_;
  int kind_;
};
}  // namespace

// Opens the picker for kinds 1 to 4 and gives null for any other. The title shows the number now
// in use, taken from scheme_.
QWidget* WIN1288::ShowColours(int kind) {
  static const char* const kTitles[] = {"", "Background", "Button Text", "Selected Button Text", "Button Hover Text"};
  if (kind < 1 || kind > 4) return nullptr;
  const int current = kind == 1   ? scheme_.background
                      : kind == 2 ? scheme_.text
                      : kind == 3 ? scheme_.selectedText
                                  : scheme_.hoverText;
  auto* picker = new GLASSCOLOUR(parentWidget() ? parentWidget() : this, this, kind);
  picker->setAttribute(Qt::WA_DeleteOnClose);
  picker->setWindowTitle(QString("%1 - Current color number is %2").arg(kTitles[kind]).arg(current));
  picker->Show();
  return picker;
}

void WIN1288::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  if (tree_.resultsShown()) {
    // The rows are copied when the action is chosen, so the list window does not depend on the
    // wizard staying open.
    menu.addAction("List of Allowable Glass Types", this, [this] {
      std::vector<std::pair<std::string, std::string>> rows;
      for (const GlassRow& g : tree_.glassList()) rows.emplace_back(g.thickness, g.description);
      auto* list =
          new WIN1288BROWSER(static_cast<QObject*>(peldll::MainShell()), rows, std::vector<std::string>{tree_.note()});
      list->setAttribute(Qt::WA_DeleteOnClose);
      peldll::ShowChildWindow(list);
    });
    menu.addSeparator();
  }
  menu.addAction("Background Colour...", this, [this] { COLOURSHOW(); });
  menu.addAction("Button Text Colour...", this, [this] { COLOURBUTTONTEXTSHOW(); });
  menu.addAction("Selected Button Text Colour...", this, [this] { COLOURBUTTONSELECTEDTEXTSHOW(); });
  menu.addAction("Button Hover Text Colour...", this, [this] { COLOURBUTTONHOVERTEXTSHOW(); });
  QMenu* gradient = menu.addMenu("Background Gradient");
  // Offers the strengths 0, 2, 4 and so on up to 16.
  for (int i = 0; i < 9; ++i) gradient->addAction(QString::number(i * 2), this, [this, i] { BGRAD(i * 2); });
  menu.addAction("Gradient Up", this, [this] { BGRADDIR(true); });
  menu.addAction("Gradient Down", this, [this] { BGRADDIR(false); });
  static const char* const kGrid[] = {"Blue", "Green", "Orange", "Pink", "Purple", "Yellow"};
  QMenu* gtb = menu.addMenu("Glass Types Grid");
  QMenu* stb = menu.addMenu("Stock Grid");
  for (int i = 0; i < 6; ++i) {
    // The grid colour codes start at 1, so the first name, Blue, sends 1.
    gtb->addAction(kGrid[i], this, [this, i] { COLOURGTBSET(i + 1); });
    stb->addAction(kGrid[i], this, [this, i] { COLOURSTBSET(i + 1); });
  }
  menu.addSeparator();
  menu.addAction("Colour Defaults", this, [this] { SETCOLOURDEFAULT(); });
  menu.exec(event->globalPos());
}

void WIN1288::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A number outside 1 to 411, including the 0 of an unset background, is painted as colour 16.
  const QColor base = peldll::G4ToColor(scheme_.background >= 1 && scheme_.background <= 411 ? scheme_.background : 16);
  if (scheme_.gradient <= 0) {
    p.fillRect(rect(), base);
    return;
  }
  // The strength darkens the far end: 0 plain, 20 the darkest.
  const int strength = std::min(scheme_.gradient, 20);
  QLinearGradient g(0, 0, 0, height());
  // QColor::darker takes a percentage: strength 12 gives 220, which divides the brightness by 2.2,
  // and the highest, 20, gives 300, a third of it.
  const QColor dark = base.darker(100 + strength * 10);
  g.setColorAt(0, scheme_.gradientDirection == 0 ? dark : base);
  g.setColorAt(1, scheme_.gradientDirection == 0 ? base : dark);
  p.fillRect(rect(), g);
}

}  // namespace didodevo::glassselection
