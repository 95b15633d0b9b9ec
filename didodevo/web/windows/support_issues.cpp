/*
 * Lists issues held by a support server and sends new ones to it. A request is one string of
 * encoded elements; AskMaker sends it if the link settings are complete and returns whether it was
 * asked, whether it failed and the text. The list window parses that text into rows, filters them
 * and fills a memory table under its grid. The entry window wraps a form that checks its input,
 * sends one issue and shows the answer, and it lets a successful send happen only once.
 */
#include "didodevo/web/windows/support_issues.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/web/windows/maker_link.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pelweb/field_record.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/shell_window.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::web {

namespace {

using runtime::Value;

constexpr char kIncomplete[] = "Corvan Internet Credentials Imcomplete - Cannot Retrieve Data";

// Describes one column of the list: its table field, its caption and the IssueRow member that
// supplies its text.
struct Column {
  const char* name;
  char type;
  int width;
  const char* caption;
  std::string IssueRow::*text;  // null: the reference
};

// The table's fields, the grid's columns and the values of each appended row are all made by
// walking this list in order, so they stay aligned when a row is added or moved here.
const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      {"ISSUEREF", 'N', 8, "Reference", nullptr},
      {"SUBJECT", 'C', 50, "Subject", &IssueRow::subject},
      {"STATUS", 'C', 30, "Status", &IssueRow::status},
      {"DESCRIPT", 'C', 254, "Description", &IssueRow::descript},
      {"APPLICATION", 'C', 30, "Application", &IssueRow::application},
      {"VERSION", 'C', 10, "Version", &IssueRow::version},
      {"BUILD", 'C', 10, "Build", &IssueRow::build},
      {"CONTACT", 'C', 30, "Team Member", &IssueRow::contact},
      {"COMPANY", 'C', 50, "Client", &IssueRow::company},
      {"RAISED", 'C', 10, "Date", &IssueRow::raised},
      {"DATEFIX", 'C', 10, "Date", &IssueRow::datefix},
      {"TIMEFIX", 'C', 10, "Time", &IssueRow::timefix},
      {"VERSIONFIX", 'C', 10, "Version", &IssueRow::versionfix},
      {"BUILDFIX", 'C', 10, "Build", &IssueRow::buildfix},
  };
  return columns;
}

// The dates come as the maker writes them: kept as text, cut to the column.
std::string Fit(const std::string& text, int width) {
  return text.size() > static_cast<size_t>(width) ? text.substr(0, static_cast<size_t>(width)) : text;
}

// The whole reply has to equal one of these texts; an answer that only contains such a word is
// treated as data.
bool LinkFailure(const std::string& reply) {
  return reply == "Connection Failed" || reply == "Request Failed" || reply == "Failed";
}

QLabel* Shown(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  // A QLabel does not paint its own background by default, so without this the white set below
  // would not show.
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, Qt::white);
  // Set together with the background, so a dark theme cannot put light text on white.
  p.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(p);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  return l;
}

