/*
 * Joins the canvas, the property panel and the menus around one layout held in layout_, which the
 * canvas and the panel change through pointers. Edits from either side set the modified mark and
 * refresh the other side. Commands that add or remove parts change layout_ first and then go
 * through rebuildBands, which renews the canvas's band list before selecting, so that the panel
 * receives current pointers. Opening and saving work on path_, while the preview renders the
 * layout in memory.
 */
#include "platform/report/designer/designer_window.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "platform/report/designer/design_canvas.h"
#include "platform/report/designer/layout_edit.h"
#include "platform/report/designer/property_panel.h"
#include "platform/report/layout_json.h"
#include "platform/report/preview_window.h"
#include "platform/report/report.h"

namespace report {

DesignerWindow::DesignerWindow(QWidget* parent) : QMainWindow(parent) {
  canvas_ = new DesignCanvas;
  auto* scroll = new QScrollArea;
  // The canvas is not made resizable, so it keeps the size it gives itself for the zoom and the
  // bands; the panel below is stretched to its pane.
  scroll->setWidget(canvas_);
  scroll->setAlignment(Qt::AlignHCenter);
  scroll->setBackgroundRole(QPalette::Dark);
  panel_ = new PropertyPanel;
  auto* panelScroll = new QScrollArea;
  panelScroll->setWidget(panel_);
  panelScroll->setWidgetResizable(true);
  auto* split = new QSplitter;
  split->addWidget(scroll);
  split->addWidget(panelScroll);
  panelScroll->setMinimumWidth(330);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  split->setSizes({870, 330});
  setCentralWidget(split);

  QMenu* file = menuBar()->addMenu("&File");
  QAction* saveAction = file->addAction("&Save", this, &DesignerWindow::saveInteractive);
  saveAction->setShortcut(QKeySequence::Save);
  QAction* previewAction = file->addAction("&Preview", this, &DesignerWindow::preview);
  previewAction->setShortcut(Qt::Key_F5);
  file->addSeparator();
  file->addAction("&Close", this, &QWidget::close);

  QMenu* insert = menuBar()->addMenu("&Insert");
  const std::pair<const char*, ElementKind> kinds[] = {
      {"Text", ElementKind::kText},         {"Field", ElementKind::kField},
      {"Variable", ElementKind::kVariable}, {"Expression", ElementKind::kExpression},
      {"Total", ElementKind::kTotal},       {"Page Number", ElementKind::kPageNumber},
      {"Line", ElementKind::kLine},         {"Box", ElementKind::kBox},
      {"Image", ElementKind::kImage},       {"Bar Code", ElementKind::kBarcode}};
  QToolBar* bar = addToolBar("Design");
  bar->addAction(saveAction);
  bar->addAction(previewAction);
  bar->addSeparator();
  for (const auto& [label, kind] : kinds) {
    // A plain copy for the lambda, as C++17 does not let a lambda capture a structured binding.
    const ElementKind k = kind;
    QAction* a = insert->addAction(label, this, [this, k] { addElement(k); });
    if (k == ElementKind::kText || k == ElementKind::kField || k == ElementKind::kExpression ||
        k == ElementKind::kLine || k == ElementKind::kBox) {
      bar->addAction(a);
    }
  }
  QMenu* bands = menuBar()->addMenu("&Bands");
  QMenu* addBandMenu = bands->addMenu("&Add Band");
  // Filled each time it opens, because the bands that can still be added depend on the layout at
  // that moment.
  connect(addBandMenu, &QMenu::aboutToShow, this, [this, addBandMenu] {
    addBandMenu->clear();
    for (const std::string& name : addableBands()) {
      addBandMenu->addAction(QString::fromStdString(name), this, [this, name] { addBand(name); });
    }
  });
  bands->addAction("Add &Group...", this, [this] {
    const QString name = QInputDialog::getText(this, "Add Group", "Group name:");
    // An empty answer, which cancelling also gives, ends the command with nothing changed.
    if (name.isEmpty()) return;
    const QString expression = QInputDialog::getText(this, "Add Group", "Group on (expression):");
    if (expression.isEmpty()) return;
    if (!addGroup(name.toStdString(), expression.toStdString())) {
      QMessageBox::warning(this, windowTitle(), "A group of that name exists already.");
    }
  });
  QAction* remove = bands->addAction("&Remove Selected", this, [this] { removeSelected(); });
  bar->addSeparator();
  bar->addAction(remove);
  QMenu* view = menuBar()->addMenu("&View");
  // Each step is a factor of 1.25, from 3 to 3.75 pixels per millimetre for example; setZoom holds
  // the result between 1 and 12.
  view->addAction("Zoom &In", QKeySequence::ZoomIn, this, [this] { canvas_->setZoom(canvas_->zoom() * 1.25); });
  view->addAction("Zoom &Out", QKeySequence::ZoomOut, this, [this] { canvas_->setZoom(canvas_->zoom() / 1.25); });

  connect(canvas_, &DesignCanvas::selectionChanged, this, &DesignerWindow::onSelection);
  connect(canvas_, &DesignCanvas::layoutEdited, this, [this] {
    setModified(true);
    panel_->refresh();
  });
  connect(panel_, &PropertyPanel::edited, this, [this] {
    setModified(true);
    // A panel edit may change a band's height, so the canvas is measured again rather than just
    // repainted. refreshBands emits no signal, so the edit does not echo back to the panel.
    canvas_->refreshBands();
  });
  resize(1200, 900);
}

DesignerWindow::~DesignerWindow() = default;

// Reads into locals first, so a layout that fails to load leaves the open one as it was.
Status DesignerWindow::open(const std::string& layoutPath, const std::string& dataFolder) {
  Layout layout;
  LayoutStamp stamp;
  if (Status s = ReadLayoutFile(layoutPath, &layout, &stamp); !s.ok()) return s;
  layout_ = std::move(layout);
  loaded_ = std::move(stamp);
  path_ = layoutPath;
  dataFolder_ = dataFolder;
  // The canvas keeps this address. A later open() assigns into the same member, so the address
  // holds but the band list must be rebuilt, which setLayout does.
  canvas_->setLayout(&layout_);
  QStringList names;
  for (const std::string& n : FieldNames(layout_, dataFolder_)) names << QString::fromStdString(n);
  panel_->setFieldNames(names);
  // Called by hand because setLayout clears the selection without a signal; otherwise the panel
  // would keep its targets from the layout before.
  onSelection();
  setModified(false);
  return Status::Ok();
}

// A failed save leaves the modified mark on, so closing still asks. The status bar shows the
// outcome either way.
Status DesignerWindow::save() {
  if (path_.empty()) return Status::Error("No layout is open");
  Status s = SaveLayoutOver(layout_, path_, &loaded_);
  if (s.ok()) setModified(false);
  statusBar()->showMessage(QString::fromStdString(s.ok() ? "Saved " + path_ : s.message()));
  return s;
}

// The result tells closeEvent whether the window may go.
bool DesignerWindow::saveInteractive() {
  const Status s = save();
  if (!s.ok()) QMessageBox::warning(this, windowTitle(), QString::fromStdString(s.message()));
  return s.ok();
}

// Also rebuilds the title from path_, so path_ has to be set before this is called.
void DesignerWindow::setModified(bool modified) {
  modified_ = modified;
  setWindowTitle(
      QString("Report Designer - %1%2").arg(QString::fromStdString(LayoutName(path_)), modified ? " *" : ""));
}

void DesignerWindow::onSelection() { panel_->setTarget(canvas_->currentBand(), canvas_->currentElement()); }

// For use after bands or elements were added or removed. The refresh comes first because select
// checks its indexes against the canvas's list, and select then signals, which hands the panel its
// new targets.
void DesignerWindow::rebuildBands(int selectBand, int selectElement) {
  canvas_->refreshBands();
  canvas_->select(selectBand, selectElement);
  setModified(true);
}

// Renders layout_ as it stands, so unsaved changes show. The first step that fails ends it with
// that status.
Status DesignerWindow::renderPreview(Document* out) {
  Report r;
  r.openLayout(layout_, path_, dataFolder_);
  if (Status s = r.connect(); !s.ok()) return s;
  return r.render(out);
}

void DesignerWindow::preview() {
  Document doc;
  const Status s = renderPreview(&doc);
  if (!s.ok()) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(s.message()));
    return;
  }
  PreviewWindow window(std::move(doc), PrinterSetup(), this);
  window.exec();
}

