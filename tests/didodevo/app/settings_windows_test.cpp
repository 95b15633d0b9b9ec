// The settings windows through the real windows: each control reads and
// writes exactly its column; two administrators saving the counters at once
// never set a counter back; a refused lock keeps the window open with what
// was typed; the administration windows need the right to update employee
// details.
#include <QCheckBox>
#include <QMdiArea>
#include <QRadioButton>
#include <QTest>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "didodevo/business/app_getters.h"
#include "didodevo/app/settings/company_details.h"
#include "didodevo/business/cut_off_time.h"
#include "didodevo/app/settings/order_entry_defaults.h"
#include "didodevo/app/settings/scanned_form.h"
#include "didodevo/app/settings/storage_settings.h"
#include "didodevo/app/settings/system_counters.h"
#include "didodevo/app/settings/system_defaults.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/mail_password.h"
#include "peldll/app/document_store.h"
#include "peldll/tables/secret_box.h"
#include "peldll/windows/own_record.h"
#include <QComboBox>
#include "didodevo/app/settings/system_security.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/settings_mark.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "tests/didodevo/app/settings_windows_fixture.h"
#include "tests/support/short_folder.h"
#include "tests/support/no_room.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"

namespace settings_windows_test {

using didodevo::Record;
using didodevo::SettingsWindow;
using didodevo::SYSTEMCOUNTERS;
using didodevo::SYSTEMSECURITY;

// Every call opens a table object of its own and closes it again, so the tests compare with what
// the tables hold and not with what a window still keeps in its controls. It takes no lock, so it
// also works while a test holds the record locked through another object.
runtime::Value Stored(Record r, const char* column) {
  runtime::Value v;
  if (r == Record::kGcp) {
    didodevo::GCP gcp;
    v = gcp.fieldGet(column);
    gcp.close();
  } else {
    didodevo::GLASS glass;
    v = glass.fieldGet(column);
    glass.close();
  }
  return v;
}

// Sets a column directly, past the windows and their checks, so a test can start from values that
// a window would refuse, such as a counter lower than before. A failed ASSERT leaves only the
// lambda: the failure is recorded, but the calling test goes on.
void Put(Record r, const char* column, const runtime::Value& value) {
  // A generic lambda, because GCP and GLASS are separate types with the same calls. The order
  // matters: the record is locked before the put, committed while still locked, and released only
  // then, so that the window under test can lock it afterwards.
  auto put = [&](auto& t) {
    ASSERT_TRUE(t.table().lockRecord());
    ASSERT_TRUE(t.fieldPut(column, value));
    ASSERT_TRUE(t.table().commit().ok());
    t.table().unlock();
    t.close();
  };
  if (r == Record::kGcp) {
    didodevo::GCP gcp;
    put(gcp);
  } else {
    didodevo::GLASS glass;
    put(glass);
  }
}

// Types a value into a control as the user would set it.
void Type(QWidget* control, const std::string& value) {
  // The kind of control decides what the text means, so one table of cases can drive them all. For
  // a check box "T" sets it, and any other text clears it.
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    box->setChecked(value == "T");
  } else if (auto* group = qobject_cast<didodevo::RadioGroup*>(control)) {
    // Clicks the button whose value equals the text, so the group reacts as it does to the user. A
    // value that no button carries changes nothing, and the mistake shows only later, when the
    // stored value is compared.
    for (const auto& [b, v] : group->buttons()) {
      if (v.toStdString() == value) b->click();
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // Qt cuts text set this way at the edit's maxLength. An edit narrower than its column
    // therefore shows up as a shortened stored value, which is what the long e-mail and supplier
    // number cases look for.
    edit->setText(QString::fromStdString(value));
  } else if (auto* list = qobject_cast<QComboBox*>(control)) {
    // List entries are found by the number they carry, not by their text: "65" selects the cut-off
    // entry shown as 16:00. A number not in the list gives index -1, which selects nothing, and
    // text that is no number makes std::stod throw.
    list->setCurrentIndex(list->findData(std::stod(value)));
  }
}

// The reverse of Type: gives a control's state in the form in which a case writes it. A null
// pointer, or a control of another kind, passes through all the casts and gives an empty string,
// so a missing control fails the comparison instead of crashing.
std::string Shown(QWidget* control) {
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? "T" : "F";
  if (auto* group = qobject_cast<didodevo::RadioGroup*>(control)) return group->value().toStdString();
  // Trimmed because an edit may show its value padded to the column's width, while the cases give
  // it without blanks.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return runtime::AllTrim(edit->text().toStdString());
  if (auto* list = qobject_cast<QComboBox*>(control)) return runtime::NTrim(list->currentData().toDouble());
  return {};
}

// Brings logical, numeric and character columns to one text form, so that a case can hold the
// expected value of any of them as a string. Logical true and the character "T" give the same
// text; a value of any other type gives "?".
std::string AsText(const runtime::Value& v) {
  if (v.isLogic()) return v.logic() ? "T" : "F";
  if (v.isNumber()) {
    // Every decimal the column holds, without trailing zeros.
    std::string t = std::to_string(v.number());
    // std::to_string writes six decimals: 12.5 is "12.500000" and becomes "12.5". For 1000 the
    // search stops at the point, giving "1000.", so the zeros before the point are kept.
    t.erase(t.find_last_not_of('0') + 1);
    // Whole numbers still end in the point here: "57." becomes "57", and zero goes from "0.000000"
    // over "0." to "0".
    if (t.back() == '.') t.pop_back();
    return t;
  }
  if (v.isText()) return runtime::AllTrim(v.text());
  return "?";
}

class SettingsWindows : public settingstest::SettingsPrograms {};

// One control and the one column it stands for. The typed and the stored text differ where the
// column drops trailing zeros: "12.50" typed into MSTAX1 is 12.5 in the table.
struct RoundTrip {
  const char* window;
  const char* control;  // object name
  Record record;
  const char* column;
  // Also what a newly opened window must show, so it has to be written with the decimals the
  // control displays: "12.500" for MVARIMIN, but "12.50" for MSTAX1.
  const char* typed;
  const char* stored;  // as AsText gives it
};

// Makes a window by its name; the caller owns it. A name not listed here opens SYSTEMSECURITY, so
// a window added to the cases needs a line of its own, or its rows look for their controls in the
// wrong window.
SettingsWindow* Open(const std::string& window) {
  if (window == "SYSTEMCOUNTERS") return new SYSTEMCOUNTERS();
  if (window == "SYSTEMDEFAULTS") return new didodevo::SYSTEMDEFAULTS();
  if (window == "COMPANYDETAILS") return new didodevo::COMPANYDETAILS();
  if (window == "CUTTINGDOCKETS") return new didodevo::CUTTINGDOCKETS();
  if (window == "STOCKLEADTIME") return new didodevo::STOCKLEADTIME();
  return new SYSTEMSECURITY();
}

// Each row opens its window, notes the window's other columns, types into one control, saves, and
// then checks the column, the settings mark, the other columns and what a fresh window shows. The
// rows share one data folder and one running program, so values saved by earlier rows stay in the
// tables.
TEST_F(SettingsWindows, EachControlReadsAndWritesExactlyItsColumn) {
  // A row proves that its column is written only if its value differs from what the new folder, or
  // an earlier row, left there. Counter values must also not lie below the counter already stored,
  // because SYSTEMCOUNTERS refuses those.
  const RoundTrip cases[] = {
      {"SYSTEMCOUNTERS", "MCLIENTREF", Record::kGcp, "CLIENTREF", "123456", "123456"},
      {"SYSTEMCOUNTERS", "MCONTAINREF", Record::kGlass, "CONTAINREF", "9999", "9999"},
      {"SYSTEMCOUNTERS", "MPAY_NO", Record::kGcp, "PAY_NO", "57", "57"},
      {"SYSTEMCOUNTERS", "MINVOICE", Record::kGlass, "INVOICE", "5000", "5000"},
      {"SYSTEMCOUNTERS", "MDELREF", Record::kGcp, "DELREF", "12345678", "12345678"},
      {"SYSTEMCOUNTERS", "MJOBNUM", Record::kGlass, "JOBNUM", "4321", "4321"},
      {"SYSTEMCOUNTERS", "MLOCREF", Record::kGcp, "LOCREF", "77", "77"},
      {"SYSTEMCOUNTERS", "MMACHINEREF", Record::kGcp, "MACHINEREF", "88", "88"},
      {"SYSTEMCOUNTERS", "MNCRREF", Record::kGlass, "NCRREF", "99", "99"},
      {"SYSTEMCOUNTERS", "MOPTJOB", Record::kGlass, "OPTJOB", "54321", "54321"},
      {"SYSTEMCOUNTERS", "MPAYREF", Record::kGlass, "PAYREF", "1000", "1000"},
      {"SYSTEMCOUNTERS", "MPRODBATCH", Record::kGcp, "PRODBATCH", "2000", "2000"},
      {"SYSTEMCOUNTERS", "MQINVOICE", Record::kGlass, "QINVOICE", "3000", "3000"},
      {"SYSTEMCOUNTERS", "MREBATCH", Record::kGcp, "REBATCH", "4000", "4000"},
      {"SYSTEMCOUNTERS", "MRUNREF", Record::kGlass, "RUNREF", "1234567890", "1234567890"},
      {"SYSTEMCOUNTERS", "MSERVICEREF", Record::kGcp, "SERVICEREF", "321", "321"},
      {"SYSTEMCOUNTERS", "MSTATIONREF", Record::kGcp, "STATIONREF", "654", "654"},
      {"SYSTEMCOUNTERS", "MPRODUCTREF", Record::kGcp, "PRODUCTREF", "987", "987"},
      // Six digits: the supplier column's own width.
      {"SYSTEMCOUNTERS", "MSUPPNUM", Record::kGcp, "SUPPNUM", "123456", "123456"},
      {"SYSTEMSECURITY", "MSECURITY", Record::kGlass, "SECURITY", "T", "T"},
      {"SYSTEMSECURITY", "MSECCLIENT", Record::kGlass, "SECCLIENT", "T", "T"},
      {"SYSTEMSECURITY", "MSECTAG", Record::kGlass, "SECTAG", "T", "T"},
      {"SYSTEMSECURITY", "MITEMDEL", Record::kGlass, "ITEMDEL", "3", "3"},
      {"SYSTEMSECURITY", "MOEITEMDEL", Record::kGlass, "OEITEMDEL", "T", "T"},
      {"SYSTEMSECURITY", "MINVDAYS", Record::kGlass, "INVDAYS", "999", "999"},
      {"SYSTEMSECURITY", "MLRUNSCRLIM", Record::kGlass, "LRUNSCRLIM", "T", "T"},
      {"SYSTEMDEFAULTS", "CLIENTFOLDBOX", Record::kGcp, "CLIENTFOLD", "T", "T"},
      {"SYSTEMDEFAULTS", "MPNORMAL", Record::kGcp, "PNORMAL", "7", "7"},
      {"SYSTEMDEFAULTS", "MPNCR", Record::kGcp, "PNCR", "8", "8"},
      {"SYSTEMDEFAULTS", "MPREBATCH", Record::kGcp, "PREBATCH", "9", "9"},
      {"SYSTEMDEFAULTS", "MPTYMARGIN", Record::kGcp, "PTYMARGIN", "3", "3"},
      {"SYSTEMDEFAULTS", "MRACKS", Record::kGcp, "RACKS", "12", "12"},
      {"SYSTEMDEFAULTS", "MSLOTS", Record::kGcp, "SLOTS", "40", "40"},
      {"SYSTEMDEFAULTS", "MLCLISTSALE", Record::kGcp, "LCLISTSALE", "T", "T"},
      {"SYSTEMDEFAULTS", "INVCOST", Record::kGcp, "NCRVALUE", "T", "T"},
      {"SYSTEMDEFAULTS", "MLPIECEPRO", Record::kGcp, "LPIECEPRO", "T", "T"},
      {"SYSTEMDEFAULTS", "MMONSTATBP", Record::kGcp, "MONSTATBP", "T", "T"},
      {"SYSTEMDEFAULTS", "MTAGINVRUN", Record::kGcp, "TAGINVRUN", "T", "T"},
      {"SYSTEMDEFAULTS", "MLITEMRUN", Record::kGcp, "LITEMRUN", "T", "T"},
      {"SYSTEMDEFAULTS", "MLNEXTSTAT", Record::kGcp, "LNEXTSTAT", "T", "T"},
      {"SYSTEMDEFAULTS", "MASSTANDARD", Record::kGcp, "ASSTANDARD", "AS/NZS2208", "AS/NZS2208"},
      {"SYSTEMDEFAULTS", "MCERTID", Record::kGcp, "CERTID", "CERT-0001", "CERT-0001"},
      {"SYSTEMDEFAULTS", "MGLASSGRADE", Record::kGcp, "GLASSGRADE", "Grade A", "Grade A"},
      {"SYSTEMDEFAULTS", "STOCKDECBOX", Record::kGcp, "STOCKDEC", "T", "T"},
      {"SYSTEMDEFAULTS", "MUSESTATLAB", Record::kGcp, "USESTATLAB", "T", "T"},
      {"SYSTEMDEFAULTS", "MCPAYADV", Record::kGcp, "CPAYADV", "2.50", "2.5"},
      {"SYSTEMDEFAULTS", "MCPAY15", Record::kGcp, "CPAY15", "1.25", "1.25"},
      {"SYSTEMDEFAULTS", "MCPAY30", Record::kGcp, "CPAY30", "0.75", "0.75"},
      {"SYSTEMDEFAULTS", "MSTROUNDUP", Record::kGcp, "STROUNDUP", "5", "5"},  // "Round To $1.00"
      {"SYSTEMDEFAULTS", "MSTOCKNEG", Record::kGcp, "STOCKNEG", "T", "T"},
      {"SYSTEMDEFAULTS", "STOCKPRICEBOX", Record::kGcp, "STOCKPRICE", "T", "T"},
      {"COMPANYDETAILS", "MADDR1", Record::kGlass, "ADDR1", "12 Pane Street", "12 Pane Street"},
      {"COMPANYDETAILS", "MADDR2", Record::kGlass, "ADDR2", "Glassville", "Glassville"},
      {"COMPANYDETAILS", "MADDR3", Record::kGlass, "ADDR3", "NSW 2000", "NSW 2000"},
      {"COMPANYDETAILS", "MPHONE", Record::kGlass, "PHONE", "02 9999 0000", "02 9999 0000"},
      {"COMPANYDETAILS", "MFAX", Record::kGlass, "FAX", "02 9999 0001", "02 9999 0001"},
      {"COMPANYDETAILS", "MACN", Record::kGlass, "ACN", "123456789", "123456789"},
      {"COMPANYDETAILS", "MABN", Record::kGlass, "ABN", "12 345 678 901", "12 345 678 901"},
      // 50 characters: the columns' own width, not 40.
      {"COMPANYDETAILS", "MEMAIL", Record::kGlass, "EMAIL", "production.documents.of.the.glassco@example.com.au",
       "production.documents.of.the.glassco@example.com.au"},
      {"COMPANYDETAILS", "MEMAILACC", Record::kGlass, "EMAILACC", "accounts.documents.of.the.glass.co.xy@example.com",
       "accounts.documents.of.the.glass.co.xy@example.com"},
      {"COMPANYDETAILS", "MEMAILREPS", Record::kGlass, "EMAILREPS", "reports@example.com.au", "reports@example.com.au"},
      {"COMPANYDETAILS", "MWEBSITE", Record::kGlass, "WEBSITE", "www.example.com.au", "www.example.com.au"},
      {"COMPANYDETAILS", "MREMHOST", Record::kGlass, "REMHOST", "smtp.example.com.au", "smtp.example.com.au"},
      {"COMPANYDETAILS", "MREMPORT", Record::kGlass, "REMPORT", "587", "587"},
      {"COMPANYDETAILS", "MREMUSER", Record::kGlass, "REMUSER", "mailer", "mailer"},
      {"COMPANYDETAILS", "MREMSECURE", Record::kGlass, "REMSECURE", "T", "T"},
      {"COMPANYDETAILS", "MGRAPH", Record::kGlass, "GRAPH", "GLASSCO", "GLASSCO"},
      {"COMPANYDETAILS", "MSTAX1", Record::kGlass, "STAX1", "12.50", "12.5"},
      {"STOCKLEADTIME", "MSTLEADTIME", Record::kGcp, "STLEADTIME", "6", "6"},
      {"STOCKLEADTIME", "MSTMARGIN", Record::kGcp, "STMARGIN", "2", "2"},
      {"STOCKLEADTIME", "MSTMAXIMUM", Record::kGcp, "STMAXIMUM", "999", "999"},
      {"CUTTINGDOCKETS", "MOECUT", Record::kGlass, "OECUT", "3", "3"},
      {"CUTTINGDOCKETS", "MOELABCUT", Record::kGlass, "OELABCUT", "CUT TICKET", "CUT TICKET"},
      {"CUTTINGDOCKETS", "MLFMAN1", Record::kGlass, "LFMAN1", "T", "T"},
      {"CUTTINGDOCKETS", "MLRB1", Record::kGlass, "LRB1", "T", "T"},
      {"CUTTINGDOCKETS", "MOESERVCOPY", Record::kGlass, "OESERVCOPY", "T", "T"},
      {"CUTTINGDOCKETS", "MOESERVICE", Record::kGlass, "OESERVICE", "4", "4"},
      {"CUTTINGDOCKETS", "MOELABSERV", Record::kGlass, "OELABSERV", "SERVICES", "SERVICES"},
      {"CUTTINGDOCKETS", "MLFMAN2", Record::kGlass, "LFMAN2", "T", "T"},
      {"CUTTINGDOCKETS", "MLRB2", Record::kGlass, "LRB2", "T", "T"},
      {"CUTTINGDOCKETS", "MOEBEVEL", Record::kGlass, "OEBEVEL", "5", "5"},
      {"CUTTINGDOCKETS", "MOELABBEVEL", Record::kGlass, "OELABBEVEL", "BEVEL", "BEVEL"},
      {"CUTTINGDOCKETS", "MLFMAN3", Record::kGlass, "LFMAN3", "T", "T"},
      {"CUTTINGDOCKETS", "MLRB3", Record::kGlass, "LRB3", "T", "T"},
      {"CUTTINGDOCKETS", "MOETOUGH", Record::kGlass, "OETOUGH", "6", "6"},
      {"CUTTINGDOCKETS", "MOELABTOUGH", Record::kGlass, "OELABTOUGH", "TOUGH", "TOUGH"},
      {"CUTTINGDOCKETS", "MLFMAN4", Record::kGlass, "LFMAN4", "T", "T"},
      {"CUTTINGDOCKETS", "MLRB4", Record::kGlass, "LRB4", "T", "T"},
      {"CUTTINGDOCKETS", "MOEDESPATCH", Record::kGlass, "OEDESPATCH", "7", "7"},
      {"CUTTINGDOCKETS", "MOELABDESP", Record::kGlass, "OELABDESP", "DESPATCH", "DESPATCH"},
      {"CUTTINGDOCKETS", "MLFMAN5", Record::kGlass, "LFMAN5", "T", "T"},
      {"CUTTINGDOCKETS", "MLRB5", Record::kGlass, "LRB5", "T", "T"},
      {"CUTTINGDOCKETS", "MFILERPT5", Record::kGlass, "FILERPT5", "layouts/despatch.rpt", "layouts/despatch.rpt"},
      {"CUTTINGDOCKETS", "MOEINVOICE", Record::kGlass, "OEINVOICE", "2", "2"},
      {"CUTTINGDOCKETS", "MLFMAN6", Record::kGlass, "LFMAN6", "T", "T"},
      {"CUTTINGDOCKETS", "MCUTDAYS", Record::kGlass, "CUTTYPE", "3", "3"},
      {"CUTTINGDOCKETS", "MLOEFILTER", Record::kGlass, "LOEFILTER", "T", "T"},
      {"CUTTINGDOCKETS", "MEMAILTRIES", Record::kGlass, "EMAILTRIES", "4", "4"},
      {"CUTTINGDOCKETS", "MEMAILFILES", Record::kGlass, "EMAILFILES", "25", "25"},
      {"CUTTINGDOCKETS", "MVARIMIN", Record::kGlass, "VARIMIN", "12.500", "12.5"},
      {"CUTTINGDOCKETS", "MVARIMAX", Record::kGlass, "VARIMAX", "999.999", "999.999"},
      {"CUTTINGDOCKETS", "MLABELMAX", Record::kGlass, "LABELMAX", "9999", "9999"},
      {"CUTTINGDOCKETS", "MLABELMQTY", Record::kGlass, "LABELMQTY", "2", "2"},
      {"CUTTINGDOCKETS", "LABELDUEDATEBOX", Record::kGlass, "LABELDUED", "T", "T"},
      {"CUTTINGDOCKETS", "PRODSTREAMBOX", Record::kGlass, "PSSFILTER", "T", "T"},
      {"CUTTINGDOCKETS", "PRODSTREAMSELECTBOX", Record::kGlass, "PSSELECT", "T", "T"},
      {"CUTTINGDOCKETS", "MSHAPEFILE", Record::kGlass, "LSHAPEDIT", "T", "T"},
      {"CUTTINGDOCKETS", "MLPTOUGHLAB", Record::kGlass, "LPTOUGHLAB", "T", "T"},
      {"CUTTINGDOCKETS", "MCUTOFFTIME", Record::kGcp, "CUTOFFTIME", "65", "65"},
      {"CUTTINGDOCKETS", "DUPCUSTORDBOX", Record::kGcp, "DUPCUSTORD", "T", "T"},
      {"CUTTINGDOCKETS", "CHANGEPRODBOX", Record::kGcp, "CHANGEPROD", "T", "T"},
      {"CUTTINGDOCKETS", "SITEBOX", Record::kGcp, "SITETAB", "T", "T"},
      {"CUTTINGDOCKETS", "ORDERNOTESBOX", Record::kGcp, "ONOTES", "T", "T"},
      {"CUTTINGDOCKETS", "DUEDATEBOX", Record::kGcp, "CHKDDATE", "T", "T"},
      {"CUTTINGDOCKETS", "MOEBUFF1", Record::kGcp, "OEBUFF1", "1", "1"},
      {"CUTTINGDOCKETS", "MOEBUFF2", Record::kGcp, "OEBUFF2", "2", "2"},
      {"CUTTINGDOCKETS", "MOEBUFF3", Record::kGcp, "OEBUFF3", "3", "3"},
      {"CUTTINGDOCKETS", "MDEFTAGINV", Record::kGcp, "DEFINVTAG", "T", "T"},
      {"CUTTINGDOCKETS", "MSTAMPPOS", Record::kGcp, "STAMPPOS", "2", "2"},
      {"CUTTINGDOCKETS", "MSTAMPDISPLAY", Record::kGcp, "STAMPDISP", "T", "T"},
  };
  // The folder comes before the start: MakeFolder writes the data folder and the glass.ini that
  // names it, and the program is started in the directory where that file lies.
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.control);
    std::unique_ptr<SettingsWindow> w(Open(c.window));
    // Every other column of both records, to see that nothing else moves.
    std::vector<std::pair<std::string, std::string>> others;
    // The columns compared are those in the window's own list of settings. They are read from the
    // tables before anything is typed, so this is the state before the save. The row's own column
    // is left out, since it is meant to change.
    for (const didodevo::Setting& s : w->settings()) {
      if (s.column != c.column || s.record != c.record)
        others.emplace_back(s.column, AsText(Stored(s.record, s.column.c_str())));
    }
    QWidget* control = w->findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr);
    Type(control, c.typed);
    // Read directly before the save, so the check below counts only what this save does. A save
    // moves the mark by exactly one, however many settings the window holds.
    const uint64_t mark = pel3dll::SettingsMark();
    ASSERT_TRUE(w->Save()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    EXPECT_EQ(AsText(Stored(c.record, c.column)), c.stored);
    EXPECT_EQ(pel3dll::SettingsMark(), mark + 1) << "every other workstation reads the settings again";
    // Reads every noted column again after the save. A control bound to a wrong column, or a save
    // that writes back a wrongly loaded value, shows up here even when the row's own column is
    // right.
    for (const didodevo::Setting& s : w->settings()) {
      for (const auto& [column, before] : others) {
        if (column == s.column) {
          EXPECT_EQ(AsText(Stored(s.record, s.column.c_str())), before) << column;
        }
      }
    }
    // The first window's control would show the typed text whatever was stored. Only a window
    // opened after the save has to load the value, so this tests the reading half of the binding.
    std::unique_ptr<SettingsWindow> again(Open(c.window));
    EXPECT_EQ(Shown(again->findChild<QWidget*>(c.control)), c.typed);
  }
}

