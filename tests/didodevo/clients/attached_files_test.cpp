// The attached-file form through the running program: a file dropped on the
// Files Attached page of the client, order, quote and contract windows opens the
// form on the new document, whose description saves into it (a held
// document refusing the save and keeping the form and what was typed); Add
// and Details of those pages open the form for a new document of the
// page's records and on the current one.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "didodevo/app/settings/scanned_form.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/contract_details.h"
#include "didodevo/clients/windows/contract_list.h"
#include "didodevo/clients/windows/quote_details.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_files.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/short_folder.h"

namespace didodevo::clients {
namespace attached_files_test {

namespace fs = std::filesystem;
using didodevo::SCANNEDFORM;
using runtime::Value;

using clienttest::Num;
// Trims the padding of the stored column. A value that is not text comes back as an empty string,
// the same as a blank column.
std::string Text(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

// Appends one row and commits it before the table object goes, so tables opened later can find it.
// An ASSERT that fails in here leaves only this helper; the caller carries on with its next line.
template <class Table>
void Add(const std::map<std::string, Value>& values) {
  Table t;
  ASSERT_TRUE(t.table().append());
  for (const auto& [column, value] : values) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
}

// A host window with its Files Attached page shown, and the page.
struct Host {
  // QPointers, because the windows are deleted while the tests still hold them: the pointer then
  // turns null instead of dangling. A Host with both null is how the openers below report that
  // they failed.
  QPointer<QWidget> window;
  QPointer<peldll::BrowseData> page;
};

class AttachedFiles : public shelltest::ProgramShell {
 protected:
  // Set in the constructor because SetUp begins by starting the program, which has to find the
  // edition already chosen.
  AttachedFiles() { edition_ = didodevo::kFullEdition; }
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
    // The pause between tries for a held record does nothing here, so a save that meets a lock is
    // refused without the test really waiting.
    pel3dll::SetLockPause([](int) {});
    // The stored copies' whole paths are filed: a short store of their own.
    store_ = shortStore_.path();
    ASSERT_FALSE(store_.empty());
    pel3dll::SetAttPath(store_);
    // The order, contract and quote all belong to client 42, so a document filed from any of the
    // four hosts must carry CLIENTREF 42, whatever other reference it has.
    Add<didodevo::CLIENT>({{"CLIENTREF", 42.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}});
    Add<didodevo::INVOICE>({{"ORDER", 5.0}, {"CLIENTREF", 42.0}});
    Add<didodevo::JOB>({{"JOBREF", 7.0}, {"CLIENTREF", 42.0}});
    Add<didodevo::QINVOICE>({{"QORDER", 101.0}, {"CLIENTREF", 42.0}});
  }
  void TearDown() override {
    pel3dll::SetLockPause({});
    peldll::ModuleID(-1);
  }

 public:
  // The hosts, each with its Files Attached page shown.
  Host ClientWindow() {
    // Goes the way a user does: the command opens the list, which becomes the active window, and
    // the list opens the details on the Files page. Each step that fails returns an empty Host,
    // which the test's ASSERT then reports.
    if (Shell().runCommand("CLIENTLIST") != gui::Answered::kCreated) return {};
    auto* list = qobject_cast<CLIENTLISTBASE*>(Shell().mdiArea()->activeSubWindow()->widget());
    if (!list || !list->clients().goTop()) return {};
    CLIENTDETAILS* d = list->DISPLAYTAB(false, kTabFiles);
    if (!d) return {};
    return {d, qobject_cast<CLIENTSCAN*>(d->pageOfId(kTabFiles))};
  }
  Host OrderWindow() {
    auto orders = std::make_shared<didodevo::INVOICE>();
    if (!orders->setOrder("IORDER") || !orders->seek(Value(5.0))) return {};
    auto* w = new didodevo::orders::ORDERDETAILS(static_cast<QObject*>(&Shell()), orders, false,
                                                 didodevo::orders::kFilesPage, 0);
    // Closing the window then also deletes it, so the tests can end a case with close() and
    // Settle().
    w->setAttribute(Qt::WA_DeleteOnClose);
    peldll::ShowChildWindow(w);
    w->ShowPage(didodevo::orders::kFilesPage);
    return {w, qobject_cast<didodevo::orders::CLIENTSCAN*>(w->pageOfId(didodevo::orders::kFilesPage))};
  }
  Host QuoteWindow() {
    auto quotes = std::make_shared<didodevo::QINVOICE>();
    if (!quotes->setOrder("QIQORDER") || !quotes->seek(Value(101.0))) return {};
    auto* w = new QUOTEDETAILS(static_cast<QObject*>(&Shell()), quotes, false, kQuoteFilesPage);
    w->setAttribute(Qt::WA_DeleteOnClose);
    peldll::ShowChildWindow(w);
    w->ShowPage(kQuoteFilesPage);
    return {w, qobject_cast<didodevo::orders::CLIENTSCAN*>(w->pageOfId(kQuoteFilesPage))};
  }
  // From the contract list's "Files Attached" line.
  Host ContractWindow() {
    if (Shell().runCommand("CONTRACTLIST") != gui::Answered::kCreated) return {};
    // This command must find the contract list already open, so CONTRACTLIST runs first. It should
    // be answered by a window, and the details it opens are then read from the active subwindow.
    if (Shell().runCommand("CONTRACTFILES") != gui::Answered::kWindow) return {};
    auto* w = qobject_cast<JOBDETAILS*>(Shell().mdiArea()->activeSubWindow()->widget());
    if (!w) return {};
    return {w, qobject_cast<didodevo::orders::CLIENTSCAN*>(w->pageOfId(kContractFiles))};
  }

 protected:
  // Writes a small real file, making its folder first, and hands the path back so that the call
  // can stand inside a list of dropped files.
  std::string File(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    FILE* out = std::fopen(path.c_str(), "w");
    if (out) {
      std::fputs("%PDF-1.4\n", out);
      std::fclose(out);
    }
    return path;
  }
  // Sends the enter and the drop straight to the window. sendEvent returns only when the event has
  // been handled, so the mime data can live on the stack. The result tells whether the enter was
  // accepted; the drop is sent either way.
  static bool Drop(QWidget* window, const std::vector<std::string>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return enter.isAccepted();
  }
  std::vector<QPointer<SCANNEDFORM>> Forms() {
    std::vector<QPointer<SCANNEDFORM>> forms;
    // Searches the shell's children at every depth, so it finds forms opened from any host window,
    // including any left over from an earlier step.
    for (SCANNEDFORM* f : Shell().findChildren<SCANNEDFORM*>()) forms.emplace_back(f);
    return forms;
  }
  static void Settle() {
    QApplication::processEvents();
    // processEvents by itself does not reliably carry out deleteLater, so pending deletions are
    // delivered by hand, after the events that may ask for them. Without this a closed form would
    // still be counted by Forms() and its QPointer would not be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  glass_testing::ShortFolder shortStore_;
  std::string store_;
};

struct HostCase {
  const char* name;
  Host (AttachedFiles::*open)();
  // Zero stands for a reference the document must not carry: one filed from the order window has
  // ORDER 5 with QORDER and JOBREF 0.
  double order, quote, contract;  // the references a document of the host carries
};

// The table stands outside the class and names its member functions, which is why the openers are
// public while the other helpers are protected.
const HostCase kHosts[] = {{"client window", &AttachedFiles::ClientWindow, 0, 0, 0},
                           {"order window", &AttachedFiles::OrderWindow, 5, 0, 0},
                           {"quote window", &AttachedFiles::QuoteWindow, 0, 101, 0},
                           {"contract window", &AttachedFiles::ContractWindow, 0, 0, 7}};

TEST_F(AttachedFiles, ADroppedFileOpensTheFormOnItsNewDocumentWhichAHeldSaveKeeps) {
  int n = 0;
  for (const HostCase& c : kHosts) {
    SCOPED_TRACE(c.name);
    Host host = (this->*c.open)();
    ASSERT_TRUE(host.window);
    ASSERT_TRUE(host.page) << "the Files Attached page";
    // A folder for each host (in1, in2 and so on), as the same file names are dropped every time.
    const std::string in = folder_.sub("in" + std::to_string(++n));
    // gone.pdf is named without a call to File, so it does not exist. Three names are dropped and
    // two documents are expected.
    ASSERT_TRUE(Drop(host.window, {File(in + "/site.pdf"), in + "/gone.pdf", File(in + "/plan.pdf")}));
    Settle();

    std::vector<QPointer<SCANNEDFORM>> forms = Forms();
    ASSERT_EQ(forms.size(), 2u) << "one form for each file filed, none for the missing one";
    didodevo::SCANNED scanned;
    (void)scanned.setOrder(0);
    ASSERT_TRUE(scanned.goBottom());
    // In record order new rows come last, so the two documents just filed are the last two: with 8
    // as the last record, 7 and 8 are read.
    const uint32_t last = scanned.recNo();
    std::vector<std::string> filed;
    for (uint32_t r : {last - 1, last}) {
      ASSERT_TRUE(scanned.goTo(r));
      filed.push_back(Text(scanned, "FILENAME"));
      EXPECT_EQ(Num(scanned, "CLIENTREF"), 42);
      EXPECT_EQ(Num(scanned, "ORDER"), c.order);
      EXPECT_EQ(Num(scanned, "QORDER"), c.quote);
      EXPECT_EQ(Num(scanned, "JOBREF"), c.contract);
    }
    std::vector<std::string> shown;
    for (const auto& f : forms) {
      EXPECT_EQ(f->windowTitle(), "Scanned Document Details");
      EXPECT_FALSE(f->lAction) << "the form stands on the document filed";
      shown.push_back(f->MFILENAME->text().trimmed().toStdString());
    }
    // Forms come in the order of the shell's children and rows in record order, so both lists are
    // sorted before they are compared.
    std::sort(shown.begin(), shown.end());
    std::sort(filed.begin(), filed.end());
    EXPECT_EQ(shown, filed);

    // The first form: its document is held elsewhere, so the save is
    // refused and the form keeps what was typed; then it saves.
    QPointer<SCANNEDFORM> form = forms.front();
    const std::string path = form->MFILENAME->text().trimmed().toStdString();
    form->MDESCRIPT->setText("Site photographs");
    form->ButtonEnable();
    // A second opening of the table, so its lock is foreign to the form's. The row is found by
    // file name, the one thing known here to link it to the form.
    didodevo::SCANNED other;  // another workstation
    (void)other.setOrder(0);
    for (bool more = other.goTop(); more && !other.eof(); more = other.skip(1))
      if (Text(other, "FILENAME") == path) break;
    ASSERT_FALSE(other.eof());
    const uint32_t record = other.recNo();
    ASSERT_TRUE(other.table().lockRecord());
    EXPECT_FALSE(form->SaveButton());
    // Had the refused save closed the form, its deletion would happen here, so the check that the
    // form is still there means something.
    Settle();
    other.table().unlock();
    ASSERT_TRUE(form) << "a refused save keeps the form";
    EXPECT_EQ(form->MDESCRIPT->text(), "Site photographs");
    ASSERT_TRUE(scanned.goTo(record));
    EXPECT_EQ(Text(scanned, "DESCRIPT"), "");
    // The same form saves with nothing typed again, now that the lock is gone.
    EXPECT_TRUE(form->SaveButton());
    Settle();
    EXPECT_FALSE(form) << "a save closes the form";
    ASSERT_TRUE(scanned.goTo(record));
    EXPECT_EQ(Text(scanned, "DESCRIPT"), "Site photographs");
    EXPECT_EQ(Text(scanned, "FILENAME"), path) << "the file stays where it was filed";
    EXPECT_EQ(Num(scanned, "ORDER"), c.order) << "a changed document keeps its references";

    // The second file's form is still open. It and the host must be gone before the next host, or
    // the count of two forms would be wrong.
    for (const auto& f : Forms()) f->close();
    host.window->close();
    Settle();
  }
}

TEST_F(AttachedFiles, AddAndDetailsOfTheFilesPageOpenTheForm) {
  for (const HostCase& c : kHosts) {
    SCOPED_TRACE(c.name);
    Host host = (this->*c.open)();
    ASSERT_TRUE(host.page);
    // The shell's Add reaches the page the host window shows.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(host.window->parentWidget()));
    ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kPage);
    Settle();
    std::vector<QPointer<SCANNEDFORM>> forms = Forms();
    ASSERT_EQ(forms.size(), 1u) << "Add";
    QPointer<SCANNEDFORM> form = forms.front();
    EXPECT_TRUE(form->lAction) << "a new document";
    form->MFILENAME->setText(QString::fromStdString(store_ + std::string(c.name) + ".pdf"));
    // The host's name serves as the description, so the row and the form reopened by Details can
    // be recognised as this case's.
    form->MDESCRIPT->setText(c.name);
    form->ButtonEnable();
    ASSERT_TRUE(form->SaveButton());
    Settle();
    didodevo::SCANNED scanned;
    (void)scanned.setOrder(0);
    ASSERT_TRUE(scanned.goBottom());
    EXPECT_EQ(Text(scanned, "DESCRIPT"), c.name);
    EXPECT_EQ(Num(scanned, "CLIENTREF"), 42);
    EXPECT_EQ(Num(scanned, "ORDER"), c.order);
    EXPECT_EQ(Num(scanned, "QORDER"), c.quote);
    EXPECT_EQ(Num(scanned, "JOBREF"), c.contract);

    // Details: the page's current document (the one just added).
    host.page->Browser()->server()->goTop();
    ASSERT_FALSE(host.page->Browser()->server()->eof()) << "the page lists the new document";
    // The form has opened and closed since the first command, so the host is made active again
    // before Details is asked for.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(host.window->parentWidget()));
    ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kPage);
    Settle();
    forms = Forms();
    ASSERT_EQ(forms.size(), 1u) << "Details";
    EXPECT_FALSE(forms.front()->lAction);
    EXPECT_EQ(forms.front()->MDESCRIPT->text().trimmed().toStdString(), c.name);
    forms.front()->close();
    host.window->close();
    Settle();
  }
}

// A name longer than the list keeps (FILENAME, 150 characters) is taken
// whole and refused at the save in words naming the limit, as a dropped
// document is; the form keeps it and nothing is filed. A name of the
// whole width saves as typed.
TEST_F(AttachedFiles, ANameLongerThanTheListKeepsIsTakenWholeAndRefusedInWords) {
  Host host = ClientWindow();
  ASSERT_TRUE(host.page);
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(host.window->parentWidget()));
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kPage);
  Settle();
  std::vector<QPointer<SCANNEDFORM>> forms = Forms();
  ASSERT_EQ(forms.size(), 1u);
  QPointer<SCANNEDFORM> form = forms.front();
  // Keeps the subtraction below from wrapping round, as the sizes are unsigned: even a store path
  // of 99 characters leaves 48 letters to fill.
  ASSERT_LT(store_.size(), 100u);
  // The filler brings the whole to 151, one over the limit: a store path of 40 takes 107 letters
  // and the 4 of ".pdf".
  const std::string tooLong = store_ + std::string(151 - store_.size() - 4, 'd') + ".pdf";
  ASSERT_EQ(tooLong.size(), 151u);
  form->MFILENAME->clear();
  // Typed key by key into an emptied box, as a user would. A box limited to 150 would drop the
  // last character and fail the next check.
  QTest::keyClicks(form->MFILENAME, QString::fromStdString(tooLong));
  EXPECT_EQ(form->MFILENAME->text().toStdString(), tooLong) << "the box takes the whole name";
  form->MDESCRIPT->setText("Survey");
  form->ButtonEnable();
  // Opens the table afresh on each call and lists the names of all rows, so comparing two calls
  // shows a row added as well as a name cut short.
  const auto filed = [] {
    didodevo::SCANNED scanned;
    std::vector<std::string> names;
    (void)scanned.setOrder(0);
    for (bool more = scanned.goTop(); more && !scanned.eof(); more = scanned.skip(1))
      names.push_back(Text(scanned, "FILENAME"));
    return names;
  };
  const std::vector<std::string> before = filed();
  sink_.boxes.clear();
  EXPECT_FALSE(form->SaveButton());
  Settle();
  ASSERT_TRUE(form) << "a refused save keeps the form";
  EXPECT_EQ(form->MFILENAME->text().toStdString(), tooLong);
  // The whole list of boxes is compared, so the refusal must be the only thing said.
  EXPECT_EQ(sink_.texts(), (std::vector<std::string>{"The Document's Path Is Too Long To Keep (151 Characters, At "
                                                     "Most 150) - " +
                                                     tooLong}));
  EXPECT_EQ(filed(), before) << "nothing is filed, cut or whole";

  // 146 characters and the 4 of ".pdf" make exactly 150, the longest name that must still save.
  const std::string whole = tooLong.substr(0, 146) + ".pdf";
  form->MFILENAME->setText(QString::fromStdString(whole));
  ASSERT_TRUE(form->SaveButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  Settle();
  std::vector<std::string> after = filed();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_NE(std::find(after.begin(), after.end(), whole), after.end()) << "filed as typed";
  host.window->close();
  Settle();
}

// The form as it opens on a file dropped on the contract's Files Attached
// page, reached from the Contracts menu's "Files Attached".
TEST_F(AttachedFiles, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // Runs only when a folder for the picture is given, so an ordinary run skips it.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  Host host = ContractWindow();
  ASSERT_TRUE(host.window);
  ASSERT_TRUE(Drop(host.window, {File(folder_.sub("in") + "/measure.pdf")}));
  // Lets the event loop run for a while, so that the form is laid out and painted before the shell
  // is grabbed.
  QTest::qWait(300);
  Shell().grab().save(QDir(dir).filePath("scanned-document-after-drop.png"));
}

}  // namespace attached_files_test
}  // namespace didodevo::clients
