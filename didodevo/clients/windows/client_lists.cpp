/*
 * Each page here binds its grid to a table already limited to one client, adds the computed
 * columns, picks a menu and stands the table on its starting row. Commands then act on whichever
 * row the table is on, and those that need an existing row return without a message at end of
 * file. Windows opened from a page delete themselves on close and may share the page's table. The
 * destructors therefore detach the grid first, because columns read tables by reference.
 * CONTACTBROWSER is a free function, so a contact grid can also be built outside the client's
 * page.
 */
#include "didodevo/clients/windows/client_lists.h"

#include <QPointer>
#include <cmath>

#include "didodevo/accounts/windows/payment_items.h"
#include "didodevo/business/windows/attached_file_form.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/clients/windows/client_documents.h"
#include "didodevo/clients/windows/contact_details.h"
#include "didodevo/orders/windows/ncr_list.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/windows/order_open.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/os/document_open.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// A column that does not hold text reads as an empty string, so callers can test for empty without
// looking at the type first.
std::string TextIn(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isText() ? runtime::Trim(v.text()) : std::string();
}

// Looks a numeric code up in a list of {text, number} pairs; the first pair with the number wins
// and malformed pairs are passed over. With {"Owner", 1} and {"Manager", 2}, code 2 gives
// "Manager"; code 0, a code that is not a number and an unlisted code all give an empty string.
std::string PairText(const runtime::Array& pairs, const runtime::Value& code) {
  if (!code.isNumber() || code.number() == 0) return {};
  for (const runtime::Value& p : pairs) {
    if (p.isArray() && p.array().size() >= 2 && p.array()[1].isNumber() && p.array()[1].number() == code.number())
      return runtime::AllTrim(p.array()[0].isText() ? p.array()[0].text() : std::string());
  }
  return {};
}

}  // namespace

CLIENTNCR::CLIENTNCR(QObject* owner, std::shared_ptr<didodevo::NCR> ncr, didodevo::CLIENTPARENT& client)
    : BrowseData(owner, nullptr, {}),
      ncr_(std::move(ncr)),
      remake_(std::make_unique<didodevo::INVOICE>()),
      client_(client) {
  setWindowTitle("NCRs");
  (void)remake_->setOrder("IORDER");
  (void)ncr_->table().setRelation(remake_->table(), "order");
  // The relation is set before the columns are made: remake_ then stands on the order of whichever
  // report is being read, so columns drawn from it belong to the same row.
  didodevo::orders::NCRBROWSER(*oGrid, *ncr_, *remake_, false);
  // The columns in the page's order, the report's user before the original order.
  if (auto* user = oGrid->addColumn(
          grid::GridColumn("USERID", 'C', [](xbase::DataServer& s) { return runtime::Value(TextIn(s, "USERID")); }))) {
    user->setCaption("Userid");
    user->setLength(8);
  }
  if (auto* c = oGrid->getColumn("NCRORDER")) c->setWidth(90);
  const char* order[] = {"NCRREF", "ORDER",  "CUSTORDNO", "NCRDATE", "TOBEDEL", "OPDATE",
                         "REASON", "ACTION", "ORIGIN",    "RUNREF",  "USERID",  "NCRORDER"};
  // All the named columns are closed before any is opened again, so the second loop puts them back
  // in the array's order. A name the grid does not have is skipped in both loops.
  for (const char* name : order) {
    if (grid::GridColumn* c = oGrid->getColumn(name)) oGrid->closeColumn(c);
  }
  for (const char* name : order) {
    if (grid::GridColumn* c = oGrid->getColumn(name)) oGrid->openColumn(c);
  }
  // Oldest first, so the newest is the last row and current.
  ncr_->table().setDescending(!ncr_->table().descending());
  // The direction was flipped, not set to a fixed value, so the flip must run just once per page;
  // going to the bottom only makes sense after it.
  ncr_->goBottom();
  oGrid->refresh();
  setAMenu({4, 2, 14});
}

CLIENTNCR::~CLIENTNCR() {
  // The grid lets go of the table first. The relations are cleared because remake_ dies with this
  // page, while ncr_ is shared with the report windows and can live on; a relation left in place
  // would point at a destroyed table.
  oGrid->use(nullptr);
  ncr_->table().clearRelations();
}