// A save whose settings mark cannot be moved keeps the setting, here too,
// and says that the workstations running now take it only when they start
// again.
TEST_F(SettingsWindows, ASaveThatCannotMoveTheSettingsMarkSaysSo) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  const std::filesystem::path mark = std::filesystem::path(data_) / "SETTINGS.MRK";
  // The file has to go before a directory can take its name. A directory stops the write whatever
  // rights the account running the test has, whereas a file made read-only would not stop an
  // administrator's account.
  std::filesystem::remove(mark);
  ASSERT_TRUE(std::filesystem::create_directory(mark));  // no file can be written there
  std::unique_ptr<SettingsWindow> w(Open("COMPANYDETAILS"));
  Type(w->findChild<QWidget*>("MSTAX1"), "12.50");
  sink_.boxes.clear();
  // The save still counts as done and returns true: the setting is committed, and only the notice
  // to the other workstations failed. Returning false would tell the user that nothing was stored.
  ASSERT_TRUE(w->Save());
  EXPECT_EQ(AsText(Stored(Record::kGlass, "STAX1")), "12.5");
  // The program that saved calculates with the new rate at once, without a new start and although
  // the mark did not move.
  EXPECT_DOUBLE_EQ(didodevo::GSTRATE(), 12.5);
  EXPECT_TRUE(Said("Settings Saved - Workstations Running Now Take Them When Next Started : Cannot Write "))
      << (sink_.boxes.empty() ? "nothing said" : sink_.boxes.back().text);
  EXPECT_TRUE(Said("SETTINGS.MRK"));
}

