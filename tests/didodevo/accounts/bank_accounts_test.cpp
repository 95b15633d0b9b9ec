// System > Bank Accounts through the running program: an account added
// takes the next number of the counter, a second default keeps the first,
// a changed name keeps the reference; another workstation holding the
// account or the counter refuses the save with nothing written and the
// form kept.
#include <QApplication>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <map>

#include "didodevo/accounts/windows/bank_accounts.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/bank_account.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace didodevo::accounts {
namespace {

using runtime::Value;

struct Account {
  double ref;
  std::string name, bsb, number;
  bool isDefault;
  bool operator==(const Account&) const = default;
};

std::vector<Account> Accounts() {
  didodevo::BANKACCOUNT b;
  std::vector<Account> out;
  (void)b.setOrder("accref");
  for (bool more = b.goTop(); more && !b.eof(); more = b.skip(1)) {
    if (b.deleted()) continue;
    out.push_back({b.fieldGet("ACCREF").number(), runtime::Trim(b.fieldGet("ACCNAME").text()),
                   runtime::Trim(b.fieldGet("BSB").text()), runtime::Trim(b.fieldGet("ACCNUMBER").text()),
                   b.fieldGet("ISDEFAULT").logic()});
  }
  return out;
}

class BankAccountWindows : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    pel3dll::SetLockPause([](int) {});
    didodevo::GCP gcp;
    pel2dll::RecordEdit edit(gcp, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("ACCREF", Value(40.0)) && edit.commit());
  }
  void TearDown() override { pel3dll::SetLockPause({}); }
  BANKACCOUNTLIST* List() {
    EXPECT_EQ(Shell().runCommand("MODULEU"), gui::Answered::kShell);
    shelltest::Activate(Shell());
    EXPECT_TRUE(shelltest::ChooseLine("BANKACCOUNTLIST")) << "the System menu's line answers";
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<BANKACCOUNTLIST*>(frame->widget()) : nullptr;
  }
  static void Type(BANKACCOUNTFORM& f, const char* name, const char* bsb, const char* number, bool isDefault) {
    f.MACCNAME->setText(name);
    f.MBSB->setText(bsb);
    f.MACCNUMBER->setText(number);
    f.MISDEFAULT->setChecked(isDefault);
  }
};

TEST_F(BankAccountWindows, AddChangeAndARefusedSave) {
  BANKACCOUNTLIST* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Bank Accounts");
  list->ADDRECORD();
  QPointer<BANKACCOUNTFORM> f = list->lastForm();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Bank Account Details");
  Type(*f, "Trading Account", "062-000", "1234 5678", true);
  ASSERT_TRUE(f->SAVEBUTTON());
  QApplication::processEvents();
  list->ADDRECORD();
  f = list->lastForm();
  ASSERT_NE(f, nullptr);
  Type(*f, "Deposits Account", "083-004", "9999 0001", true);
  ASSERT_TRUE(f->SAVEBUTTON());
  QApplication::processEvents();
  EXPECT_EQ(Accounts(), (std::vector<Account>{{41, "Trading Account", "062-000", "1234 5678", true},
                                              {42, "Deposits Account", "083-004", "9999 0001", true}}))
      << "numbered from the counter; a second default keeps the first";
  EXPECT_EQ(list->accounts().keyCount(), 2u);

  // The list stands on "Deposits Account" (first by name): renamed, it keeps its number.
  ASSERT_TRUE(list->accounts().goTop());
  list->VIEWFORM();
  f = list->lastForm();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->MACCNAME->text(), "Deposits Account");
  EXPECT_NE(f->server(), static_cast<xbase::DataServer*>(&list->accounts())) << "an account table of the form's own";
  // The list moves on to the other account and is told of a change: the
  // form keeps the account it was opened on.
  ASSERT_TRUE(list->accounts().skip(1));
  list->accounts().notify(xbase::kNotifyRecordChange);
  EXPECT_EQ(f->MACCNAME->text(), "Deposits Account");
  // Another workstation holds the account: nothing written, the form kept.
  {
    didodevo::BANKACCOUNT other;
    ASSERT_TRUE(other.setOrder("accref") && other.seek(Value(42.0)));
    ASSERT_TRUE(other.table().lockRecord());
    f->MACCNAME->setText("Banking Account");
    EXPECT_FALSE(f->SAVEBUTTON());
    EXPECT_FALSE(f.isNull());
    EXPECT_EQ(Accounts()[1].name, "Deposits Account");
    EXPECT_TRUE(other.table().unlock());
  }
  ASSERT_TRUE(f->SAVEBUTTON());
  QApplication::processEvents();
  EXPECT_EQ(Accounts()[1], (Account{42, "Banking Account", "083-004", "9999 0001", true}));

  // The counter held elsewhere: no account added.
  list->ADDRECORD();
  f = list->lastForm();
  ASSERT_NE(f, nullptr);
  Type(*f, "Spare", "", "", false);
  {
    didodevo::GCP other;
    ASSERT_TRUE(other.goTop());
    ASSERT_TRUE(other.table().lockRecord());
    EXPECT_FALSE(f->SAVEBUTTON());
    EXPECT_TRUE(other.table().unlock());
  }
  EXPECT_EQ(Accounts().size(), 2u);
  ASSERT_TRUE(f->SAVEBUTTON());
  EXPECT_EQ(Accounts().back().ref, 43);
}

