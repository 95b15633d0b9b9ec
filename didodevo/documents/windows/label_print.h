#pragma once
// The label run of an order's items: for each item its own LABEL rows
// (glass, manufactured or assembly labels), printed at once through the
// layout chosen for that item, so every item is its own print job, written
// and printed in the report folder's turn of LABEL: an item whose turn
// another workstation keeps is told and not printed. The dialog "Print
// Labels" drives it; the windows that print labels as a side effect call it
// without the dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace didodevo::documents {

// One item's labels, written to LABEL and closed, waiting for their print.
struct LabelJob {
  std::int64_t delref = 0;
  std::string layout;  // a plain layout name
  int mode = 1;        // the report output's mode: 1 preview, 2 print
  int copies = 1;      // each row printed this often (an assembly of one row: its pieces)
  bool assembly = false;
  int rows = 0;
};
// The report output of one job: the report list {"Labels"}, entry 1.
void PrintLabelJob(const LabelJob& job);

class LabelPrinter {
 public:
  // order: the order whose items are labelled; recnos: the item records
  // PRINTONE labels, first to last.
  explicit LabelPrinter(int order, std::vector<std::uint32_t> recnos = {});
  ~LabelPrinter();
  LabelPrinter(const LabelPrinter&) = delete;
  LabelPrinter& operator=(const LabelPrinter&) = delete;

  // The listed items, each asked for count labels.
  void PRINTONE(int mode, bool perPiece, int count);
  // Every item of the order, each asked for its pieces.
  void PRINTALL(int mode, bool perPiece);
  // The layout every later item prints through (a plain name only).
  void SETLABEL(const std::string& layout);
  // The layout of the current item: the override, the dialog's choice, the
  // stock's own layout, the cutting station's, else "replabel".
  std::string GETLABEL();

  std::string layoutChoice;  // the dialog's layout box
  std::string licenceName;
  std::function<void(const LabelJob&)> print = PrintLabelJob;
  const std::vector<std::uint32_t>& recnos() const { return recnos_; }

 private:
  struct Tables;
  void LabelCurrent(int mode, int count);
  void PUTITEM(int count, int mode, bool manufactured);
  void PRINTASSEMBLYLABEL(int mode);
  void Emit(LabelJob job);

  int order_ = 0;
  std::vector<std::uint32_t> recnos_;
  bool perPiece_ = true;
  std::string override_;
  std::unique_ptr<Tables> t_;
};

// ALABELFILL: {display text, layout} of the label layouts offered: the
// client's own layout first ("Client Specific Label"), then every layout
// the report register marks as a label layout.
std::vector<std::pair<std::string, std::string>> ALABELFILL(const std::string& clientLabel);

}  // namespace didodevo::documents