// Walks the counters through three parties: two windows opened on the same values, and number
// issuing that goes on between their opening and their saves. An untouched counter must be left
// alone, and a changed one must be measured against the table as it is at the save, not as the
// window loaded it.
TEST_F(SettingsWindows, TwoAdministratorsSavingTheCountersNeverSetOneBack) {
  MakeFolder();
  Put(Record::kGlass, "INVOICE", 100.0);
  Put(Record::kGcp, "CLIENTREF", 200.0);
  ASSERT_TRUE(StartPlain());
  SYSTEMCOUNTERS first;  // each window has table objects of its own: two workstations
  // Opened before any number is issued, so this window goes on showing invoice 100 and client 200
  // while both counters move on in the tables.
  SYSTEMCOUNTERS second;
  EXPECT_EQ(first.edit("MINVOICE")->text().trimmed(), "100");
  // A third workstation issues invoice numbers meanwhile.
  {
    didodevo::GLASS glass;
    // Takes 101 to 105. The column holds the last number issued, so it stands at 105 afterwards
    // while both windows still show 100.
    for (int i = 0; i < 5; ++i) {
      // The lock is taken before the next number is read and held until the commit, so that two
      // workstations cannot be given the same number.
      ASSERT_TRUE(glass.table().lockRecord());
      EXPECT_GT(pel3dll::GetNextReference(glass, "INVOICE"), 100);
      ASSERT_TRUE(glass.table().commit().ok());
      glass.table().unlock();
    }
    glass.close();
  }
  // Only the client counter is changed here. If the save wrote every control back, the 100 still
  // shown for the invoices would replace 105, and the numbers 101 to 105 would be issued a second
  // time.
  first.edit("MCLIENTREF")->setText("250");
  ASSERT_TRUE(first.Save());
  EXPECT_EQ(Stored(Record::kGlass, "INVOICE").number(), 105) << "an unchanged counter is not written back";
  EXPECT_EQ(Stored(Record::kGcp, "CLIENTREF").number(), 250);

  // The second sets the invoice counter below what is issued now: refused, kept open.
  second.show();
  // 103 is above the 100 this window loaded but below the 105 in the table, so the refusal can
  // come only from a comparison with the stored value at the time of the save.
  second.edit("MINVOICE")->setText("103");
  EXPECT_FALSE(second.Save());
  EXPECT_TRUE(Said("Counter Invoice: Cannot Be Set Below 105")) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  EXPECT_TRUE(second.isVisible());
  EXPECT_EQ(Stored(Record::kGlass, "INVOICE").number(), 105);
  EXPECT_EQ(Stored(Record::kGcp, "CLIENTREF").number(), 250) << "nothing of a refused save is written";
  // The same window is used again after the refusal. Both values lie above what the tables hold
  // now, 105 and 250, although the window was opened when they held 100 and 200.
  second.edit("MINVOICE")->setText("5000");
  second.edit("MCLIENTREF")->setText("260");
  EXPECT_TRUE(second.Save());
  EXPECT_EQ(Stored(Record::kGlass, "INVOICE").number(), 5000);
  {
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.table().lockRecord());
    // A counter set to 5000 means that 5000 counts as used, so the next number is 5001.
    EXPECT_EQ(pel3dll::GetNextReference(glass, "INVOICE"), 5001);
    ASSERT_TRUE(glass.table().commit().ok());
    glass.table().unlock();
    glass.close();
  }
}