// What an invoice, a quote and a statement print of the company (the bank
// account of the client, the address, numbers and phone of the header) as
// stored, on the workstation that saved it and on one running since before:
// a client is never told to pay into a replaced account.
TEST_F(BankAccountWindows, ADocumentCarriesTheAccountAndTheAddressAsStored) {
  const auto printed = [] {
    const auto [bsb, account] = didodevo::BANKDETAILS(0);  // a client naming no account: the default
    const runtime::Array& header = didodevo::GETEMAILHEADER("");
    return std::vector<std::string>{bsb, account, runtime::Trim(header.at(2).text()), header.at(4).text(),
                                    header.at(1).text()};
  };
  const auto elsewhere = [](const char* field, const char* text) {
    didodevo::BANKACCOUNT other;  // another workstation's save
    ASSERT_TRUE(other.setOrder("accref") && other.seek(Value(41.0)));
    pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put(field, Value(std::string(text))) && edit.commit());
  };
  const auto company = [](const char* field, const char* text) {
    didodevo::GLASS other;
    ASSERT_TRUE(other.goTop());
    pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put(field, Value(std::string(text))) && edit.commit());
  };
  (void)printed();  // read once as the program runs
  BANKACCOUNTLIST* list = List();
  ASSERT_NE(list, nullptr);
  list->ADDRECORD();
  QPointer<BANKACCOUNTFORM> f = list->lastForm();
  ASSERT_NE(f, nullptr);
  Type(*f, "Trading Account", "111-111", "11111111", true);
  ASSERT_TRUE(f->SAVEBUTTON());
  QApplication::processEvents();
  EXPECT_EQ(printed().at(0), "111-111") << "the saving workstation, an account added";
  ASSERT_TRUE(list->accounts().setOrder("accref") && list->accounts().seek(Value(41.0)));
  list->VIEWFORM();
  f = list->lastForm();
  ASSERT_NE(f, nullptr);
  Type(*f, "Trading Account", "222-222", "22222222", true);
  ASSERT_TRUE(f->SAVEBUTTON());
  QApplication::processEvents();
  EXPECT_EQ(printed().at(0), "222-222") << "the saving workstation, the account replaced";
  EXPECT_EQ(printed().at(1), "22222222");
  elsewhere("BSB", "333-333");
  elsewhere("ACCNUMBER", "33333333");
  EXPECT_EQ(printed().at(0), "333-333") << "started before another workstation's save";
  EXPECT_EQ(printed().at(1), "33333333");
  company("ADDR1", "12 Pane Street");
  company("PHONE", "02 9999 0000");
  company("ABN", "12 345 678 901");
  EXPECT_EQ(printed().at(2), "12 Pane Street") << "the address saved on another workstation";
  EXPECT_NE(printed().at(3).find("02 9999 0000"), std::string::npos) << printed().at(3);
  EXPECT_NE(printed().at(4).find("12 345 678 901"), std::string::npos) << printed().at(4);
}

}  // namespace
}  // namespace didodevo::accounts