void CLIENTNCR::ViewForm() {
  if (ncr_->eof()) return;
  // The form gets the shared table itself, not a copy of the row, so the table stays alive for it
  // if the page goes first. form_ turns null by itself when the closed form is deleted.
  auto* w = new didodevo::orders::NCRFORM(peldll::WindowOwner(owner()), ncr_, false);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  form_ = w;
}

void CLIENTNCR::ADDRECORD() {
  // The new report is about the order of the report the list stands on.
  if (ncr_->eof()) return;
  auto* w = new didodevo::orders::NCRFORM(peldll::WindowOwner(owner()), ncr_, true);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  form_ = w;
}

void CLIENTNCR::ORDERITEM() {
  if (ncr_->eof()) return;
  // A fresh order table is used so that the order window can move about without disturbing
  // remake_, which has to stay on the current report's order. When the report's order number is
  // not found, nothing opens and no message is shown.
  orders_ = std::make_shared<didodevo::INVOICE>();
  (void)orders_->setOrder("IORDER");
  if (!orders_->seek(ncr_->fieldGet("ORDER"))) return;
  details_ = didodevo::orders::OpenOrder(orders_, didodevo::orders::kItemsPage, oGrid, owner());
}

void CLIENTNCR::CellDoubleClick(grid::GridColumn*) { ViewForm(); }

CLIENTPAYMENT::CLIENTPAYMENT(QObject* owner, didodevo::PAYMENT& payments, didodevo::CLIENTPARENT& client)
    : BrowseData(owner, nullptr, {}), payments_(payments), client_(client) {
  setWindowTitle("Payments");
  oGrid->GridSet(3);
  PAYMENTBROWSER(*oGrid, payments_, false, {{"PAYDATE", 0, 3, "PCREF"}}, 16);
  // Newest first: the client's tag runs from the latest date.
  payments_.goTop();
  oGrid->goTop();
  setAMenu({4, 2, 1, 16});
}

CLIENTPAYMENT::~CLIENTPAYMENT() { oGrid->use(nullptr); }

// The start of the search key: the client number right-aligned in six characters, so client 42
// gives four spaces and "42". It keeps a typed search inside this client's part of the tag.
// Without a current client there is no key at all, which is different from the key of client 0.
std::optional<std::string> CLIENTPAYMENT::BaseKeyGet() {
  if (!client_.isOpen() || client_.eof()) return std::nullopt;
  const runtime::Value ref = client_.fieldGet("CLIENTREF");
  return runtime::Str(ref.isNumber() ? ref.number() : 0, 6);
}

// Moving the client table onto the row it already stands on makes its relations run again, which
// limits the payments to the client anew. Only then is the top of the payments the client's first
// row.
bool CLIENTPAYMENT::RelationReset() {
  if (!client_.isOpen() || client_.eof()) return false;
  (void)client_.goTo(client_.recNo());
  payments_.goTop();
  return true;
}

void CLIENTPAYMENT::DeleteRecord() { pel2dll::InfoMessage(kPaymentNotDeleted); }

// No end-of-file test here, unlike the two commands below: a client with no payments yet must
// still be able to get a first one.
void CLIENTPAYMENT::ADDRECORD() {
  window_ =
      didodevo::accounts::OpenPayment(owner(), &payments_, true, didodevo::accounts::kPaymentDetails, oGrid, &client_);
}

void CLIENTPAYMENT::ViewForm() {
  if (payments_.eof()) return;
  window_ =
      didodevo::accounts::OpenPayment(owner(), &payments_, false, didodevo::accounts::kPaymentDetails, oGrid, &client_);
}

void CLIENTPAYMENT::PAYMENTITEMSLIST() {
  if (payments_.eof()) return;
  window_ = didodevo::accounts::OpenPayment(owner(), &payments_, false, didodevo::accounts::kPaymentAllocations, oGrid,
                                            &client_);
}