TEST_F(SettingsWindows, ATwoSourceCounterShowsTheBranchValueAndIsSavedIntoTheCommonOne) {
  MakeFolder();
  // Zero in the common table is what makes the window show the branch value. With both set, the
  // common one is shown.
  Put(Record::kGcp, "PAY_NO", 0.0);
  Put(Record::kGlass, "PAY_NO", 57.0);
  ASSERT_TRUE(StartPlain());
  SYSTEMCOUNTERS w;
  EXPECT_EQ(w.edit("MPAY_NO")->text().trimmed(), "57");
  EXPECT_EQ(w.edit("MSUPPNUM")->maxLength() >= 6 || w.edit("MSUPPNUM")->maxLength() == 32767, true);
  // Nothing was typed, yet the save writes: the 57 shown differs from the 0 in the common column.
  // So this save carries the branch value over, and the branch column itself stays at 57.
  ASSERT_TRUE(w.Save());
  EXPECT_EQ(Stored(Record::kGcp, "PAY_NO").number(), 57);
  EXPECT_EQ(Stored(Record::kGlass, "PAY_NO").number(), 57);
}

// Another table object holds one of the records while the window saves. Some rows hold the record
// that the window locks second, so a save that has its first lock must still end without writing
// anything. The fixture removes the pause between lock tries, so a refusal comes without waiting.
TEST_F(SettingsWindows, ARefusedLockKeepsTheWindowOpenWithItsValues) {
  struct Case {
    const char* window;
    const char* control;
    Record record;  // of the control's column
    const char* column;
    Record held;  // the record another workstation holds
  } cases[] = {
      {"SYSTEMSECURITY", "MINVDAYS", Record::kGlass, "INVDAYS", Record::kGlass},
      {"SYSTEMCOUNTERS", "MOPTJOB", Record::kGlass, "OPTJOB", Record::kGlass},
      {"SYSTEMCOUNTERS", "MCLIENTREF", Record::kGcp, "CLIENTREF", Record::kGlass},  // GCP locked first, then given back
      {"SYSTEMDEFAULTS", "MRACKS", Record::kGcp, "RACKS", Record::kGcp},
      {"CUTTINGDOCKETS", "MOECUT", Record::kGlass, "OECUT", Record::kGcp},  // GLASS locked first, then given back
      {"CUTTINGDOCKETS", "MOEBUFF1", Record::kGcp, "OEBUFF1", Record::kGlass},
      {"COMPANYDETAILS", "MREMPORT", Record::kGlass, "REMPORT", Record::kGlass},
  };
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.control);
    sink_.boxes.clear();
    std::unique_ptr<SettingsWindow> w(Open(c.window));
    w->show();
    QLineEdit* edit = w->findChild<QLineEdit*>(c.control);
    ASSERT_NE(edit, nullptr);
    edit->setText("45");
    // Keeps the second table object alive, and with it the lock. The held pointer points into this
    // object, so the unlock has to come before the reset.
    std::unique_ptr<xbase::DataServer> other;
    xbase::Table* held = nullptr;
    if (c.held == Record::kGcp) {
      auto* gcp = new didodevo::GCP;
      held = &gcp->table();
      other.reset(gcp);
    } else {
      auto* glass = new didodevo::GLASS;
      held = &glass->table();
      other.reset(glass);
    }
    ASSERT_TRUE(held->lockRecord());
    EXPECT_FALSE(w->Save());
    const std::string file = c.held == Record::kGcp ? "GCP" : "GLASS";
    EXPECT_TRUE(Said("Unable to Lock Record - File : " + file)) << (sink_.boxes.empty() ? "" : sink_.boxes[0].text);
    // The lock is tried several times, and a window may need two records, but the user is to be
    // told once.
    EXPECT_EQ(sink_.boxes.size(), 1u) << "one warning";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(edit->text().trimmed(), "45");
    // Read while the record is still locked by the other object. For rows whose column lies in the
    // other, free record, this shows that the half that could have been saved was not. It needs a
    // folder in which the column is not 45 already.
    EXPECT_NE(AsText(Stored(c.record, c.column)), "45");
    held->unlock();
    other.reset();
    // Saves from the same window without typing again. This shows that the refused attempt left
    // the window with its values and able to take its locks afresh; a successful save then closes
    // it.
    EXPECT_TRUE(w->Save()) << "the user tries again";
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(AsText(Stored(c.record, c.column)), "45");
  }
}