void DesignerWindow::addElement(ElementKind kind) {
  int band = canvas_->selectedBand();
  if (band < 0) {
    // The body's detail band.
    const auto& bands = canvas_->bands();
    for (size_t i = 0; i < bands.size(); ++i) {
      // Found by address, since the place of the detail band in the list depends on which other
      // bands exist.
      if (bands[i].band == &layout_.body.detail) band = static_cast<int>(i);
    }
  }
  if (band < 0) return;
  Band* b = canvas_->bands()[static_cast<size_t>(band)].band;
  b->elements.push_back(NewElement(kind, 0, 0, layout_.font));
  // The element is put at the top of the band, so the band only has to be as high as the element:
  // a 5 mm band given an 8 mm element grows to 8 mm, a higher one stays.
  if (b->height < b->elements.back().h) b->height = b->elements.back().h;
  rebuildBands(band, static_cast<int>(b->elements.size()) - 1);
}

// Removes the selected element or, when the band itself is selected, the whole band with its
// elements. False means nothing was removed.
bool DesignerWindow::removeSelected() {
  const int band = canvas_->selectedBand();
  if (band < 0) return false;
  Band* b = canvas_->currentBand();
  if (const int e = canvas_->selectedElement(); e >= 0) {
    b->elements.erase(b->elements.begin() + e);
    rebuildBands(band, -1);
    return true;
  }
  // Only bands held in an optional slot can go; a null slot marks a band that has to stay.
  std::optional<Band>* slot = SlotOf(layout_, b);
  if (!slot) {
    statusBar()->showMessage("A detail band cannot be removed");
    return false;
  }
  slot->reset();
  // The canvas still points at the band just destroyed until this refresh, so nothing may read its
  // list in between.
  rebuildBands(-1, -1);
  return true;
}

