/*
 * Shows and saves a contact in a tabbed window, and lists contacts to open it from. CONTACTDETAILS
 * works on a contact table of its own, which its pages share and which starts from the opener's
 * contact. The header is display only and is refilled by GetData after construction and after a
 * successful save. When a new contact is saved, ApplyButton also moves the list that opened the
 * window to it.
 */
#include "didodevo/clients/windows/contact_details.h"

#include <QBoxLayout>
#include <QGridLayout>

#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/clients/windows/contact_form.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// The field is disabled because it shows a stored value that the user is not meant to type over.
QLineEdit* Shown(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEnabled(false);
  return e;
}

// A contact table of the window's own, of the opener's kind (the contact
// list's shows each contact's client), on the opener's contact.
peldll::WindowRecord OwnContact(const std::shared_ptr<didodevo::CONTACT>& opener) {
  // The kind has to be tested at run time, since the pointer is declared as a plain CONTACT.
  // GetData repeats the test on the copy, and the company name from SHOWCLIENT would be lost if
  // the copy were of the plain kind.
  if (auto* withClient = dynamic_cast<didodevo::CONTACTCLI*>(opener.get())) return peldll::OwnRecordTable(withClient);
  return peldll::OwnRecordTable(opener);
}

}  // namespace

// contacts_ is taken from the base class, which receives the window's own table first. The client
// is read during construction alone; its reference and name are copied, so later moves of the
// client's cursor do not change this window.
CONTACTDETAILS::CONTACTDETAILS(QObject* owner, std::shared_ptr<didodevo::CONTACT> contacts, bool newContact, int tab,
                               didodevo::CLIENTPARENT* client, peldll::BBROWSERCOLORBASE* grid)
    : TabDataWindow(owner, OwnContact(contacts), {newContact, tab}, grid), contacts_(OwnTable<didodevo::CONTACT>()) {
  setObjectName("CONTACTDETAILS");
  setWindowTitle("Contact Details");
  SetCaption("Contact Details");
  if (client && client->isOpen() && !client->eof()) {
    fromClient_ = true;
    const runtime::Value ref = client->fieldGet("CLIENTREF");
    clientRef_ = ref.isNumber() ? ref.number() : 0;
    clientName_ = QString::fromStdString(client->CLIENTNAME());
  }
  auto* header = new QGridLayout;
  header->addWidget(new peldll::PelFixedText(this, "Name:"), 0, 0);
  MSEARCHNAME = new peldll::PelFixedTextBL(this);
  MSEARCHNAME->setObjectName("MSEARCHNAME");
  header->addWidget(MSEARCHNAME, 0, 1);
  header->addWidget(new peldll::PelFixedText(this, "Reference No:"), 0, 2);
  CONTACTREF = Shown(this, "CONTACTREF");
  header->addWidget(CONTACTREF, 0, 3);
  header->addWidget(new peldll::PelFixedText(this, "Company:"), 1, 0);
  MCOMPANY = new peldll::PelFixedTextBL(this);
  MCOMPANY->setObjectName("MCOMPANY");
  header->addWidget(MCOMPANY, 1, 1);
  header->addWidget(new peldll::PelFixedText(this, "Last Updated:"), 1, 2);
  DT_UPD = Shown(this, "DT_UPD");
  header->addWidget(DT_UPD, 1, 3);
  header->setColumnStretch(1, 1);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);

  peldll::TabEntry details;
  details.caption = "Details";
  details.id = kContactDetailsPage;
  details.symbol = "CONTACTFORMNT";
  details.save = true;
  peldll::TabEntry internet;
  internet.caption = "Internet Security";
  internet.id = kContactInternetPage;
  internet.symbol = "INTERNETSECURITY";
  internet.save = true;
  // Pages are created and found by their id, not by their place in this list, so the order here
  // can differ from the order of the ids.
  SetATab({internet, details}, true);
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
  resize(760, 520);
  // The header can be filled only now that its labels and fields exist.
  GetData();
}

// Deleting a null pointer does nothing, so a tab whose page does not exist needs no test.
CONTACTDETAILS::~CONTACTDETAILS() {
  // The pages let go of the table before it may close.
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

// The result is null while the page does not exist, so callers test it before use; the same goes
// for internet().
CONTACTFORMNT* CONTACTDETAILS::form() const { return qobject_cast<CONTACTFORMNT*>(pageOfId(kContactDetailsPage)); }
INTERNETSECURITY* CONTACTDETAILS::internet() const {
  return qobject_cast<INTERNETSECURITY*>(pageOfId(kContactInternetPage));
}

// Both pages learn from ACTION whether a contact is being added. The details page also gets the
// client's reference; an unknown id yields no page.
peldll::PelDataWindow* CONTACTDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kContactDetailsPage:
      return new CONTACTFORMNT(peldll::PageOf(this), ACTION, clientRef_);
    case kContactInternetPage:
      return new INTERNETSECURITY(peldll::PageOf(this), ACTION);
    default:
      return nullptr;
  }
}