QLabel* Label(const char* text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

// A date counts only if it holds something besides separators, blanks and zeros: "00/00/0000" or "
// /  /  " leaves the issue outstanding, while "01/00/0000" has a 1 and makes it resolved.
bool IssueResolved(const IssueRow& row) {
  const std::string fixed = runtime::AllTrim(row.datefix);
  return !fixed.empty() && fixed.find_first_not_of("/ .-0") != std::string::npos;
}

// Action 9 asks for the list and action 8, in NewIssueRequest, files an issue; both name this
// company by its reference in G006.
std::string IssueListRequest(int reference) {
  return pelweb::EncodeAction({{"G000", "9"}}).value_or("") +
         pelweb::EncodeHeader({{"G006", std::to_string(reference)}}).value_or("");
}

// Reads only lines closed by a carriage return and line feed, so a last line cut off in transit is
// dropped, not read as half an issue. An empty reply gives no rows.
std::vector<IssueRow> ExtractIssues(const std::string& reply) {
  std::vector<IssueRow> rows;
  size_t at = 0;
  // The step moves at before searching from it. For "A\r\nB\r\n", end is 1 and the line is "A";
  // then at is 3, end is 4 and the line is "B"; the next search finds nothing and the loop ends.
  for (size_t end = reply.find("\r\n"); end != std::string::npos; at = end + 2, end = reply.find("\r\n", at)) {
    const std::string line = reply.substr(at, end - at);
    // Lines without an item element are passed over, and so is any line carrying the header.
    if (line.find("<GHeader>") != std::string::npos || line.find("<GItem>") == std::string::npos) continue;
    const pelweb::PairList item = pelweb::DeCodeElements(line, "GItem");
    const auto value = [&item](const char* key) { return pelweb::DeCodeValue(key, item); };
    IssueRow row;
    char* stop = nullptr;
    const std::string ref = runtime::AllTrim(value("G130"));
    const double n = std::strtod(ref.c_str(), &stop);
    // The number is taken only if the conversion used the whole text: "123" gives 123, while "12a"
    // and an empty value give 0.
    row.issueref = !ref.empty() && stop && *stop == '\0' ? n : 0;
    // Keys and members are paired by position, so both arrays must change together. G131 stands
    // ninth because raised is the ninth member listed below.
    const char* const keys[] = {"G132", "G133", "G134", "G135", "G136", "G137", "G138",
                                "G139", "G131", "G140", "G141", "G142", "G143"};
    std::string* const texts[] = {&row.subject, &row.status,     &row.descript, &row.application, &row.version,
                                  &row.build,   &row.contact,    &row.company,  &row.raised,      &row.datefix,
                                  &row.timefix, &row.versionfix, &row.buildfix};
    for (size_t i = 0; i < std::size(keys); ++i) *texts[i] = value(keys[i]);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Uses the same item keys that ExtractIssues reads back, so G132 is the title here and the subject
// there. A kind of 0, meaning none chosen, is sent as empty text, and the reference travels both
// in the header and as G139.
std::string NewIssueRequest(const NewIssue& issue, int reference, const std::string& user) {
  const std::string ref = std::to_string(reference);
  return pelweb::EncodeAction({{"G000", "8"}}).value_or("") + pelweb::EncodeHeader({{"G006", ref}}).value_or("") +
         pelweb::EncodeItem({{"G132", issue.title},
                             {"G133", issue.kind == 0 ? std::string() : std::to_string(issue.kind)},
                             {"G134", issue.description},
                             {"G135", peldll::ApplicationName()},
                             {"G136", kIssueVersion},
                             {"G137", kIssueBuild},
                             {"G138", user},
                             {"G139", ref}})
             .value_or("");
}

namespace {
// An address of blanks only, a port of 0 or a reference of 0 each make the link incomplete.
bool LinkComplete() {
  const didodevo::ServerAddress link = didodevo::GETCORVANIP();
  return !runtime::AllTrim(link.address).empty() && link.port != 0 && didodevo::GETCORVANREF() != 0;
}
}  // namespace

// Callers test asked before using the text: when the settings are incomplete the user is told here
// and nothing is sent.
IssueReply AskMaker(const std::string& request) {
  IssueReply r;
  const didodevo::ServerAddress link = didodevo::GETCORVANIP();
  if (!LinkComplete()) {
    pel2dll::InfoMessage(kIncomplete);
    return r;
  }
  // Set before the request goes out, so a connection that fails comes back as both asked and
  // failed.
  r.asked = true;
  r.text = peldll::WebEngineRequest(request, kMakerProgram, link.port, runtime::AllTrim(link.address),
                                    peldll::WebScheme::kHttpsOnly);
  r.failed = LinkFailure(r.text);
  return r;
}

// --- ISSUELIST

ISSUELIST::ISSUELIST(QObject* owner, IssueFilter filter) : BrowseData(owner, nullptr), filter_(filter) {
  setObjectName(filter == IssueFilter::kResolved      ? "ISSUELISTR"
                : filter == IssueFilter::kOutstanding ? "ISSUELISTO"
                                                      : "ISSUELIST");
  setWindowTitle(filter == IssueFilter::kResolved      ? "List Of Issues - Resolved"
                 : filter == IssueFilter::kOutstanding ? "List Of Issues - Outstanding"
                                                       : "List Of Issues");
  std::vector<xbase::FieldSpec> fields;
  std::vector<std::string> names;
  for (const Column& c : Columns()) {
    fields.push_back({c.name, c.type, c.width, 0});
    names.push_back(c.name);
  }
  issues_ = std::make_unique<xbase::MemTable>(fields);
  // The columns have to exist before getColumn can find them for the captions and widths below.
  oGrid->use(issues_.get(), names);
  for (const Column& c : Columns())
    if (grid::GridColumn* g = oGrid->getColumn(c.name)) g->setCaption(c.caption);
  for (const char* wide : {"SUBJECT", "CONTACT", "COMPANY", "DESCRIPT"})
    if (grid::GridColumn* g = oGrid->getColumn(wide)) g->setWidth(150);
  oGrid->SetColorCondition({});
  oGrid->SetWindow({}, {}, 0);
  status_ = new QLabel(this);
  status_->setObjectName("STATUS");
  // The status line goes under the grid only when the inherited layout is a box layout, which is
  // turned to run downwards for it.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    box->setDirection(QBoxLayout::TopToBottom);
    box->addWidget(status_);
  }
  // Add, the list commands; no deletion.
  setAMenu({988, 2, 4, 999});
  // Comes last because it writes to the table, the grid and the status label. The request is
  // answered within this call, so the window is not shown until the reply or a failure is in.
  GETISSUELIST();
}

// The grid is detached first, since issues_ is destroyed before the base class part that holds the
// grid.
ISSUELIST::~ISSUELIST() { oGrid->use(nullptr); }

QString ISSUELIST::status() const { return status_->text(); }

// The table is emptied before anything can fail, so after a failed request the list is empty
// instead of showing old rows beside an error.
void ISSUELIST::GETISSUELIST() {
  (void)issues_->zap();
  // Told in the list, not in a box: the list opens with it.
  if (!LinkComplete()) {
    // Checked ahead of AskMaker, which would otherwise open its message box for the same
    // condition.
    status_->setText(kIncomplete);
    oGrid->refresh();
    return;
  }
  const IssueReply reply = AskMaker(IssueListRequest(didodevo::GETCORVANREF()));
  status_->setText(reply.failed ? QString::fromStdString("Issues Not Retrieved - " + reply.text) : QString());
  if (reply.asked && !reply.failed) {
    for (const IssueRow& row : ExtractIssues(reply.text)) {
      // With a filter that is neither outstanding nor resolved, both tests pass and every issue is
      // kept.
      if (filter_ == IssueFilter::kOutstanding && IssueResolved(row)) continue;
      if (filter_ == IssueFilter::kResolved && !IssueResolved(row)) continue;
      std::vector<Value> values;
      for (const Column& c : Columns())
        values.push_back(c.text ? Value(Fit(row.*c.text, c.width)) : Value(row.issueref));
      (void)issues_->appendRow(values);
    }
  }
  // Counts the rows left after filtering. It is skipped on failure because it would overwrite the
  // error text.
  if (!reply.failed) status_->setText(QString("%1 Issue(s)").arg(issues_->recCount()));
  (void)issues_->goTop();
  oGrid->refresh();
}

// The entry window belongs to the shell's owner window, not to this list. The list is not reloaded
// here, so a new issue appears at the next GETISSUELIST.
void ISSUELIST::ADDRECORD() {
  QWidget* shell = peldll::WindowOwner();
  auto* w = new ISSUEWINDOW(shell);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
}

// --- ISSUEFORM

ISSUEFORM::ISSUEFORM(QWidget* parent) : QWidget(parent) {
  setObjectName("ISSUEFORM");
  MBRIEF = new QLineEdit(this);
  MBRIEF->setObjectName("MBRIEF");
  // Matches the width of the list's SUBJECT column, so a title entered here is not cut there for
  // its length.
  MBRIEF->setMaxLength(50);
  MCLASSIFY = new QComboBox(this);
  MCLASSIFY->setObjectName("MCLASSIFY");
  for (const Value& pair : pel3dll::AIssueStatus()) {
    if (!pair.isArray() || pair.array().size() < 2) continue;
    // The code travels as the entry's data, so SAVEDATA does not depend on the order of the
    // entries.
    MCLASSIFY->addItem(QString::fromStdString(pair.array()[0].text()), static_cast<int>(pair.array()[1].number()));
  }
  // Starts with nothing chosen, which SAVEDATA turns into kind 0.
  MCLASSIFY->setCurrentIndex(-1);
  MDESCRIPT = new QPlainTextEdit(this);
  MDESCRIPT->setTabChangesFocus(true);  // Tab leaves the box
  MDESCRIPT->setObjectName("MDESCRIPT");
  MEXPLAN = new QPlainTextEdit(this);
  MEXPLAN->setTabChangesFocus(true);  // Tab leaves the box
  MEXPLAN->setObjectName("MEXPLAN");
  // Display only: SAVEDATA does not read it.
  MEXPLAN->setReadOnly(true);
  MCOMPANY = Shown(this, "MCOMPANY");
  MCONTACT = Shown(this, "MCONTACT");
  MPRODUCT = Shown(this, "MPRODUCT");
  MVERSION = Shown(this, "MVERSION");
  MBUILDREF = Shown(this, "MBUILDREF");
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label("Issue:", this), 0, 0);
  grid->addWidget(MBRIEF, 0, 1, 1, 3);
  grid->addWidget(Label("Classification:", this), 1, 0);
  grid->addWidget(MCLASSIFY, 1, 1);
  grid->addWidget(Label("Raised By:", this), 2, 0);
  grid->addWidget(MCOMPANY, 2, 1, 1, 3);
  grid->addWidget(Label("Contact:", this), 3, 0);
  grid->addWidget(MCONTACT, 3, 1, 1, 3);
  grid->addWidget(Label("Product:", this), 4, 0);
  grid->addWidget(MPRODUCT, 4, 1);
  grid->addWidget(new QLabel("Found In", this), 5, 1);
  grid->addWidget(Label("Version:", this), 6, 0);
  grid->addWidget(MVERSION, 6, 1);
  grid->addWidget(Label("Build:", this), 7, 0);
  grid->addWidget(MBUILDREF, 7, 1);
  grid->addWidget(Label("Description:", this), 8, 0, Qt::AlignTop | Qt::AlignRight);
  grid->addWidget(MDESCRIPT, 8, 1, 1, 3);
  grid->addWidget(Label("Explanation:", this), 9, 0, Qt::AlignTop | Qt::AlignRight);
  grid->addWidget(MEXPLAN, 9, 1, 1, 3);
  grid->setColumnStretch(3, 1);
  GETDATA();
}

// Fills in who and what the issue is about and empties the two text boxes; the title and
// classification are left as they are. It needs the widgets, so the constructor calls it last.
void ISSUEFORM::GETDATA() {
  MCOMPANY->setText(QString::fromStdString(peldll::LicenceName()));
  const std::string user = runtime::AllTrim(peldll::SysUser());
  MCONTACT->setText(QString::fromStdString(user.empty() ? "System" : user));
  MPRODUCT->setText(QString::fromStdString(peldll::ApplicationName()));
  MVERSION->setText(kIssueVersion);
  MBUILDREF->setText(kIssueBuild);
  MDESCRIPT->clear();
  MEXPLAN->clear();
}

// Returns true only when the request was sent and did not fail, which is what APPLYBUTTON relies
// on to lock the form. Texts are trimmed first, so blanks alone count as missing, and the field at
// fault gets the focus.
bool ISSUEFORM::SAVEDATA() {
  NewIssue issue;
  issue.title = runtime::AllTrim(MBRIEF->text().toStdString());
  issue.description = runtime::AllTrim(MDESCRIPT->toPlainText().toStdString());
  issue.kind = MCLASSIFY->currentIndex() >= 0 ? MCLASSIFY->currentData().toInt() : 0;
  if (issue.title.empty()) {
    pel2dll::WarningMessage("Please Provide A Title For The Issue");
    MBRIEF->setFocus();
    return false;
  }
  if (issue.description.empty()) {
    pel2dll::WarningMessage("Please Provide A Short Description Of The Issue");
    MDESCRIPT->setFocus();
    return false;
  }
  const IssueReply reply = AskMaker(NewIssueRequest(issue, didodevo::GETCORVANREF(), peldll::SysUser()));
  // AskMaker has already told the user why, so no second message is shown.
  if (!reply.asked) return false;
  // Shown either way: the server's answer on success, the failure text otherwise.
  pel2dll::InfoMessage(reply.text);
  return !reply.failed;
}

// --- ISSUEWINDOW

ISSUEWINDOW::ISSUEWINDOW(QWidget* parent) : QWidget(parent) {
  setObjectName("ISSUEWINDOW");
  setWindowTitle("Issue Details");
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("ISSUETAB");
  form_ = new ISSUEFORM(tabs_);
  tabs_->addTab(form_, "Details");
  auto* save = new QPushButton("Save and Exit", this);
  save->setObjectName("SAVEBUTTON");
  auto* apply = new QPushButton("Apply", this);
  apply->setObjectName("APPLYBUTTON");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(apply);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(640, 520);
  connect(save, &QPushButton::clicked, this, &ISSUEWINDOW::SAVEBUTTON);
  connect(apply, &QPushButton::clicked, this, [this] { (void)APPLYBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &ISSUEWINDOW::CANCELBUTTON);
}

bool ISSUEWINDOW::APPLYBUTTON() {
  // Sent once: the maker has it, a second Apply sends nothing again.
  if (!ACTION) return true;
  // A refused or failed send leaves ACTION set and the form enabled, so the user can correct it
  // and try again.
  if (!form_->SAVEDATA()) return false;
  ACTION = false;
  // Only the form is locked; the buttons stay live so the window can still be closed.
  form_->setEnabled(false);
  return true;
}

void ISSUEWINDOW::SAVEBUTTON() {
  // After an earlier Apply this returns true without sending, so Save then only closes the window.
  // On failure the window stays open with the input intact.
  if (!APPLYBUTTON()) return;
  // Closed once the button's own handling is over.
  gui::Later(this, [this] { close(); });
}

// Takes nothing back: an issue already sent by Apply stays with the server.
void ISSUEWINDOW::CANCELBUTTON() { close(); }

}  // namespace didodevo::web