std::vector<std::string> DesignerWindow::addableBands() {
  std::vector<std::string> out;
  for (const BandSlot& s : BandSlots(layout_)) {
    if (!s.slot->has_value()) out.push_back(s.name);
  }
  return out;
}

// Fills the empty slot of that name with a default band and selects it. False when no slot has the
// name or the slot is already filled.
bool DesignerWindow::addBand(const std::string& name) {
  for (const BandSlot& s : BandSlots(layout_)) {
    if (s.name != name || s.slot->has_value()) continue;
    s.slot->emplace();
    const Band* added = &**s.slot;
    canvas_->refreshBands();
    // A reference to the canvas's own list, so it stays usable when rebuildBands refreshes that
    // list inside the loop.
    const auto& bands = canvas_->bands();
    for (size_t i = 0; i < bands.size(); ++i) {
      if (bands[i].band == added) rebuildBands(static_cast<int>(i), -1);
    }
    return true;
  }
  return false;
}

// Compares addresses to find the section that owns the selected band, group headers and footers
// included. With nothing selected, or a band outside the sections, it falls back to the body, so a
// new group always has a home.
Section* DesignerWindow::sectionOfSelection() {
  const Band* band = canvas_->currentBand();
  for (Section* s : Sections(layout_)) {
    if (band == &s->detail || (s->header && band == &*s->header) || (s->footer && band == &*s->footer)) return s;
    for (Group& g : s->groups) {
      if ((g.header && band == &*g.header) || (g.footer && band == &*g.footer)) return s;
    }
  }
  return &layout_.body;
}

// When AddGroup refuses, the canvas and the modified mark stay untouched and the menu command
// shows the warning.
bool DesignerWindow::addGroup(const std::string& name, const std::string& expression) {
  if (!AddGroup(layout_, *sectionOfSelection(), name, expression)) return false;
  rebuildBands(-1, -1);
  return true;
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
  if (modified_) {
    const auto answer = QMessageBox::question(this, windowTitle(), "Save the changes to the layout?",
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Choosing to save is not enough: if the save fails the window stays open and the changes are
    // kept.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !saveInteractive())) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

// Returns as soon as the window is shown, without waiting for it to close, so Ok means opened, not
// finished.
Status ShowDesigner(QWidget* owner, const std::string& layoutPath, const std::string& dataFolder) {
  auto* window = new DesignerWindow(owner);
  window->setWindowFlag(Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (Status s = window->open(layoutPath, dataFolder); !s.ok()) {
    // Deleted by hand because WA_DeleteOnClose acts on closing, and this window was never shown or
    // closed.
    delete window;
    return s;
  }
  window->show();
  return Status::Ok();
}

}  // namespace report
