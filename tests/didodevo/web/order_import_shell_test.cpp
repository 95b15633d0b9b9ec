// The order import in the running program: the internet order list's "Import
// Internet Orders" opens it over the files of the temporary folder, its
// own menu offers Import, and the import makes the order the list shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/web/windows/order_import_window.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

// Sets up the running program for the import. The helpers first put table rows and sealed files in
// place, then the test drives the shell by command names, calling Settle after a command so that
// windows can open or go before they are looked for.
class ImportShell : public shelltest::ProgramShell {
 protected:
  ImportShell() { edition_ = didodevo::kFullEdition; }
  template <class T>
  static void Row(const std::vector<std::pair<std::string, runtime::Value>>& cells) {
    // An ASSERT leaves only this helper, so a row that fails to save marks the test failed but
    // does not stop it there.
    T t;
    ASSERT_TRUE(t.table().append());
    for (const auto& [c, v] : cells) ASSERT_TRUE(t.fieldPut(c, v)) << c;
    ASSERT_TRUE(t.table().commit().ok());
    t.table().unlock();
  }
  // The text before the first dot becomes the customer's order number: "PO-7781.csi" gives
  // G046=PO-7781, which the count at the end of the test looks for.
  static void WriteFile(const std::string& name, const std::string& client) {
    // Each file the purchase order its name says.
    const std::string text = "<GHeader><E>G006=" + client + "</E><E>G046=" + name.substr(0, name.find('.')) +
                             "</E></GHeader>\r\n"
                             "<GItem><E>G007=11</E><E>G011=1200</E><E>G012=800</E><E>G048=2</E>"
                             "<E>G020=1</E></GItem>\r\n";
    // Sealed under the key the program currently holds and written in binary, so the bytes reach
    // the folder unchanged.
    std::ofstream(pel3dll::SetTempPath() + name, std::ios::binary) << runtime::CryptSeal(text, peldll::WebCipherKey());
  }
  // The line's state once the window manager has activated the window.
  static bool Enabled(const char* symbol) { return shelltest::LineEnabled(symbol); }
  // Null means that no import window is open. The test relies on both answers, a window after
  // ORDERSIMPORT and null after the import.
  didodevo::web::ORDERIMPORT* Import() {
    for (QWidget* c : Shell().childWindows())
      if (auto* w = qobject_cast<didodevo::web::ORDERIMPORT*>(c)) return w;
    return nullptr;
  }
  // Ten rounds of about 30 ms let timers and follow-up events run. Deferred deletions are sent
  // explicitly because processEvents alone may leave them waiting, and a closed window would still
  // be found.
  static void Settle() {
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QTest::qWait(30);
    }
  }
};

TEST_F(ImportShell, TheOrderListsLineOpensTheImportWhichMakesTheOrder) {
  ASSERT_TRUE(Start(1280, 1000));
  ASSERT_EQ(Shell().runCommand("MODULEOE"), gui::Answered::kShell);
  // Client 7 and product 11 are the ones WriteFile's orders name in G006 and G007.
  Row<didodevo::CLIENT>({{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("HARBOUR GLAZING")}, {"LIMIT", 20000.0}});
  Row<didodevo::STOCK>({{"PRODUCTREF", 11.0},
                        {"TYPE", 1.0},
                        {"PRODTYPE", 1.0},
                        {"PRODUCT", std::string("Clear Float")},
                        {"THICK", 6.0}});
  WriteFile("PO-7781.csi", "7");
  WriteFile("PO-7790.CSI", "7");
  Shell().move(0, 0);
  // A display without a window manager activates nothing by itself.
  Shell().activateWindow();
  QApplication::setActiveWindow(&Shell());
  ASSERT_NE(Shell().runCommand("INTERNETORDERSNOTCHECKED"), gui::Answered::kNone);
  Settle();
  EXPECT_TRUE(Enabled("ORDERSIMPORT")) << "the internet orders list answers its line";
  ASSERT_EQ(Shell().runCommand("ORDERSIMPORT"), gui::Answered::kWindow);
  Settle();
  didodevo::web::ORDERIMPORT* w = Import();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Order Import");
  EXPECT_EQ(w->files().recCount(), 2u);
  EXPECT_TRUE(Enabled("ORDERSIMPORTADD")) << "the import's menu offers Import";
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    // Inside an MDI area the frame around the window sets its size, so the frame is resized when
    // there is one.
    QWidget* frame = w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow") ? w->parentWidget() : w;
    frame->resize(760, 300);
    Settle();
    EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/order-import.png").arg(dir), "PNG"));
  }
  w->oGrid->selectAll();
  // Accepts the import's question; it must be set before the command runs.
  sink_.answer = true;
  ASSERT_EQ(Shell().runCommand("ORDERSIMPORTADD"), gui::Answered::kWindow);
  Settle();
  EXPECT_EQ(Import(), nullptr) << "the window closes after the import";
  didodevo::INVOICE orders;
  ASSERT_TRUE(orders.setOrder("IORDER"));
  // Counts the orders whose number starts with PO-77, so PO-7781 and PO-7790 give 2.
  int made = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1))
    made += runtime::AllTrim(orders.fieldGet("CUSTORDNO").text()).rfind("PO-77", 0) == 0 ? 1 : 0;
  EXPECT_EQ(made, 2) << "each file's order";
}

}  // namespace
