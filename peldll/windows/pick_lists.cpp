#include "peldll/windows/pick_lists.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "helpers/pel3dll/counters.h"
#include "peldll/tables/post_code.h"
#include "peldll/windows/browser_setups.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/grid_table_view.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

QPoint ChoicePlacement(const QRect& c, const QSize& list, const QRect& work) {
  const int W = list.width(), H = list.height();
  const int cBottom = c.top() + c.height(), cRight = c.left() + c.width();
  const int top = cBottom + H > work.top() + work.height() ? c.top() - H : cBottom;
  int left;
  if (cRight - W >= 0) {
    left = cRight - W;
  } else if (c.left() + W > work.left() + work.width()) {
    left = work.left() + work.width() - W;
  } else {
    left = c.left();
  }
  return QPoint(left, top);
}

// --- PELComboEditChoice

PELComboEditChoice::PELComboEditChoice(QWidget* ownerControl)
    : PelDialog(ownerControl ? ownerControl->window() : nullptr), ownerControl_(ownerControl) {
  if (nWindowWidth == 0) nWindowWidth = 400;
  setWindowFlags(Qt::Popup);
  setAttribute(Qt::WA_DeleteOnClose);
  if (auto* combo = qobject_cast<grid::ComboEdit*>(ownerControl)) combo->SetChoice(this);
  resize(nWindowWidth, 280);
}

void PELComboEditChoice::Place() {
  if (!ownerControl_) return;
  const QRect control(ownerControl_->mapToGlobal(QPoint(0, 0)), ownerControl_->size());
  QScreen* screen = ownerControl_->screen() ? ownerControl_->screen() : QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  move(ChoicePlacement(control, size(), work));
}

void PELComboEditChoice::SearchKey(const std::string& key) {
  if (auto* e = qobject_cast<QLineEdit*>(ownerControl_.data())) e->setText(QString::fromStdString(key));
  SetValue(key);
}

void PELComboEditChoice::DoClose(bool accept) {
  if (closing_) return;
  closing_ = true;
  if (auto* combo = qobject_cast<grid::ComboEdit*>(ownerControl_.data()); combo && combo->Choice() == this) {
    combo->CloseChoice(accept);
  } else {
    close();
  }
}

void PELComboEditChoice::changeEvent(QEvent* event) {
  PelDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) DoClose();
}

void PELComboEditChoice::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    DoClose();
    return;
  }
  PelDialog::keyPressEvent(event);
}

// --- EditChoiceBase

EditChoiceBase::EditChoiceBase(QWidget* ownerControl) : PELComboEditChoice(ownerControl) {
  setWindowTitle(QStringLiteral("Edit Browser"));
  setObjectName(QStringLiteral("EDITCHOICEBASE"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  oChoiceBrowser = new BBROWSERCOLOR(this);
  oChoiceBrowser->setObjectName(QStringLiteral("BDATA"));
  oAddButton = new QPushButton(QStringLiteral("Add New"), this);
  oAddButton->setObjectName(QStringLiteral("ADDBUTTON"));
  layout->addWidget(oChoiceBrowser, 1);
  layout->addWidget(oAddButton, 0, Qt::AlignLeft);
  connect(oAddButton, &QPushButton::clicked, this, [this] { AddButton(); });
  connect(oChoiceBrowser, &grid::GlassGrid::cellDoubleClicked, this, [this] { CellDoubleClick(); });
  oChoiceBrowser->dataViewport()->installEventFilter(this);
  // The grid's own incremental search is replaced by the combo's text.
  oChoiceBrowser->setCharHandler(nullptr);
  resize(nWindowWidth, height());
}

void EditChoiceBase::CellDoubleClick() { DoClose(false); }

void EditChoiceBase::FitColumns() {
  const int open = oChoiceBrowser->openColumnCount();
  if (open == 0) return;
  oChoiceBrowser->recalculate();  // every column gets its width
  // The row selector, the scroll bar and the frames take their share.
  const int chrome = 16 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                     4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
  int total = 0;
  grid::GridColumn* widest = nullptr;
  for (int i = 1; i <= open; ++i) {
    grid::GridColumn* c = oChoiceBrowser->getOpenColumn(i);
    total += c->width();
    if (!widest || c->width() > widest->width()) widest = c;
  }
  const int room = nWindowWidth - chrome;
  const int spare = total - room;
  if (spare <= 0) return;
  // The widest column (the name) gives way first, down to half its width;
  // what still does not fit widens the list.
  const int give = std::min(spare, widest->width() / 2);
  widest->setWidth(widest->width() - give);
  oChoiceBrowser->recalculate();
  if (spare > give) nWindowWidth += spare - give;
}

std::optional<bool> EditChoiceBase::OwnerSearchKey(const std::string& key) {
  PELComboEditChoice::SearchKey(key);
  return true;
}

bool EditChoiceBase::gridKey(QKeyEvent* event) {
  auto* combo = qobject_cast<QLineEdit*>(Owner());
  if (!combo) return false;
  // F4 closes the list on its row, as it closes a drop-down list.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F4) {
    CellDoubleClick();
    return true;
  }
  const QString t = event->text();
  if (!t.isEmpty() && (t.at(0).isLetterOrNumber() || t.at(0) == QLatin1Char(' ')) &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    QString text = combo->text();
    text = text.trimmed().isEmpty() ? t.toUpper() : text + t.toUpper();
    combo->setText(text);
    SetValue(text.toStdString());
    return true;
  }
  if (event->key() == Qt::Key_Backspace) {
    if (event->modifiers() & Qt::ControlModifier) {
      combo->setText(QStringLiteral(" "));
      SetValue(" ");
      return true;
    }
    if (combo->text().isEmpty()) return false;
    QString text = combo->text();
    text.chop(1);
    combo->setText(text);
    SetValue(text.toStdString());
    return true;
  }
  return false;
}

void EditChoiceBase::showEvent(QShowEvent* event) {
  PELComboEditChoice::showEvent(event);
  // Focused as a click focuses it: the row stays where the list's seek
  // left it, past the last one too (a key's focus would pick the first).
  oChoiceBrowser->dataViewport()->setFocus(Qt::MouseFocusReason);
}

bool EditChoiceBase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == oChoiceBrowser->dataViewport() && event->type() == QEvent::KeyPress) {
    if (gridKey(static_cast<QKeyEvent*>(event))) return true;
  }
  return PELComboEditChoice::eventFilter(watched, event);
}