// Enter on a list of a settings window goes on to the next field, as on an
// edit; it neither saves nor closes the window.
TEST_F(SettingsWindows, EnterOnAListGoesToTheNextFieldAndSavesNothing) {
  struct Case {
    const char* window;
    const char* list;
  } cases[] = {
      {"COMPANYDETAILS", "MBRANCH"}, {"CUTTINGDOCKETS", nullptr},  // its first list, whichever it is
  };
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    std::unique_ptr<SettingsWindow> w(Open(c.window));
    w->show();
    // Keyboard focus needs an active window, and activation and focus changes arrive as events, so
    // the events are processed after each step. Without this the list might not have the focus
    // when the key is pressed, and the focus check at the end would prove nothing.
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    // Without a name, findChild returns the first combo box it meets in the window.
    QComboBox* list = c.list ? w->findChild<QComboBox*>(c.list) : w->findChild<QComboBox*>();
    if (list == nullptr) continue;  // a window without a list
    list->setFocus();
    QApplication::processEvents();
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible()) << "Enter closed the window";
    EXPECT_NE(QApplication::focusWidget(), list) << "the focus stays on the list";
  }
}

TEST_F(SettingsWindows, AnUnknownDeletionStageOpensAsTheFirstAndIsStoredSo) {
  MakeFolder();
  // Put in through the table, because the window's buttons offer no such value.
  Put(Record::kGlass, "ITEMDEL", std::string("X"));
  ASSERT_TRUE(StartPlain());
  SYSTEMSECURITY w;
  EXPECT_EQ(w.MITEMDEL->value(), "1");
  ASSERT_TRUE(w.Save());
  // A save with nothing clicked still stores "1", since that is what the window shows in place of
  // the unknown "X".
  EXPECT_EQ(AsText(Stored(Record::kGlass, "ITEMDEL")), "1");
}

// Each symbol is run twice: with the utilities right alone, which must be refused with no window
// made, and with the right to update employee details added, which must open exactly one window.
TEST_F(SettingsWindows, TheAdministrationWindowsNeedTheRightToUpdateEmployeeDetails) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  for (const char* symbol : {"SYSTEMCOUNTERS", "SYSTEMSECURITY"}) {
    SCOPED_TRACE(symbol);
    // The rights are bits of one number. StartPlain gives all of them, so the test overwrites the
    // number after the start to take the needed one away, and adds it with an OR further down.
    app_->nSecurity = static_cast<int32_t>(didodevo::rights::kUtilities);
    sink_.boxes.clear();
    // The shell tests the right however the symbol comes.
    EXPECT_EQ(shell->runCommand(symbol), gui::Answered::kRefused);
    EXPECT_TRUE(shell->childWindows().isEmpty());
    EXPECT_TRUE(Said("Access Denied"));
    app_->nSecurity = static_cast<int32_t>(didodevo::rights::kUtilities | didodevo::rights::kUpdateEmployeeDetails);
    EXPECT_EQ(shell->runCommand(symbol), gui::Answered::kCreated);
    EXPECT_EQ(shell->childWindows().size(), 1);
    // The next symbol first expects a shell without child windows, so this one's window has to be
    // gone before the loop goes on.
    shell->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
  }
}

}  // namespace settings_windows_test

