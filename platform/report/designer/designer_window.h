#pragma once
// The layout designer: opens a layout, shows its bands and elements on a
// page canvas, moves and resizes elements with the mouse, edits their
// properties, adds and removes elements and bands, previews the layout as it
// stands over the work tables of the report data folder, and saves it.
// The layout registry's windows open it with ShowDesigner.
#include <QMainWindow>

#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/layout_json.h"
#include "platform/report/layout.h"
#include "platform/report/status.h"

namespace report {

class DesignCanvas;
class PropertyPanel;

class DesignerWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit DesignerWindow(QWidget* parent = nullptr);
  ~DesignerWindow() override;

  // Reads the layout file; previews and field names use the work tables in
  // dataFolder. On failure the window keeps what it had.
  Status open(const std::string& layoutPath, const std::string& dataFolder);
  // Writes the layout back to its file (replaced only when complete).
  // Refused, naming the layout, when another workstation saved (or
  // removed) the file since this window read it: the window keeps its
  // edits, and the other's save stands.
  Status save();

  Layout& layout() { return layout_; }
  DesignCanvas* canvas() const { return canvas_; }
  PropertyPanel* panel() const { return panel_; }
  bool isModified() const { return modified_; }

  // The layout as it is now (saved or not) rendered over the work tables:
  // what Preview shows. Fails with the kit's message for a fault.
  Status renderPreview(Document* out);

  // Adds an element of kind at the top left of the selected band (the body's
  // detail band when none is selected) and selects it.
  void addElement(ElementKind kind);
  // Removes the selected element, or else the selected band (not a detail
  // band). False when there is nothing that may go.
  bool removeSelected();
  // The bands that can be added, by name ("page footer", "header of OEITEM").
  std::vector<std::string> addableBands();
  bool addBand(const std::string& name);
  // A group (header and footer) on the section of the selected band, or the body's.
  bool addGroup(const std::string& name, const std::string& expression);

 public slots:
  // The preview window (modal), or the fault that keeps the layout from printing.
  void preview();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void setModified(bool modified);
  void onSelection();
  void rebuildBands(int selectBand, int selectElement);
  Section* sectionOfSelection();
  bool saveInteractive();

  Layout layout_;
  LayoutStamp loaded_;  // what the file held when read or last saved here
  std::string path_;
  std::string dataFolder_;
  bool modified_ = false;
  DesignCanvas* canvas_ = nullptr;
  PropertyPanel* panel_ = nullptr;
};

// Opens the designer on a layout file in a window of its own (deleted when
// closed), with the work tables of dataFolder for its preview. Returns the
// fault when the layout cannot be read; nothing is opened then.
Status ShowDesigner(QWidget* owner, const std::string& layoutPath, const std::string& dataFolder);

}  // namespace report
