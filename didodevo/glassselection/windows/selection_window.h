#pragma once
// WIN1288: the AS 1288 glass-selection wizard ("Vitrasel"). Ten rows of
// large choice buttons, the size entry with its keypad, the wind, angle and
// IGU entries, the explanation line, the disclaimer panel and the two result
// grids, over one SelectionTree that holds the whole selection. Each click
// goes to the tree; the window then shows what the tree holds.
//
// At a result the suggested stock's supplier prices are asked of each
// supplier with web settings on a worker thread; the window stays usable
// and "Cancel" stops the asking.
//
// The colour scheme is read from GCP when the window opens; settings left 0
// take their defaults for this window only. Only the colour commands write
// GCP (under its record lock).
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/glassselection/windows/wizard_buttons.h"
#include "didodevo/glassselection/keypad.h"
#include "didodevo/glassselection/selection_tree.h"
#include "didodevo/glassselection/stock_request.h"
#include "platform/runtime/value.h"
#include "peldll/windows/photo_window.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QTableWidget;

namespace didodevo::glassselection {

// The glass chosen when "Save" hands the selection back to its opener.
struct ChosenGlass {
  int height = 0, width = 0;  // the sizes the glass was chosen for
  GlassRow glass;             // the allowable glass row chosen (the first with a thickness when none is)
  int productRef = 0;         // the suggested stock item chosen; 0 for none
  // The selection as it stood, so the opener can work it out again at
  // other sizes (SelectionTree::setSizes on a copy).
  std::shared_ptr<const SelectionTree> selection;
};
using HandBack = std::function<void(const ChosenGlass&)>;

// The colour scheme's eight settings (GCP N1288*).
struct ColourScheme {
  int background = 0, gradientDirection = 0, gradient = 0, text = 0, hoverText = 0, selectedText = 0, gtb = 0, stb = 0;
};
// The scheme as GCP holds it, with 0 in the three text colours and the two
// grid codes replaced by their defaults (15, 12, 14, 1, 2); nothing written.
ColourScheme SchemeWithDefaults(ColourScheme stored);
// The background of the n-th further wizard (n wizards already open, n >= 1):
// the ten-entry list taken round and round.
int FurtherWizardBackground(int openCount);

class WIN1288 : public QWidget, public WizardButtonColours {
  Q_OBJECT

 public:
  // background: a palette index for this window only; 0 takes GCP's.
  WIN1288(QWidget* owner, const std::string& dataFolder, int background = 0);
  ~WIN1288() override;

  // The opener's sizes; "Save" then shows and hands the chosen glass back.
  void SETSIZE(int height, int width, HandBack handBack);

  SelectionTree& tree() { return tree_; }
  const ColourScheme& scheme() const { return scheme_; }
  // What the stock request said last (plain requests, failures); empty when
  // nothing needs saying.
  QString stockStatus() const;
  bool askingSuppliers() const { return asking_ != nullptr; }
  // The picture window of the button pressed last; null when it had none.
  peldll::PHOTO* photo() const { return OPHOTO.data(); }

  int GETBUTTONTEXTCOLOR() const override { return scheme_.text; }
  int GETBUTTONSELECTEDTEXTCOLOR() const override { return scheme_.selectedText; }
  int GETBUTTONHOVERTEXTCOLOR() const override { return scheme_.hoverText; }

  // Table 6.1's pair for the angle and the IGU box as they stand; no step
  // of the wizard asks for it.
  runtime::Array GETTABLE6P1() const;