// --- PostCodeEditChoice

PostCodeEditChoice::PostCodeEditChoice(bCEPostCode* combo) : EditChoiceBase(combo), combo_(combo) {
  nWindowWidth = 319;
  table_ = std::make_unique<Post_Code>();
  if (table_->isOpen()) PostCodeBrowser(*oChoiceBrowser, *table_, false);
  FitColumns();
  resize(nWindowWidth, height());
  setWindowTitle(QStringLiteral("Post Codes"));
  oAddButton->setEnabled(bCEPostCode::PostCodePageFactory() != nullptr && bCEPostCode::MayAddPostCodes());
  Place();
}

PostCodeEditChoice::~PostCodeEditChoice() {
  // The grid lets go of the table before it closes.
  oChoiceBrowser->use(nullptr);
  table_.reset();
}

void PostCodeEditChoice::SetValue(const std::string& text) {
  if (!table_ || !table_->isOpen() || runtime::AllTrim(text).empty()) return;
  table_->seek(runtime::Value(runtime::Upper(runtime::Trim(text))), true);
  oChoiceBrowser->followServer();
}

std::string PostCodeEditChoice::Value() const {
  if (!table_ || !table_->isOpen()) return {};
  return runtime::Trim(table_->fieldGet("SUBURB").text());
}

void PostCodeEditChoice::CellDoubleClick() {
  if (table_ && table_->isOpen() && !table_->eof() && combo_) {
    combo_->setText(QString::fromStdString(Value()));
    combo_->PCode = runtime::Trim(table_->fieldGet("POSTCODE").text());
    combo_->cstate = runtime::Trim(table_->fieldGet("STATE").text());
  }
  EditChoiceBase::CellDoubleClick();
}

void PostCodeEditChoice::AddButton() {
  if (!bCEPostCode::PostCodePageFactory() || !bCEPostCode::MayAddPostCodes()) return;
  // The list closes as the form takes the focus, and its table with it, so
  // the form works on a table of its own.
  auto factory = bCEPostCode::PostCodePageFactory();
  DoClose(false);
  factory();
}

// --- bCEPostCode

namespace {
std::function<void()>& PageFactory() {
  static std::function<void()> f;
  return f;
}
}  // namespace

void bCEPostCode::SetPostCodePageFactory(std::function<void()> factory) { PageFactory() = std::move(factory); }
const std::function<void()>& bCEPostCode::PostCodePageFactory() { return PageFactory(); }

bool bCEPostCode::MayAddPostCodes() { return pel3dll::SecurityExpand(UserRights(), kPostCodeRight); }

void bCEPostCode::OnChoiceOpen() {
  if (list_) return;
  list_ = new PostCodeEditChoice(this);
  list_->SetValue(text().toStdString());
  list_->show();
}

}  // namespace peldll