namespace settings_windows_test {

// Adds nothing to the fixture; it gives the tests of the company window a suite name of their own,
// by which they can be selected.
class CompanyWindow : public settingstest::SettingsPrograms {};

// Returns the column as stored, without its padding and without decoding it, so the tests can see
// whether it is protected and whether it changed. The readable password comes from RemotePassword.
// An empty result means that none is stored.
std::string StoredPassword() {
  didodevo::GLASS glass;
  const std::string v = runtime::AllTrim(glass.fieldGet("REMPASS").text());
  glass.close();
  return v;
}

// Follows one password through three saves: untouched, which turns the clear text into protected
// text; with another field changed, which must leave it alone; and with a new one typed, which
// replaces it. Each step uses a new window, so each starts with an empty password edit.
TEST_F(CompanyWindow, TheMailPasswordIsNeverShownAndReplacedOnlyWhenTyped) {
  MakeFolder();
  Put(Record::kGlass, "REMPASS", std::string("clearpw"));  // kept in the clear by an older folder
  Put(Record::kGlass, "COMPANY", std::string("PANES PTY LTD"));
  ASSERT_TRUE(StartPlain());
  {
    didodevo::COMPANYDETAILS w;
    EXPECT_EQ(w.MCOMPANY->text(), "PANES PTY LTD");
    EXPECT_TRUE(w.MREMPASS->text().isEmpty()) << "the stored password is not loaded into the edit";
    // The placeholder is how the window tells that a password is stored, since the edit itself
    // stays empty. With none stored there is no placeholder.
    EXPECT_FALSE(w.MREMPASS->placeholderText().isEmpty());
    EXPECT_EQ(w.MREMPASS->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(w.Save());
  }
  std::string stored = StoredPassword();
  EXPECT_TRUE(peldll::IsProtected(stored)) << "a clear password is stored protected at the next save";
  {
    didodevo::GLASS glass;
    // The protected text must still give back the password that was in the clear before;
    // protecting it must not change it.
    EXPECT_EQ(didodevo::RemotePassword(glass).text, "clearpw");
    glass.close();
  }
  {
    didodevo::COMPANYDETAILS w;
    w.findChild<QLineEdit*>("MADDR1")->setText("1 New Road");
    ASSERT_TRUE(w.Save());
  }
  // Compares the protected text itself and not only the password it stands for, so a save that
  // protected the same password anew with a different result would fail here too.
  EXPECT_EQ(StoredPassword(), stored) << "an empty edit keeps the stored password";
  {
    didodevo::COMPANYDETAILS w;
    w.MREMPASS->setText("n3w-Secret");
    ASSERT_TRUE(w.Save());
  }
  didodevo::GLASS glass;
  EXPECT_EQ(didodevo::RemotePassword(glass).text, "n3w-Secret");
  EXPECT_EQ(runtime::AllTrim(glass.fieldGet("COMPANY").text()), "PANES PTY LTD") << "never written here";
  glass.close();
}

// Fills the company record, then opens each settings window by its command as the menu would, so
// the commands are tested even when no pictures are wanted.
TEST_F(CompanyWindow, Picture) {
  MakeFolder();
  Put(Record::kGlass, "COMPANY", std::string("PANES PTY LTD"));
  const std::pair<const char*, const char*> shown[] = {{"ADDR1", "12 Pane Street"},
                                                       {"ADDR2", "Glassville NSW 2000"},
                                                       {"PHONE", "02 9999 0000"},
                                                       {"FAX", "02 9999 0001"},
                                                       {"ABN", "12 345 678 901"},
                                                       {"EMAIL", "production@panes.example"},
                                                       {"EMAILACC", "accounts@panes.example"},
                                                       {"WEBSITE", "www.panes.example"},
                                                       {"REMHOST", "smtp.panes.example"},
                                                       {"REMUSER", "mailer"}};
  for (const auto& [column, text] : shown) Put(Record::kGlass, column, std::string(text));
  Put(Record::kGlass, "REMPORT", 587.0);
  Put(Record::kGlass, "REMSECURE", true);
  Put(Record::kGlass, "REMPASS", std::string("stored"));
  ASSERT_TRUE(StartPlain());
  auto* shell = dynamic_cast<gui::ShellFrame*>(app_->oGWin);
  ASSERT_NE(shell, nullptr);
  // The folder for the pictures. When the variable is not set, the windows are still opened and
  // closed, but nothing is written to disk.
  const QString out = qEnvironmentVariable("GLASS_PICTURES");
  for (const char* symbol : {"SYSTEMSETUP", "SYSTEMCOUNTERS", "SYSTEMSECURITY", "SYSTEMDEFAULTS", "CUTTINGDOCKETS"}) {
    SCOPED_TRACE(symbol);
    ASSERT_EQ(app_->oGWin->runCommand(symbol), gui::Answered::kCreated);
    QApplication::processEvents();
    auto* w = app_->oGWin->findChild<SettingsWindow*>();
    ASSERT_NE(w, nullptr);
    // The picture of SYSTEMSETUP has a name of its own; the others take their symbol in small
    // letters, such as systemcounters.png.
    const QString name = QString(symbol) == "SYSTEMSETUP" ? "company-setup" : QString(symbol).toLower();
    if (!out.isEmpty()) {
      EXPECT_TRUE(w->grab().save(out + "/" + name + ".png"));
    }
    w->close();
    // Deleted at once and not left to the shell: findChild returns the first settings window it
    // meets, and for the next symbol that could otherwise still be this closed one.
    delete w;
  }
}

}  // namespace settings_windows_test

namespace settings_windows_test {

// A slot counts quarter hours from 1: slot 65 is 64 quarters after midnight, 64 x 15 = 960
// minutes, so 16:00. The last is slot 96, 95 x 15 = 1425 minutes, so 23:45. Slot 0 and slots above
// 96 mean no cut-off.
TEST(CutOffTime, SlotsQuartersAndTheExtraLeadDay) {
  EXPECT_EQ(didodevo::CutOffText(1), "00:00");
  EXPECT_EQ(didodevo::CutOffText(65), "16:00");
  EXPECT_EQ(didodevo::CutOffText(96), "23:45");
  EXPECT_EQ(didodevo::CutOffText(97), "");
  struct Case {
    double slot;
    int hour, minute;
    int lead;
    const char* name;
  } cases[] = {
      {0, 23, 59, 2, "no cut-off: never a day more"},
      {65, 15, 59, 2, "a minute before the cut-off"},
      {65, 16, 0, 3, "at the cut-off itself"},
      {65, 16, 14, 3, "within the cut-off's quarter"},
      {65, 16, 15, 3, "the next quarter"},
      {49, 11, 59, 2, "12:00: a minute before"},
      {49, 12, 5, 3, "12:00: five minutes after"},
      {1, 0, 0, 3, "a cut-off at midnight holds all day"},
      {95, 23, 29, 2, "23:30: a minute before"},
      {95, 23, 30, 3, "23:30 holds from 23:30"},
      {96, 23, 44, 2, "23:45: a minute before"},
      {96, 23, 50, 3, "23:45 holds at 23:50"},
      {120, 23, 59, 2, "a slot outside the list is none"},
  };
  for (const Case& c : cases) {
    // The base of 2 days becomes 3 once the current quarter reaches the cut-off's quarter. For
    // slot 65 the cut-off is quarter 64: 15:59 lies in quarter 63 and stays at 2, while 16:00 and
    // 16:14 lie in quarter 64 and give 3. "None" must stay distinct from quarter 0, because a
    // cut-off at midnight holds all day.
    const int quarter = didodevo::CutOffQuarter(c.slot);
    EXPECT_EQ(didodevo::LeadDays(2, quarter, didodevo::QuarterOfDay(c.hour, c.minute)), c.lead) << c.name;
  }
}

TEST_F(SettingsWindows, TheOrderEntryDefaultsOfferTheQuarterHoursAndStartUpReadsTheCutOff) {
  MakeFolder();
  // Set before the start, since the program reads the cut-off while starting and GETTIMESTAMP
  // gives what it read then.
  Put(Record::kGcp, "CUTOFFTIME", 65.0);
  ASSERT_TRUE(StartPlain());
  EXPECT_EQ(didodevo::GETTIMESTAMP(), 64) << "slot 65 (16:00) is quarter-hour 64";
  didodevo::CUTTINGDOCKETS w;
  // One entry for each quarter of a day, 24 x 4. There is no entry for "none".
  ASSERT_EQ(w.MCUTOFFTIME->count(), 96);
  EXPECT_EQ(w.MCUTOFFTIME->currentText(), "16:00");
  EXPECT_EQ(w.STATION[0]->text(), "Cutting") << "rows named by the SERVICE STATION code table a new folder has";
  w.MCUTOFFTIME->setCurrentIndex(w.MCUTOFFTIME->findText("23:45"));
  ASSERT_TRUE(w.Save());
  // 23:45 is the quarter numbered 95 counted from zero, but the column stores the slot counted
  // from 1, so 96.
  EXPECT_EQ(Stored(Record::kGcp, "CUTOFFTIME").number(), 96);
}

// The EDI shape service is chosen by name from the service table and stored
// by its number; a stored number the table no longer has is kept.
TEST_F(SettingsWindows, TheEdiShapeServiceListsTheServicesByName) {
  MakeFolder();
  {
    didodevo::SERVICE services;
    ASSERT_TRUE(services.isOpen()) << services.status().message();
    // Shape Cut is added first, so finding Arris Edge at the top of the list shows that the list
    // is not in the order of entry.
    for (const auto& [ref, name] : {std::pair{12.0, "Shape Cut"}, std::pair{7.0, "Arris Edge"}}) {
      ASSERT_TRUE(services.table().append());
      ASSERT_TRUE(services.fieldPut("SERVICEREF", ref) && services.fieldPut("TYPE", name));
      ASSERT_TRUE(services.table().commit().ok());
      services.table().unlock();
    }
  }
  // No service has the number 55, which stands for a service removed after it was chosen.
  Put(Record::kGlass, "EDISHSERV", 55.0);
  ASSERT_TRUE(StartPlain());
  {
    didodevo::CUTTINGDOCKETS w;
    // The two services and one more entry for the stored 55. Without that entry the list could not
    // show the stored number, and a save of some other setting could lose it.
    ASSERT_EQ(w.MSERVICEREF->count(), 3);
    EXPECT_EQ(w.MSERVICEREF->itemText(0), "Arris Edge");
    EXPECT_EQ(w.MSERVICEREF->itemData(0).toDouble(), 7);
    EXPECT_EQ(w.MSERVICEREF->itemText(1), "Shape Cut");
    EXPECT_EQ(w.MSERVICEREF->currentText(), "Service 55") << "the stored number is kept";
    w.MSERVICEREF->setCurrentIndex(w.MSERVICEREF->findText("Shape Cut"));
    ASSERT_TRUE(w.Save());
  }
  EXPECT_EQ(Stored(Record::kGlass, "EDISHSERV").number(), 12);
}

// The scanned-document form over the clients' table: a new document starts
// in the client's scan folder (made when the per-client setting is on) and
// carries the references of the tables it was opened with; a changed one
// keeps its references. Looked at: GLASS_SCANNED_PICTURE names a PNG.
TEST_F(SettingsWindows, TheScannedDocumentFormFilesADocumentUnderItsClient) {
  MakeFolder();
  // The form's name holds a document's whole path: a short folder of its own.
  const glass_testing::ShortFolder shortDocs;
  const std::filesystem::path docs = std::filesystem::path(shortDocs.sub("docs"));
  // The setting that lets the form make the client's folder; the test further down has it off and
  // expects none.
  Put(Record::kGcp, "CLIENTFOLD", true);
  ASSERT_TRUE(StartPlain());
  pel3dll::SetAttPath(docs.string());  // after the start, which reads the paths file
  // Tables in memory stand for the client and the contract the form is opened over. The form takes
  // their references by column name, so they need only the columns it reads here.
  xbase::MemTable client({{"CLIENTREF", 'N', 6, 0}, {"SEARCHNAME", 'C', 50, 0}});
  xbase::MemTable contract({{"JOBREF", 'N', 6, 0}});
  ASSERT_TRUE(client.append() && client.fieldPut("CLIENTREF", 1234.0) &&
              client.fieldPut("SEARCHNAME", std::string("J.B. SMITH, GLAZIERS")));
  ASSERT_TRUE(contract.append() && contract.fieldPut("JOBREF", 77.0));
  auto scanned = std::make_shared<didodevo::SCANNED>();
  ASSERT_TRUE(scanned->isOpen()) << scanned->status().message();
  // Counts the calls of the function given to the form, which lets the opener show its list again.
  // Exactly one is expected after the save.
  int refreshed = 0;
  using didodevo::SCANNEDFORM;
  {
    // Made with new and given the shell as its parent. The tables not named in the initializer are
    // absent, and their references must be stored as 0, as checked below.
    auto* form = new SCANNEDFORM(app_->oGWin, std::make_unique<didodevo::SCANNED>(), true,
                                 {.client = &client, .contract = &contract}, [&] { ++refreshed; });
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), "Scanned Document Details");
    // The folder name is the client's number followed by the first five letters of the search
    // name, with points and blanks left out: 1234 and "J.B. SMITH, GLAZIERS" give 1234JBSMI. A
    // shorter name is used whole, as 77ACME in the next test.
    EXPECT_EQ(form->scanFolder(), docs / "1234JBSMI");
    EXPECT_TRUE(std::filesystem::is_directory(docs / "1234JBSMI"));
    EXPECT_EQ(form->MFILENAME->text().toStdString(), (docs / "1234JBSMI").string());
    EXPECT_EQ(form->MDESCRIPT->text(), "");
    if (const char* picture = std::getenv("GLASS_SCANNED_PICTURE")) form->grab().save(picture);
    // No such file is made here. The save stores the path as text and succeeds without the
    // document being there.
    form->MFILENAME->setText(QString::fromStdString((docs / "1234JBSMI" / "quote.pdf").string()));
    form->MDESCRIPT->setText("Signed Quote");
    EXPECT_TRUE(form->SaveButton());
  }
  EXPECT_EQ(refreshed, 1);
  {
    didodevo::SCANNED stored;
    ASSERT_TRUE(stored.goTop() && !stored.eof());
    EXPECT_EQ(stored.fieldGet("CLIENTREF").number(), 1234);
    EXPECT_EQ(stored.fieldGet("JOBREF").number(), 77);
    for (const char* none : {"ORDER", "QORDER", "PREFNUM", "DELREF"})
      EXPECT_EQ(stored.fieldGet(none).number(), 0) << none;
    EXPECT_EQ(runtime::Trim(stored.fieldGet("DESCRIPT").text()), "Signed Quote");
    EXPECT_EQ(runtime::Trim(stored.fieldGet("FILENAME").text()), (docs / "1234JBSMI" / "quote.pdf").string());
  }