  // --- the window's commands
  Q_INVOKABLE void HEIGHTBUTTON();
  Q_INVOKABLE void WIDTHBUTTON();
  Q_INVOKABLE void ANGLEBUTTON();
  Q_INVOKABLE void WINDBUTTON();
  Q_INVOKABLE void IGUBUTTON();
  Q_INVOKABLE void OKBUTTON();
  Q_INVOKABLE void CANCELBUTTON();
  Q_INVOKABLE void STOCKCANCEL();
  // Colour commands: each stores its setting in GCP under the record lock
  // (0 is ignored) and repaints.
  Q_INVOKABLE void COLOURBACKGROUNDSET(int n);
  Q_INVOKABLE void COLOURBUTTONTEXTSET(int n);
  Q_INVOKABLE void COLOURBUTTONHOVERTEXTSET(int n);
  Q_INVOKABLE void COLOURBUTTONSELECTEDTEXTSET(int n);
  Q_INVOKABLE void COLOURGTBSET(int n);
  Q_INVOKABLE void COLOURSTBSET(int n);
  Q_INVOKABLE void BGRAD(int n);
  Q_INVOKABLE void BGRADDIR(bool up);
  Q_INVOKABLE void SETCOLOURDEFAULT();
  // The palette for the background (kind 1), the button text (2), the
  // chosen button's text (3) and the text under the pointer (4); a pick
  // runs the setter of its kind.
  Q_INVOKABLE void COLOURSHOW() { ShowColours(1); }
  Q_INVOKABLE void COLOURBUTTONTEXTSHOW() { ShowColours(2); }
  Q_INVOKABLE void COLOURBUTTONSELECTEDTEXTSHOW() { ShowColours(3); }
  Q_INVOKABLE void COLOURBUTTONHOVERTEXTSHOW() { ShowColours(4); }
  QWidget* ShowColours(int kind);

  // The shell menu's command group the wizard switches on while it is the
  // active window; every other group is off then, and off again when it
  // stops being active.
  static constexpr int kMenuGroup = 47;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct Asking;
  // build's parts, in order (the tab order): the rows of choices, the size
  // entries and their buttons, the keypad, the notes and the two grids.
  struct Look;
  void build();
  void makeRows(const Look& look);
  void makeEntries(const Look& look);
  void makeKeypad(const Look& look);
  void makeNotes(const Look& look);
  void makeGrids(const Look& look);
  QLineEdit* entry(const Look& look, const char* name, double x, double y, double w, double h, bool enabled);
  void caption(const Look& look, const char* text, double x, double y);
  ACTIONBUTTON* command(const Look& look, const char* name, const char* caption, double x, double y, double w, double h,
                        const std::function<void()>& slot);
  QWidget* grid(const Look& look, const char* name, QLabel*& title, QTableWidget*& table, double x, double y, double w,
                double h);
  void refresh();
  void rowClicked(ACTIONBUTTON* button);
  void key(int n);  // 0..9 digits, 10 point, 11 clear
  void setTarget(QLineEdit* edit, int intDigits, int decimals, bool point);
  // The edits' sizes and angle to the tree; true when one changed.
  bool readSizes();
  void sizesChanged();
  void showResults();
  void askSuppliers(const std::vector<int>& refs);
  void supplierAnswered(int generation, int supplier, const SupplierAnswer& answer);
  void suppliersDone(int generation);
  bool storeColour(const char* field, int value);
  void showPicture(const QString& file);

  std::string dataFolder_;
  SelectionTree tree_;
  ColourScheme scheme_;
  Keypad keypad_{4, 0};
  QLineEdit* target_ = nullptr;

  std::array<std::vector<ACTIONBUTTON*>, 11> rows_;
  std::vector<ACTIONBUTTON*> keys_;  // 0..11
  ACTIONBUTTON *height_ = nullptr, *width_ = nullptr, *windButton_ = nullptr, *angleButton_ = nullptr,
               *iguButton_ = nullptr, *ok_ = nullptr;
  QLineEdit *size1_ = nullptr, *size2_ = nullptr, *size3_ = nullptr, *aspect_ = nullptr, *angle_ = nullptr,
            *wind_ = nullptr;
  QCheckBox* igu_ = nullptr;
  QLabel *explain_ = nullptr, *notes_ = nullptr, *glassTitle_ = nullptr, *stockTitle_ = nullptr,
         *stockStatus_ = nullptr;
  // The picture of the button pressed last (none after a button without one).
  QPointer<peldll::PHOTO> OPHOTO;
  QWidget *glassBox_ = nullptr, *stockBox_ = nullptr;
  QTableWidget *glassGrid_ = nullptr, *stockGrid_ = nullptr;
  ACTIONBUTTON* stockCancel_ = nullptr;

  struct SupplierColumn {
    std::string caption;
    SupplierAddress address;
  };
  std::vector<SupplierColumn> suppliers_;
  std::vector<std::string> statusLines_;
  std::shared_ptr<Asking> asking_;
  int generation_ = 0;
  HandBack handBack_;
};

}  // namespace didodevo::glassselection
