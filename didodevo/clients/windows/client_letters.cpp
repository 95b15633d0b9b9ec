/*
 * Turns the clients selected in a grid into merged letters or into a printed client list. The
 * dialog's constructor fills the choice boxes, and the mode it is given decides which buttons can
 * be used. A run goes through PRINTREPORT, which reads the selected record numbers and the filters
 * and hands them to CollectLetterClients; that returns letters in memory or rows in the REPCLIENT
 * work table. The results then go to a report or, for email, to one mail window per letter.
 * Collecting moves the grid's own server, so the grid's refreshing is suspended around it.
 */
#include "didodevo/clients/windows/client_letters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/windows/glass_senders.h"
#include "didodevo/business/windows/search_data.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/clients/contact.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/letprint.h"
#include "peldll/tables/letter.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/progress_dialog.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// A value that is not text reads as empty, so callers can trim, cut or compare it without testing
// its type first.
std::string TextIn(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

// A value that is not a number reads as 0 and is filtered as 0: a LIMIT without a number passes a
// minimum of 0 but not one of 1.
double NumberIn(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// An empty choice means no restriction. With {3, 9} chosen, 3 passes and 4 does not; with nothing
// chosen both pass.
bool Among(const std::vector<double>& chosen, double value) {
  return chosen.empty() || std::find(chosen.begin(), chosen.end(), value) != chosen.end();
}

// A text cut to its work-table column.
bool PutCut(didodevo::REPCLIENT& t, const char* column, const std::string& text, size_t width) {
  return t.fieldPut(column, runtime::Value(text.substr(0, width)));
}

// True only when the row was appended, every column was stored and the commit succeeded; the
// caller counts listed clients by it. The && chain stops at the first column that fails, and the
// commit is then skipped.
bool AppendListRow(didodevo::REPCLIENT& t, didodevo::CLIENTLOOKUP& c) {
  if (!t.table().append()) return false;
  // Suburb and country share one column of 30: a suburb of 20 characters and the ", " leave 8 for
  // the country.
  const std::string suburb = runtime::Trim(TextIn(c, "SUBURB")) + ", " + runtime::Trim(TextIn(c, "COUNTRY"));
  // CLIENTNAME carries the text from CLIENTCREDITSTATUS; the client's name travels in SEARCHNAME.
  const bool ok =
      PutCut(t, "SEARCHNAME", TextIn(c, "SEARCHNAME"), 40) && PutCut(t, "TELEPHONE1", TextIn(c, "TELEPHONE1"), 20) &&
      PutCut(t, "TELEPHONE2", TextIn(c, "TELEPHONE2"), 20) && PutCut(t, "FAX", TextIn(c, "FAX"), 60) &&
      PutCut(t, "CONTACT1", TextIn(c, "CONTACT1"), 30) && PutCut(t, "STREET1", TextIn(c, "STREET1"), 30) &&
      PutCut(t, "STREET2", TextIn(c, "STREET2"), 30) && PutCut(t, "SUBURB", suburb, 30) &&
      t.fieldPut("CLIENTREF", NumberIn(c, "CLIENTREF")) && t.fieldPut("POSTCODE", NumberIn(c, "POSTCODE")) &&
      PutCut(t, "CLIENTNAME", didodevo::CLIENTCREDITSTATUS(c), 40);
  return ok && t.table().commit().ok();
}

// Each item is created with the box as its parent, which both adds it to the list and gives the
// list ownership. The number sits in the item's UserRole data, so it stays with its text through
// the sort, and Chosen reads it back from there.
QListWidget* PairList(QWidget* parent, const char* name, const std::vector<std::pair<std::string, double>>& items,
                      bool multi) {
  auto* box = new QListWidget(parent);
  box->setObjectName(name);
  box->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  for (const auto& [text, value] : items) {
    auto* item = new QListWidgetItem(QString::fromStdString(text), box);
    item->setData(Qt::UserRole, value);
  }
  box->sortItems();
  return box;
}

// No selection gives an empty vector, which Among takes as "all of them".
std::vector<double> Chosen(const QListWidget* box) {
  std::vector<double> out;
  for (const QListWidgetItem* item : box->selectedItems()) out.push_back(item->data(Qt::UserRole).toDouble());
  return out;
}

QPushButton* Button(QWidget* parent, const char* caption, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// Both bounds are inclusive: with 1000 to 5000, limits of 1000 and 5000 pass and 5001 does not. A
// limit of -1 fails a minimum of 0. Unless credit is ignored, bounds left at 0 and 0 let through
// only clients whose limit is exactly 0.
bool PassesLetterFilters(const LetterFilters& f, double limit, double terms, double type) {
  if (!f.ignoreCredit && (limit < f.minimum || limit > f.maximum)) return false;
  return Among(f.terms, terms) && Among(f.types, type);
}

LetterRun CollectLetterClients(didodevo::CLIENTLOOKUP& clients, const std::vector<uint32_t>& recs,
                               const LetterFilters& filters, int mode, int output, const std::string& letterText,
                               didodevo::REPCLIENT* list, const std::function<bool()>& step) {
  LetterRun run;
  didodevo::CONTACT contacts;
  (void)contacts.setOrder("primary");
  for (const uint32_t rec : recs) {
    // Asked before each record is touched, so a cancel never leaves a client half done; what was
    // collected up to then stays in the result.
    if (step && !step()) {
      run.cancelled = true;
      break;
    }
    if (!clients.goTo(rec)) continue;
    if (!PassesLetterFilters(filters, NumberIn(clients, "LIMIT"), NumberIn(clients, "TERMS"),
                             NumberIn(clients, "CUSTTYPE")))
      continue;
    const double ref = NumberIn(clients, "CLIENTREF");
    // Only this client's own primary contact; none found leaves the table past its end.
    const bool primary =
        contacts.seek(runtime::Value(ref)) && !contacts.eof() && NumberIn(contacts, "CLIENTREF") == ref;
    // Without this test a client lacking a primary contact still gets a letter, merged from the
    // client's data alone.
    if (mode == kModeLetters && filters.primaryOnly && !primary) continue;
    // Lists and labels end here for each client: no text is merged, and only rows that were really
    // stored are counted.
    if (mode != kModeLetters) {
      if (list && AppendListRow(*list, clients)) ++run.listed;
      continue;
    }
    // The sources point at the tables' current records, so the merge has to happen before the loop
    // moves on. The contact is null when none matched, because the contact table then stands past
    // its end or on another client's record.
    didodevo::MergeSources sources;
    sources.client = &clients;
    sources.contact = primary ? &contacts : nullptr;
    MergedLetter letter;
    letter.text = didodevo::SEARCHDATA::HASHPROC(letterText, output, true, sources);
    if (runtime::Trim(letter.text).empty()) continue;
    letter.clientRef = ref;
    letter.contactRef = primary ? NumberIn(contacts, "CONTACTREF") : 0;
    // The contact's address is read from PHONE4. The client's EMAIL stands in when that is blank
    // or there is no primary contact; if both are blank the letter is kept with an empty address.
    const std::string contactMail = primary ? runtime::Trim(TextIn(contacts, "PHONE4")) : std::string();
    letter.email = contactMail.empty() ? runtime::Trim(TextIn(clients, "EMAIL")) : contactMail;
    run.letters.push_back(std::move(letter));
  }
  return run;
}

CLIENTLETTERS::CLIENTLETTERS(QObject* owner, grid::GlassGrid* grid, int mode)
    : PelDataDialog(owner, nullptr), grid_(grid), mode_(mode) {
  setWindowTitle("Client Letter/List Print");
  std::vector<std::pair<std::string, double>> terms;
  // Only rows holding a text and a numeric code are taken, since the code is what the filter
  // compares with the client's TERMS.
  for (const runtime::Value& p : pel3dll::TableExpand("PAYMENT TERMS", 2)) {
    if (p.isArray() && p.array().size() >= 2 && p.array()[1].isNumber())
      terms.emplace_back(runtime::Trim(p.array()[0].isText() ? p.array()[0].text() : std::string()),
                         p.array()[1].number());
  }
  std::vector<std::pair<std::string, double>> types;
  for (const didodevo::settings::CodePair& t : didodevo::settings::ACUSTTYPE()) types.emplace_back(t.text, t.code);
  std::vector<std::pair<std::string, double>> letters;
  {
    // The block closes the template table before the dialog is used. The 0.0 is a filler:
    // PRINTREPORT finds the chosen letter by its name.
    peldll::Letter templates;
    (void)templates.setOrder("LSTNAME");
    for (bool more = templates.goTop(); more && !templates.eof(); more = templates.skip(1))
      letters.emplace_back(runtime::Trim(TextIn(templates, "LETTERNAME")), 0.0);
  }
  BOXTERM = PairList(this, "BOXTERM", terms, true);
  BOXTYPE = PairList(this, "BOXTYPE", types, true);
  DOCLIST = PairList(this, "DOCLIST", letters, false);
  DOCLIST->setStyleSheet("QListWidget { background: rgb(247, 249, 208); }");
  MLIMIT1 = new quil::quillet(this);
  MLIMIT1->SetFieldSpec({"LIMIT", 'N', 8, 0});
  MLIMIT1->setObjectName("MLIMIT1");
  MLIMIT2 = new quil::quillet(this);
  MLIMIT2->SetFieldSpec({"LIMIT", 'N', 8, 0});
  MLIMIT2->setObjectName("MLIMIT2");
  CHECKCREDIT = new QCheckBox("Ignore Credit Limits", this);
  CHECKCREDIT->setObjectName("CHECKCREDIT");
  CHECKPRIMARY = new QCheckBox("Clients With A Primary Contact Only", this);
  CHECKPRIMARY->setObjectName("CHECKPRIMARY");
  PREVIEWLETTER = Button(this, "Preview Letters", "PREVIEWLETTERBUTTON");
  PRINTLETTER = Button(this, "Print Letters", "PRINTLETTERBUTTON");
  EMAILLETTER = Button(this, "Email Letters", "EMAILLETTERBUTTON");
  PREVIEWLIST = Button(this, "Preview List", "PREVIEWLISTBUTTON");
  PRINTLIST = Button(this, "Print List", "PRINTLISTBUTTON");
  EXPORTLIST = Button(this, "Export To Excel", "EXPORTBUTTON");
  auto* cancel = Button(this, "Cancel", "CANCELBUTTON");
  // Enter pressed in one of the lists triggers Cancel, so it cannot start a print run by accident.
  cancel->setDefault(true);

  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  auto* grid2 = new QGridLayout;
  grid2->addWidget(label("Terms:"), 0, 0);
  grid2->addWidget(BOXTERM, 1, 0);
  grid2->addWidget(label("Client Type:"), 0, 1);
  grid2->addWidget(BOXTYPE, 1, 1);
  grid2->addWidget(label("Letter:"), 0, 2);
  grid2->addWidget(DOCLIST, 1, 2);
  auto* limits = new QGridLayout;
  limits->addWidget(label("Credit Limit:"), 0, 0, 1, 2);
  limits->addWidget(label("Minimum:"), 1, 0);
  limits->addWidget(MLIMIT1, 1, 1);
  limits->addWidget(label("Maximum:"), 2, 0);
  limits->addWidget(MLIMIT2, 2, 1);
  limits->addWidget(CHECKCREDIT, 3, 0, 1, 2);
  limits->addWidget(CHECKPRIMARY, 4, 0, 1, 2);
  limits->setRowStretch(5, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {PREVIEWLETTER, PRINTLETTER, EMAILLETTER, PREVIEWLIST, PRINTLIST, EXPORTLIST, cancel})
    buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addLayout(grid2, 3);
  top->addLayout(limits, 1);
  all->addLayout(top);
  all->addLayout(buttons);

  connect(PREVIEWLETTER, &QPushButton::clicked, this, &CLIENTLETTERS::PREVIEWLETTERBUTTON);
  connect(PRINTLETTER, &QPushButton::clicked, this, &CLIENTLETTERS::PRINTLETTERBUTTON);
  connect(EMAILLETTER, &QPushButton::clicked, this, &CLIENTLETTERS::EMAILLETTERBUTTON);
  connect(PREVIEWLIST, &QPushButton::clicked, this, &CLIENTLETTERS::PREVIEWLISTBUTTON);
  connect(PRINTLIST, &QPushButton::clicked, this, &CLIENTLETTERS::PRINTLISTBUTTON);
  connect(EXPORTLIST, &QPushButton::clicked, this, &CLIENTLETTERS::EXPORTBUTTON);
  connect(cancel, &QPushButton::clicked, this, &CLIENTLETTERS::CANCELBUTTON);

  // The mode splits the controls into two opposite sets, so a button cannot start a run that the
  // mode does not collect for.
  const bool letterMode = mode_ == kModeLetters;
  for (QWidget* w : std::initializer_list<QWidget*>{EXPORTLIST, PRINTLIST, PREVIEWLIST}) w->setEnabled(!letterMode);
  for (QWidget* w : std::initializer_list<QWidget*>{PRINTLETTER, PREVIEWLETTER, EMAILLETTER, CHECKPRIMARY, DOCLIST})
    w->setEnabled(letterMode);
  // Ticked at the start because the untouched limits read as 0 and 0, which would drop every
  // client with a credit limit above 0.
  CHECKCREDIT->setChecked(true);
  BOXTERM->setFocus();
}

LetterFilters CLIENTLETTERS::Filters() const {
  LetterFilters f;
  f.ignoreCredit = CHECKCREDIT->isChecked();
  const auto number = [](const quil::quillet* e) {
    const runtime::Value v = e->value();
    return v.isNumber() ? v.number() : 0.0;
  };
  f.minimum = number(MLIMIT1);
  f.maximum = number(MLIMIT2);
  f.terms = Chosen(BOXTERM);
  f.types = Chosen(BOXTYPE);
  // The box counts only while enabled, which is in letter mode.
  f.primaryOnly = CHECKPRIMARY->isEnabled() && CHECKPRIMARY->isChecked();
  return f;
}

void CLIENTLETTERS::PRINTREPORT(int, int output) {
  auto* clients = grid_ ? dynamic_cast<didodevo::CLIENTLOOKUP*>(grid_->server()) : nullptr;
  if (!clients) return;
  // Taken before collecting starts, because collecting moves the same server the grid shows.
  const std::vector<uint32_t> recs = grid_->selectedRecnos();
  std::string subject, letterText;
  if (mode_ == kModeLetters) {
    const QList<QListWidgetItem*> chosen = DOCLIST->selectedItems();
    peldll::Letter templates;
    (void)templates.setOrder("LSTNAME");
    // The empty test must come first, as front() on an empty list is undefined. The name is sought
    // in upper case in the LSTNAME order.
    const bool found = !chosen.empty() &&
                       templates.seek(runtime::Value(runtime::Upper(chosen.front()->text().toStdString()))) &&
                       !templates.eof();
    if (found) letterText = didodevo::settings::LETTERTEMPLATE(templates, pel3dll::SetRptPath());
    if (!found || runtime::Trim(letterText).empty()) {
      pel2dll::WarningMessage("Letter Not Selected");
      return;
    }
    subject = runtime::Trim(TextIn(templates, "ESUBJECT"));
  }
  auto* bbrowser = dynamic_cast<peldll::BBROWSERCOLORBASE*>(grid_);
  // Pairs with RefreshResume below, which has to run before any of the later returns or the grid
  // stays suspended.
  if (bbrowser) bbrowser->RefreshSuspend();
  gui::ProgressDialog progress(peldll::WindowOwner(this));
  progress.setWindowTitle("Print Client List - Processing.....");
  // At least 1, because Qt shows a range of 0 to 0 as a busy indicator without progress.
  progress.bar()->setRange(0, std::max<int>(1, static_cast<int>(recs.size())));
  progress.start();
  {
    // The work table lives only in this block, so it is released before the report on RepClient is
    // started.
    auto list = mode_ == kModeLetters ? nullptr : std::make_unique<didodevo::REPCLIENT>();
    run_ = CollectLetterClients(*clients, recs, Filters(), mode_, output, letterText, list.get(),
                                [&progress] { return progress.advance(); });
  }
  if (bbrowser) bbrowser->RefreshResume();
  progress.close();
  if (mode_ == kModeLetters) {
    // Returning without accept() keeps the dialog open, so the filters can be changed and the run
    // repeated.
    if (run_.letters.empty()) {
      pel2dll::WarningMessage("No Company Match Found");
      return;
    }
    {
      // One row per letter for the report; the block releases the table before printing starts.
      peldll::LetterPrint work;
      for (const MergedLetter& l : run_.letters) {
        if (!work.table().append()) break;
        (void)work.LETTER(l.text);
        if (output == kOutEmail) (void)work.EMAIL(l.email);
        (void)work.table().commit();
      }
    }
    if (output == kOutEmail) {
      for (const MergedLetter& l : run_.letters) {
        // The values are passed by position, so their order and the empty arrays must be kept.
        const runtime::Array params{runtime::Value(runtime::Array{}),
                                    runtime::Value(l.text),
                                    runtime::Value(subject),
                                    runtime::Value(runtime::Array{runtime::Value(l.email)}),
                                    runtime::Value(peldll::LicenceName()),
                                    runtime::Value(didodevo::GETEMAILACCOUNT()),
                                    runtime::Value(runtime::Array{}),
                                    runtime::Value(runtime::Array{})};
        auto* w = new didodevo::EMAILSENDGLASS(peldll::WindowOwner(this), 0, nullptr, params);
        // show() returns at once and no pointer is kept here, so each window has to delete itself
        // when closed.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
      }
    } else {
      peldll::AEmailgoprint({runtime::Value(subject)}, 1, "repletter.rpt", output,
                            {runtime::Value(1.0), runtime::Value(std::string(" "))}, " ", 1, false);
    }
    accept();
    return;
  }
  if (run_.listed == 0) {
    pel2dll::WarningMessage("No Clients Selected");
    return;
  }
  peldll::AEmailgoprint(
      {runtime::Value(std::string("List of Clients"))}, 1, mode_ == kModeLabels ? "repclab" : "repclist", output,
      {runtime::Value(peldll::LicenceName()), runtime::Value(std::string("List of Clients"))}, "RepClient", 1, false);
}

}  // namespace didodevo::clients