  // Changing it rewrites its name and description only.
  ASSERT_TRUE(scanned->goTop());
  // A different client, 99, on purpose. If the form took the references again when changing a
  // document, the document would move from client 1234 to client 99.
  xbase::MemTable other({{"CLIENTREF", 'N', 6, 0}, {"SEARCHNAME", 'C', 50, 0}});
  ASSERT_TRUE(other.append() && other.fieldPut("CLIENTREF", 99.0));
  {
    // The form works on the record at which the given table stands, so that table must be placed
    // on the document first. The false marks a change and not a new document.
    auto* form = new SCANNEDFORM(app_->oGWin, peldll::OwnRecordTable(scanned.get()), false, {.client = &other});
    EXPECT_EQ(form->MDESCRIPT->text(), "Signed Quote");
    EXPECT_EQ(runtime::Trim(form->MFILENAME->text().toStdString()), (docs / "1234JBSMI" / "quote.pdf").string());
    form->MDESCRIPT->setText("Quote, Signed");
    EXPECT_TRUE(form->SaveButton());
  }
  didodevo::SCANNED stored;
  ASSERT_TRUE(stored.goTop());
  EXPECT_EQ(runtime::Trim(stored.fieldGet("DESCRIPT").text()), "Quote, Signed");
  EXPECT_EQ(stored.fieldGet("CLIENTREF").number(), 1234);
  EXPECT_EQ(stored.fieldGet("JOBREF").number(), 77);
  // Still one record: the change was written into the existing one and not added as a second.
  EXPECT_EQ(stored.recCount(), 1u);
}

// With the per-client folder setting off the folder is only composed.
TEST_F(SettingsWindows, TheScannedDocumentFormMakesNoFolderWithTheSettingOff) {
  MakeFolder();
  // The form's name holds a document's whole path: a short folder of its own.
  const glass_testing::ShortFolder shortDocs;
  const std::filesystem::path docs = std::filesystem::path(shortDocs.sub("docs"));
  Put(Record::kGcp, "CLIENTFOLD", false);
  ASSERT_TRUE(StartPlain());
  pel3dll::SetAttPath(docs.string());  // after the start, which reads the paths file
  xbase::MemTable client({{"CLIENTREF", 'N', 6, 0}, {"SEARCHNAME", 'C', 50, 0}});
  ASSERT_TRUE(client.append() && client.fieldPut("CLIENTREF", 77.0) &&
              client.fieldPut("SEARCHNAME", std::string("ACME")));
  // Opened without a table for the documents, since this test looks only at the folder and closes
  // the form without saving.
  auto* form = new didodevo::SCANNEDFORM(app_->oGWin, nullptr, true, {.client = &client});
  // The edit offers the composed path all the same, so the user sees where the client's documents
  // belong.
  EXPECT_EQ(form->MFILENAME->text().toStdString(), (docs / "77ACME").string());
  EXPECT_FALSE(std::filesystem::exists(docs / "77ACME"));
  form->close();
}

}  // namespace settings_windows_test

namespace settings_windows_test {

// Two workstations with one window each change different settings: the
// later save keeps the earlier one's change.
TEST_F(SettingsWindows, TwoWindowsChangingDifferentSettingsKeepBothChanges) {
  struct Case {
    const char* window;
    const char* firstControl;
    Record firstRecord;
    const char* firstColumn;
    const char* firstValue;
    const char* secondControl;
  } cases[] = {
      {"SYSTEMSECURITY", "MINVDAYS", Record::kGlass, "INVDAYS", "30", "MSECTAG"},
      {"SYSTEMDEFAULTS", "MRACKS", Record::kGcp, "RACKS", "9", "MLCLISTSALE"},
      {"CUTTINGDOCKETS", "MOECUT", Record::kGlass, "OECUT", "4", "MOEBUFF2"},
      {"CUTTINGDOCKETS", "MOEBUFF1", Record::kGcp, "OEBUFF1", "5", "MLOEFILTER"},
      {"COMPANYDETAILS", "MPHONE", Record::kGlass, "PHONE", "07 1234 5678", "MFAX"},
  };
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.firstControl);
    std::unique_ptr<SettingsWindow> first(Open(c.window));
    // Both windows are opened before either saves, so the second still shows the old value of the
    // first one's setting.
    std::unique_ptr<SettingsWindow> second(Open(c.window));
    Type(first->findChild<QWidget*>(c.firstControl), c.firstValue);
    QWidget* other = second->findChild<QWidget*>(c.secondControl);
    ASSERT_NE(other, nullptr);
    // The value has to suit the control: "T" for a check box, "2" for an edit. What is stored for
    // the second setting does not matter; it only gives the second window something to save.
    if (qobject_cast<QCheckBox*>(other))
      Type(other, "T");
    else
      Type(other, "2");
    ASSERT_TRUE(first->Save());
    // The later save is the one that could do harm. It must write only the setting changed in its
    // own window; writing all its controls would put back the old value it loaded for the first
    // setting.
    ASSERT_TRUE(second->Save());
    EXPECT_EQ(AsText(Stored(c.firstRecord, c.firstColumn)), c.firstValue) << "set back by the later save";
  }
}

}  // namespace settings_windows_test

namespace settings_windows_test {

// The store is worth 1, invoices 2, cutting tickets 4 and quotes 8, and the column holds their
// sum: store and quotes give 9, store and cutting tickets 5, all four 15.
TEST_F(SettingsWindows, TheDocumentStoreSwitchesAreTheBitsOfOneColumn) {
  struct Case {
    bool on, invoices, quotes, tickets;
    double stored;
    const char* name;
  } cases[] = {
      {false, false, false, false, 0, "all cleared"},
      {true, true, true, true, 15, "all checked"},
      {false, true, false, false, 2, "invoices without the store"},
      {true, false, true, false, 9, "quotes are 8"},
      {true, false, false, true, 5, "cutting tickets are 4"},
  };
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a value different from the expected one, 15 where 0 is expected and 0
    // otherwise. A save that wrote nothing would pass if both were the same.
    Put(Record::kGcp, "DOCUMENTS", c.stored == 0 ? 15.0 : 0.0);
    didodevo::DOCUMENTSTORAGE w;
    w.DOCON->setChecked(c.on);
    w.DOCINV->setChecked(c.invoices);
    w.DOCQUO->setChecked(c.quotes);
    w.DOCCUT->setChecked(c.tickets);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(Stored(Record::kGcp, "DOCUMENTS").number(), c.stored);
    // A new window takes the number apart into its check boxes and adds it up again, so this tests
    // loading as well as saving.
    didodevo::DOCUMENTSTORAGE again;
    EXPECT_EQ(again.Value(), c.stored);
  }
  // Bits above 8 load as the four low bits show, and are stored as those.
  Put(Record::kGcp, "DOCUMENTS", 16.0 + 1.0);
  didodevo::DOCUMENTSTORAGE w;
  EXPECT_TRUE(w.DOCON->isChecked());
  // The 17 loads as 1, the store switch alone. With invoices added the sum is 1 + 2 = 3; the 16 is
  // not carried along, which would give 19.
  w.DOCINV->setChecked(true);
  ASSERT_TRUE(w.Save());
  EXPECT_EQ(Stored(Record::kGcp, "DOCUMENTS").number(), 3);
}