// client may be null. Viewing the listed documents still works then, but DROP and ADDRECORD do
// nothing, as they need a client to file under.
CLIENTSCAN::CLIENTSCAN(QObject* owner, didodevo::SCANNED& documents, xbase::DataServer* client)
    : BrowseData(owner, nullptr, {}), documents_(documents), client_(client) {
  setWindowTitle("Files Attached");
  oGrid->use(&documents_, {"DESCRIPT", "SAVED", "FILENAME"});
  const std::pair<const char*, const char*> captions[] = {
      {"DESCRIPT", "Description"}, {"SAVED", "Saved"}, {"FILENAME", "File"}};
  for (const auto& [field, caption] : captions) {
    if (auto* c = oGrid->getColumn(field)) c->setCaption(caption);
  }
  oGrid->SetWindow({}, {996}, 0);
  documents_.goTop();
  oGrid->refresh();
  setAMenu({4, 1, 2, 996});
}

CLIENTSCAN::~CLIENTSCAN() { oGrid->use(nullptr); }

int CLIENTSCAN::DROP(const std::vector<std::string>& files) {
  if (!client_ || !client_->isOpen() || client_->eof()) return 0;
  const runtime::Value ref = client_->fieldGet("CLIENTREF");
  const runtime::Value name = client_->fieldGet("SEARCHNAME");
  // For a new document the callback first returns the list to its top and redraws it, then opens
  // the form by record number, so the form does not depend on the row the list ended up on.
  return ClientDropFiles(files, name.isText() ? name.text() : std::string(), ref.isNumber() ? ref.number() : 0,
                         runtime::Date::Today(), [this](uint32_t recno) {
                           documents_.goTop();
                           oGrid->refresh();
                           // Its description is typed in the form, on the new document.
                           OpenForm(recno);
                         });
}

void CLIENTSCAN::OpenForm(uint32_t recno) {
  // The form may outlive the page.
  (void)didodevo::OpenAttachedFileForm(recno, {.client = client_}, [page = QPointer<CLIENTSCAN>(this)] {
    // The guarded pointer is null once the page is destroyed, so a late call from the form does
    // nothing.
    if (page) page->oGrid->refresh();
  });
}

void CLIENTSCAN::ADDRECORD() {
  // The store is kept by client: a document needs one.
  if (!client_ || !client_->isOpen() || client_->eof()) return;
  // Record number 0 asks for a new document; VIEWFORM passes the current record's number through
  // the same path.
  OpenForm(0);
}

void CLIENTSCAN::VIEWFORM() {
  if (documents_.eof()) return;
  OpenForm(documents_.recNo());
}

bool CLIENTSCAN::VIEWATTACHEDFILE() {
  if (documents_.eof()) return false;
  const std::string stored = runtime::AllTrim(TextIn(documents_, "FILENAME"));
  // The stored path is resolved as a document, never run.
  const std::string path = os::StoredDocumentPath(stored);
  // An empty path counts as not found and the desktop is never asked to open it. The status
  // becomes a message text, and an empty text means the document was opened, which is also what
  // the return value reports.
  const std::string refusal =
      didodevo::orders::DocumentRefusal(path.empty() ? os::OpenStatus::kNotFound : os::OpenDocument(path), stored);
  if (!refusal.empty()) pel2dll::WarningMessage(refusal);
  return refusal.empty();
}

// "Smith" and "Ann" give "Smith, Ann"; a blank first name gives "Smith" with no comma. The comma
// depends on the first name alone, so a blank search name with "Ann" gives ", Ann".
std::string ContactName(const std::string& searchName, const std::string& firstName) {
  const std::string first = runtime::Trim(firstName);
  return runtime::Trim(searchName) + (first.empty() ? std::string() : ", " + first);
}