// SelectTab takes no argument, so SETTAB must hold the wanted page before the call.
void CONTACTDETAILS::ShowPage(int tab) {
  SETTAB = tab;
  SelectTab();
}

// The focus is set in a deferred step, after the show event has been handled. The page is looked
// up inside that step, because it may be absent or another tab may be selected by then.
void CONTACTDETAILS::showEvent(QShowEvent* event) {
  TabDataWindow::showEvent(event);
  gui::Later(this, [this] {
    if (SETTAB == kContactDetailsPage) {
      if (CONTACTFORMNT* f = form()) f->Edit("MNAME")->setFocus();
    } else if (INTERNETSECURITY* i = internet()) {
      i->MUSERID->setFocus();
    }
  });
}

// A call before the company label exists does nothing. For a new contact, or with no current
// record, name, reference and date are emptied, but the company still shows when the window was
// opened from a client.
void CONTACTDETAILS::GetData() {
  if (!MCOMPANY) return;
  didodevo::CONTACT& c = *contacts_;
  const bool on = !ACTION && c.isOpen() && !c.eof();
  MSEARCHNAME->setText(on ? QString::fromStdString(c.FULLNAME()) : QString());
  if (fromClient_) {
    MCOMPANY->setText(clientName_);
  } else if (auto* withClient = dynamic_cast<didodevo::CONTACTCLI*>(&c); withClient && on) {
    MCOMPANY->setText(QString::fromStdString(withClient->SHOWCLIENT()));
  } else {
    MCOMPANY->clear();
  }
  const runtime::Value ref = on ? c.fieldGet("CONTACTREF") : runtime::Value();
  CONTACTREF->setText(ref.isNumber() ? QString::fromStdString(runtime::NTrim(ref.number())) : QString());
  const runtime::Value upd = on ? c.fieldGet("DT_UPD") : runtime::Value();
  // A blank date is shown as empty text instead of being formatted.
  DT_UPD->setText(upd.isDate() && !upd.date().isBlank() ? QString::fromStdString(runtime::DTOC(upd.date()))
                                                        : QString());
}

// ACTION is read before the base class saves, because the steps after the save depend on what it
// was beforehand. A failed save returns at once and leaves the header and the list as they were.
bool CONTACTDETAILS::ApplyButton() {
  const bool adding = ACTION;
  if (!TabDataWindow::ApplyButton()) return false;
  if (INTERNETSECURITY* page = internet()) page->Stored();
  // The contact is on file: its portal page is offered, and the list that
  // opened the window stands on it.
  if (adding) {
    AddDummies();
    // The list has a table of its own, so it is moved by record number. It follows only if it
    // exists, has a table and could reach the record.
    if (auto* list = callerBrowser(); list && list->server() && list->server()->goTo(contacts_->recNo()))
      list->followServer();
  }
  GetData();
  return true;
}

// --- the contact list

CONTACTLIST::CONTACTLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), contacts_(std::make_shared<didodevo::CONTACTCLI>()) {
  setObjectName("CONTACTLIST");
  setWindowTitle("Contact List");
  (void)contacts_->setOrder("CONAME");
  // The name order is chosen before this move, so the list opens on the first contact by that
  // order.
  contacts_->goTop();
  CONTACTBROWSER(*oGrid, *contacts_, true,
                 {{"NAME", 0, 1, "CONAME"}, {"PHONE1", 0, 1, "phone1"}, {"PHONE2", 0, 1, "phone2"}}, {330});
  oGrid->goTop();
  setAMenu({3, 4});
}

// contacts_ is a member and is released before the base class destroys the grid, so the grid is
// detached first.
CONTACTLIST::~CONTACTLIST() { oGrid->use(nullptr); }

// Returns null when an existing contact is asked for and none is highlighted. No client is passed,
// so the window takes the company name from the contact itself. Passing the grid lets a saved new
// contact be selected in this list, and the window deletes itself on closing.
CONTACTDETAILS* CONTACTLIST::CONTACTTABS(bool newContact, int tab) {
  if (!newContact && contacts_->eof()) return nullptr;
  auto* w = new CONTACTDETAILS(peldll::WindowOwner(owner()), contacts_, newContact, tab, nullptr, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

}  // namespace didodevo::clients
