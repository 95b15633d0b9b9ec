#pragma once
// CLIENTLETTERS ("Client Letter/List Print"): the clients selected in a
// client list, narrowed by a credit-limit range, payment terms, client type
// and (letters) a primary contact, become one of three outputs: a letter
// per client merged from a letter template (previewed, printed, or handed
// to one e-mail window each), a list of clients or mailing labels
// (previewed, printed or exported to a spreadsheet). Letters are merged
// with the client and its own primary contact; an e-mailed letter goes to
// that contact's e-mail address (PHONE4), else the client's. A letter
// template's file is read only from the letters folder, by its name.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/reports/repclient.h"
#include "peldll/windows/pel_dialog.h"
#include "platform/grid/glass_grid.h"
#include "quillet/quillet_edit.h"

namespace didodevo::clients {

enum LetterMode { kModeLetters = 1, kModeList = 2, kModeLabels = 3 };
enum LetterOutput { kOutPreview = 1, kOutPrint = 2, kOutEmail = 3, kOutExport = 6 };

struct LetterFilters {
  bool ignoreCredit = true;
  double minimum = 0, maximum = 0;  // both included
  std::vector<double> terms;        // empty: any
  std::vector<double> types;        // empty: any
  bool primaryOnly = false;
};
// Whether a client of this limit, terms and type passes the filters.
bool PassesLetterFilters(const LetterFilters& f, double limit, double terms, double type);

struct MergedLetter {
  std::string text;
  std::string email;
  double clientRef = 0, contactRef = 0;
};
struct LetterRun {
  int listed = 0;  // REPCLIENT rows
  std::vector<MergedLetter> letters;
  bool cancelled = false;
};
// Reads the clients at recs in turn (step before each; false stops), keeps
// those that pass, and appends a list row to list (list and labels) or
// merges letterText for each (letters; an empty merge leaves the client
// out). The client table ends on the last client read.
LetterRun CollectLetterClients(didodevo::CLIENTLOOKUP& clients, const std::vector<uint32_t>& recs,
                               const LetterFilters& filters, int mode, int output, const std::string& letterText,
                               didodevo::REPCLIENT* list, const std::function<bool()>& step = {});

class CLIENTLETTERS : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // grid: the client list's grid (its server a client table); mode: LetterMode.
  CLIENTLETTERS(QObject* owner, grid::GlassGrid* grid, int mode);

  QListWidget *BOXTERM = nullptr, *BOXTYPE = nullptr, *DOCLIST = nullptr;
  quil::quillet *MLIMIT1 = nullptr, *MLIMIT2 = nullptr;
  QCheckBox *CHECKCREDIT = nullptr, *CHECKPRIMARY = nullptr;
  QPushButton *PREVIEWLETTER = nullptr, *PRINTLETTER = nullptr, *EMAILLETTER = nullptr, *PREVIEWLIST = nullptr,
              *PRINTLIST = nullptr, *EXPORTLIST = nullptr;

  LetterFilters Filters() const;
  // The one routine behind the six buttons (document kind 1 letters, 2 list).
  void PRINTREPORT(int document, int output);
  Q_INVOKABLE void PREVIEWLETTERBUTTON() { PRINTREPORT(1, kOutPreview); }
  Q_INVOKABLE void PRINTLETTERBUTTON() { PRINTREPORT(1, kOutPrint); }
  Q_INVOKABLE void EMAILLETTERBUTTON() { PRINTREPORT(1, kOutEmail); }
  Q_INVOKABLE void PREVIEWLISTBUTTON() { PRINTREPORT(2, kOutPreview); }
  Q_INVOKABLE void PRINTLISTBUTTON() { PRINTREPORT(2, kOutPrint); }
  Q_INVOKABLE void EXPORTBUTTON() { PRINTREPORT(2, kOutExport); }
  Q_INVOKABLE void CANCELBUTTON() { reject(); }
  const LetterRun& lastRun() const { return run_; }

 private:
  grid::GlassGrid* grid_ = nullptr;
  int mode_ = kModeList;
  LetterRun run_;
};

}  // namespace didodevo::clients