void CONTACTBROWSER(peldll::BBROWSERCOLOR& g, didodevo::CONTACT& contacts, bool withCompany,
                    std::vector<peldll::SearchField> sorts, const std::vector<int>& contextGroups) {
  g.use(&contacts, {"PHONE1", "PHONE2", "PHONE3", "PHONE4", "CONTACTREF", "USERID"});
  g.SetColorCondition({});
  const std::pair<const char*, const char*> captions[] = {{"PHONE1", "Telephone"},     {"PHONE2", "Mobile"},
                                                          {"PHONE3", "Facsimile"},     {"PHONE4", "Email"},
                                                          {"CONTACTREF", "Reference"}, {"USERID", "User Id"}};
  for (const auto& [field, caption] : captions) {
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  // The stored hash stays in the table: the column shows only whether there is one.
  auto* password = g.addColumn(grid::GridColumn("PASSWORD", 'C', [](xbase::DataServer& s) {
    return runtime::Value(std::string(TextIn(s, "PASSWORD").empty() ? "" : kPasswordMark));
  }));
  password->setCaption("Password");
  password->setLength(10);
  g.openColumn(password);
  auto* name = g.addColumn(grid::GridColumn("NAME", 'C', [](xbase::DataServer& s) {
    return runtime::Value(ContactName(TextIn(s, "SEARCHNAME"), TextIn(s, "FIRSTNAME")));
  }));
  name->setCaption("Name");
  name->setLength(92);
  name->setWidth(150);
  // The number is the column's place counted from one. Name, Position and Company are opened in
  // rising order, each pushing the table's own fields to the right.
  g.openColumn(name, 1);
  auto* position = g.addColumn(grid::GridColumn("POSITION", 'C', [](xbase::DataServer& s) {
    return runtime::Value(PairText(didodevo::ARELATIONSHIP(), s.fieldGet("POSITION")));
  }));
  position->setCaption("Position");
  position->setLength(30);
  position->setWidth(120);
  g.openColumn(position, 2);
  if (withCompany) {
    auto* company = g.addColumn(grid::GridColumn("COMPANY", 'C', [&contacts](xbase::DataServer&) {
      // Only a CONTACTCLI can name its client; with another contact table the column stays blank.
      // The column keeps a reference to contacts, so the table must outlive its use by the grid.
      auto* withClient = dynamic_cast<didodevo::CONTACTCLI*>(&contacts);
      return runtime::Value(withClient ? withClient->SHOWCLIENT() : std::string());
    }));
    company->setCaption("Company");
    company->setLength(50);
    company->setWidth(150);
    g.openColumn(company, 3);
  }
  g.SearchTypeSet(1);
  g.SetWindow(std::move(sorts), contextGroups, 0);
}

CLIENTCONTACT::CLIENTCONTACT(QObject* owner, std::shared_ptr<didodevo::CONTACT> contacts,
                             didodevo::CLIENTPARENT& client)
    : BrowseData(owner, nullptr, {}), contacts_(std::move(contacts)), client_(client) {
  setWindowTitle("Contacts");
  CONTACTBROWSER(*oGrid, *contacts_, false, {{"NAME", 0, 1, "CLIENTREF"}}, {330});
  setAMenu({4, 1, 2, 330});
  contacts_->goTop();
  oGrid->goTop();
}

// last_ is kept as a plain widget pointer because the header only declares CONTACTDETAILS; the
// cast brings the type back and gives null once the window is gone.
CONTACTDETAILS* CLIENTCONTACT::lastDetails() const { return qobject_cast<CONTACTDETAILS*>(last_.data()); }

// The one path behind Details, Add and Internet Security. End of file stops only the opening of an
// existing contact, so a contact can be added to an empty list.
CONTACTDETAILS* CLIENTCONTACT::CONTACTTABS(bool newContact, int tab) {
  if (!newContact && contacts_->eof()) return nullptr;
  auto* w = new CONTACTDETAILS(peldll::WindowOwner(owner()), contacts_, newContact, tab, &client_, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void CLIENTCONTACT::ViewForm() { CONTACTTABS(false, kContactDetailsPage); }
void CLIENTCONTACT::ADDRECORD() { CONTACTTABS(true, kContactDetailsPage); }
void CLIENTCONTACT::CONTACTINTERNET() { CONTACTTABS(false, kContactInternetPage); }

CLIENTCONTACT::~CLIENTCONTACT() { oGrid->use(nullptr); }

std::optional<std::string> CLIENTCONTACT::BaseKeyGet() {
  if (!client_.isOpen() || client_.eof()) return std::nullopt;
  const runtime::Value ref = client_.fieldGet("CLIENTREF");
  return runtime::Str(ref.isNumber() ? ref.number() : 0, 6);
}

// Works as on the payments page: the client's relations run again before the contacts go to their
// top, and without a client the contacts are left where they are.
bool CLIENTCONTACT::RelationReset() {
  if (!client_.isOpen() || client_.eof()) return false;
  (void)client_.goTo(client_.recNo());
  contacts_->goTop();
  return true;
}

}  // namespace didodevo::clients