TEST_F(SettingsWindows, ARefusedLockKeepsTheDocumentStoreAndLeadTimesWindowsOpen) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  didodevo::GCP other;
  // One lock on the GCP record is enough to refuse both windows, since both keep their settings
  // there.
  ASSERT_TRUE(other.table().lockRecord());
  didodevo::DOCUMENTSTORAGE store;
  store.show();
  store.DOCON->setChecked(true);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.isVisible());
  EXPECT_TRUE(store.DOCON->isChecked());
  didodevo::STOCKLEADTIME lead;
  lead.show();
  auto* weeks = lead.findChild<QLineEdit*>("MSTLEADTIME");
  weeks->setText("8");
  EXPECT_FALSE(lead.Save());
  EXPECT_TRUE(lead.isVisible());
  EXPECT_EQ(weeks->text().trimmed(), "8");
  other.table().unlock();
  EXPECT_TRUE(store.Save());
  // Succeeds only if the store window's save, just before, gave its lock on the same record back.
  EXPECT_TRUE(lead.Save());
  EXPECT_EQ(Stored(Record::kGcp, "DOCUMENTS").number(), 1);
  EXPECT_EQ(Stored(Record::kGcp, "STLEADTIME").number(), 8);
  other.close();
}

}  // namespace settings_windows_test

namespace settings_windows_test {

// The counters kept in both tables: the window shows the branch copy while
// the common one is 0, and refuses a value below the larger of the two, as
// it stands when the save holds both records.
TEST_F(SettingsWindows, ATwoSourceCounterIsNeverSetBelowEitherCopy) {
  // The rows with 0 in the common column show the branch value. The row with 12 and 57 is the
  // telling one: the window shows 12, and 30 is higher than that, but it is refused because the
  // branch copy is at 57. With 80 and 57 the common copy sets the limit, so 79 is refused. A value
  // equal to the larger copy is accepted.
  struct Case {
    const char* control;
    const char* column;
    double gcp, glass;
    const char* shown;
    const char* typed;
    bool saved;
    double storedAfter;  // GCP's
  } cases[] = {
      {"MPAY_NO", "PAY_NO", 0, 57, "57", "1", false, 0},
      {"MPAY_NO", "PAY_NO", 0, 57, "57", "56", false, 0},
      {"MPAY_NO", "PAY_NO", 0, 57, "57", "57", true, 57},
      {"MPAY_NO", "PAY_NO", 0, 57, "57", "60", true, 60},
      {"MPAY_NO", "PAY_NO", 12, 57, "12", "30", false, 12},
      {"MPAY_NO", "PAY_NO", 80, 57, "80", "79", false, 80},
      {"MSERVICEREF", "SERVICEREF", 0, 300, "300", "5", false, 0},
      {"MSERVICEREF", "SERVICEREF", 0, 300, "300", "301", true, 301},
      {"MPRODUCTREF", "PRODUCTREF", 0, 1200, "1200", "1199", false, 0},
      {"MPRODUCTREF", "PRODUCTREF", 0, 1200, "1200", "1500", true, 1500},
      {"MSUPPNUM", "SUPPNUM", 0, 4000, "4000", "3", false, 0},
      {"MSUPPNUM", "SUPPNUM", 0, 4000, "4000", "4001", true, 4001},
  };
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " typed " + c.typed);
    // Both columns are set anew for every row, so no row depends on what an earlier one saved.
    // This comes before the window is made, because the window loads its values when it opens.
    Put(Record::kGcp, c.column, c.gcp);
    Put(Record::kGlass, c.column, c.glass);
    SYSTEMCOUNTERS w;
    w.show();
    EXPECT_EQ(w.edit(c.control)->text().trimmed().toStdString(), c.shown);
    w.edit(c.control)->setText(c.typed);
    sink_.boxes.clear();
    EXPECT_EQ(w.Save(), c.saved);
    // After a refusal the common column must still hold the row's starting value. After a save it
    // holds the typed one, even where the value shown came from the branch copy.
    EXPECT_EQ(Stored(Record::kGcp, c.column).number(), c.storedAfter);
    EXPECT_EQ(Stored(Record::kGlass, c.column).number(), c.glass) << "the branch copy is left as it is";
    if (!c.saved) {
      EXPECT_TRUE(Said("Numbers Up To It Are In Use")) << "told";
      EXPECT_TRUE(w.isVisible()) << "kept open with what was typed";
    }
  }
}

using glass_testing::NoRoom;

TEST_F(SettingsWindows, TheDocumentStoreWritesItsSwitchesAgainAfterAFailedCommit) {
  MakeFolder();
  Put(Record::kGcp, "DOCUMENTS", 0.0);
  ASSERT_TRUE(StartPlain());
  didodevo::DOCUMENTSTORAGE w;
  w.show();
  w.DOCON->setChecked(true);
  w.DOCINV->setChecked(true);
  {
    // Commits fail only while this object lives. The inner block ends it before the table is read
    // and before the retry.
    NoRoom full;
    EXPECT_FALSE(w.Save());
  }
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Stored(Record::kGcp, "DOCUMENTS").number(), 0);
  // The retry comes without a new click. A window that took its first, failed write as done would
  // find nothing changed here, return true and leave 0 in the table; hence the check for 3, the
  // store and the invoices.
  ASSERT_TRUE(w.Save()) << "the retry";
  EXPECT_EQ(Stored(Record::kGcp, "DOCUMENTS").number(), 3) << "written by the retry";
}

// An empty password edit means "keep", so removal needs a control of its own. The test stores a
// password, removes it through the check box, and looks at the window before and after.
TEST_F(CompanyWindow, TheStoredMailPasswordCanBeRemoved) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  {
    didodevo::COMPANYDETAILS w;
    EXPECT_FALSE(w.MREMPASSCLEAR->isEnabled()) << "nothing stored, nothing to remove";
    w.MREMPASS->setText("s3nd-Mail");
    ASSERT_TRUE(w.Save());
  }
  ASSERT_TRUE(peldll::IsProtected(StoredPassword()));
  {
    didodevo::COMPANYDETAILS w;
    ASSERT_TRUE(w.MREMPASSCLEAR->isEnabled());
    // Typing a password and removing it exclude each other.
    w.MREMPASSCLEAR->setChecked(true);
    // Sent as key presses, as a user types. Qt reports those with textEdited, which it does not do
    // for setText, so this reaches the window whichever signal it listens to.
    QTest::keyClicks(w.MREMPASS, "x");
    EXPECT_FALSE(w.MREMPASSCLEAR->isChecked());
    w.MREMPASSCLEAR->setChecked(true);
    // Ticking the box again also empties the edit, so the "x" typed above cannot be saved as the
    // new password.
    EXPECT_TRUE(w.MREMPASS->text().isEmpty());
    ASSERT_TRUE(w.Save());
  }
  // The column is emptied outright; it does not hold a protected form of an empty password.
  EXPECT_EQ(StoredPassword(), "") << "removed";
  didodevo::COMPANYDETAILS w;
  EXPECT_TRUE(w.MREMPASS->placeholderText().isEmpty());
  EXPECT_FALSE(w.MREMPASSCLEAR->isEnabled());
}

// A stored attached-files setting from a Windows workstation ("X:\...\")
// is reached as the document store reaches it: one mapping for both.
TEST_F(SettingsWindows, TheScanFolderLiesUnderTheMappedAttachedFilesFolder) {
  MakeFolder();
  // The form's name holds a document's whole path: a short folder of its own.
  const glass_testing::ShortFolder shortDocs;
  const std::filesystem::path docs = std::filesystem::path(shortDocs.sub("docs"));
  Put(Record::kGcp, "CLIENTFOLD", true);
  ASSERT_TRUE(StartPlain());
  // Turns the test's own folder into the form a Windows workstation stores: a drive letter in
  // front and backslashes throughout. A folder /a/docs becomes X:\a\docs\.
  std::string stored = "X:" + docs.string() + "/";
  std::replace(stored.begin(), stored.end(), '/', '\\');
  pel3dll::SetAttPath(stored);
  xbase::MemTable client({{"CLIENTREF", 'N', 6, 0}, {"SEARCHNAME", 'C', 50, 0}});
  ASSERT_TRUE(client.append() && client.fieldPut("CLIENTREF", 1234.0) &&
              client.fieldPut("SEARCHNAME", std::string("J.B. SMITH")));
  auto* form = new didodevo::SCANNEDFORM(app_->oGWin, nullptr, true, {.client = &client});
  // The path must lead back to the real folder, with the drive letter dropped and the backslashes
  // turned into slashes. Otherwise the client's folder would be made somewhere else, under a name
  // containing backslashes.
  EXPECT_EQ(form->scanFolder(), docs / "1234JBSMI");
  EXPECT_TRUE(std::filesystem::is_directory(docs / "1234JBSMI"));
  // Joining with an empty name adds a closing separator. Path comparison takes that into account,
  // so this also fixes that the store's folder ends with one.
  EXPECT_EQ(std::filesystem::path(peldll::AttachedFilesFolder()), docs / "") << "the store's own folder";
  form->close();
}

}  // namespace settings_windows_test
