// The client's documents: files dropped on the client's Files Attached page
// copied into the client's store folder and filed under the client only,
// then listed; the document tree rooted at the client's folder (made) or at
// the whole store.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_documents.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/scanned.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/colour_schemes.h"
#include "platform/os/document_open.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/support/short_folder.h"

namespace didodevo::clients {
namespace {

namespace fs = std::filesystem;

// Each test runs against a started program shell in the accounts module, with the document store
// pointed at a folder made for that test. EnterClient supplies a saved client by way of the real
// windows, and File puts source documents on disk. The tests then drop files or open the tree, and
// read the result back from the SCANNED table, from the disk and from the message boxes caught in
// sink_.
class ClientDocuments : public shelltest::ProgramShell {
 protected:
  // The shell has to be up before the module and the store path are set. A failed ASSERT here ends
  // the set-up and the test body is not run, though TearDown still is.
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
    // The stored copies' whole paths are filed: a short store of their own.
    store_ = shortStore_.path();
    // The tests build paths by putting names straight after store_, so an empty one would turn
    // "B/Bayside _1/..." into a path under the working directory.
    ASSERT_FALSE(store_.empty());
    pel3dll::SetAttPath(store_);
  }
  // Takes the accounts module off again, so that a later test in the same process does not start
  // in it.
  void TearDown() override { peldll::ModuleID(-1); }

  // Enters a client the way a user does: opens the client list, adds a record, types the name on
  // the address page and applies. It returns nullptr when a window is not there or Apply refuses.
  // ASSERT macros cannot be used in a function that returns a value, so the callers assert on the
  // pointer.
  CLIENTDETAILS* EnterClient(const char* name) {
    EXPECT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
    auto* list = qobject_cast<CLIENTLISTBASE*>(Shell().mdiArea()->activeSubWindow()->widget());
    if (!list) return nullptr;
    list->ADDRECORD();
    CLIENTDETAILS* d = list->lastDetails();
    if (!d) return nullptr;
    // The name goes in as key events rather than by setting the text, so the edit's own key
    // handling takes part.
    QTest::keyClicks(qobject_cast<CLIENTFORM*>(d->pageOfId(kTabAddress))->Edit("MNAME"), name);
    return d->ApplyButton() ? d : nullptr;
  }
  // Writes a one-line file, making its parent folders first, and returns the path so that a call
  // can stand inside an expression. The content is the same whatever the extension. If the file
  // cannot be opened the path still comes back, and the caller's own checks have to notice.
  std::string File(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    FILE* out = std::fopen(path.c_str(), "w");
    if (out) {
      std::fputs("%PDF-1.4\n", out);
      std::fclose(out);
    }
    return path;
  }

  glass_testing::ShortFolder shortStore_;
  // The store's path as text, ending in a separator: the tests append "H/..." or ".hidden/..." to
  // it directly.
  std::string store_;
};

TEST_F(ClientDocuments, DroppedFilesAreStoredUnderTheClientAndListed) {
  CLIENTDETAILS* d = EnterClient("Harbour Glaziers");
  ASSERT_NE(d, nullptr);
  // The page is brought up before the drag, because the events below are sent to the details
  // window and not to the page.
  d->ShowPage(kTabFiles);
  auto* page = qobject_cast<CLIENTSCAN*>(d->pageOfId(kTabFiles));
  ASSERT_NE(page, nullptr);
  // Two files of the same name from different folders, so that storing the second meets a name
  // already taken.
  const std::string first = File(folder_.sub("in") + "/quote.pdf");
  const std::string second = File(folder_.sub("in2") + "/quote.pdf");
  QMimeData data;
  // "gone.pdf" is not on disk. It stands between the two real files, so a drop that stopped at the
  // missing one would lose the second quote.pdf.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                QUrl::fromLocalFile(QString::fromStdString(folder_.sub("in") + "/gone.pdf")),
                QUrl::fromLocalFile(QString::fromStdString(second))});
  // sendEvent delivers straight to the window and returns once it has been handled, so no pointer
  // is moved and the checks can follow at once.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d, &enter);
  EXPECT_TRUE(enter.isAccepted()) << "Files Attached takes files";
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d, &drop);

  const runtime::Date today = runtime::Date::Today();
  // The folder is the client's initial, its shortened name with the client number, the year and
  // the first three letters of the month. Harbour Glaziers, client 1, in March 2026 gives
  // "H/Harbour _1/2026/Mar/".
  const std::string month =
      store_ + "H/Harbour _1/" + std::to_string(today.year()) + "/" + runtime::CMonth(today.month()).substr(0, 3) + "/";
  std::vector<std::string> paths;
  didodevo::SCANNED scanned;
  // goTop and skip tell whether the move worked, and eof is tested as well, so an empty table
  // gives no turn of the loop and the comparison below then fails on an empty list.
  for (bool more = scanned.goTop(); more && !scanned.eof(); more = scanned.skip(1)) {
    paths.push_back(runtime::AllTrim(scanned.fieldGet("FILENAME").text()));
    EXPECT_EQ(scanned.fieldGet("CLIENTREF").number(), 1);
    EXPECT_EQ(scanned.fieldGet("ORDER").number(), 0) << "the client window files under the client only";
    EXPECT_EQ(scanned.fieldGet("SAVED").date(), today);
  }
  // The second copy is numbered instead of overwriting the first, and the missing file has left no
  // record between them.
  EXPECT_EQ(paths, (std::vector<std::string>{month + "quote.pdf", month + "quote_1.pdf"}));
  for (const std::string& p : paths) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(page->Browser()->server()->recCount(), 2u) << "the page lists them";

  // Without a client nothing is filed.
  EXPECT_EQ(ClientDropFiles({first}, "", 0, today), 0);
}

// A store so deep that a document's whole path does not fit the list's
// column: the drop is told in the user's words, naming the limit, and
// neither a record nor the copy stays.
TEST_F(ClientDocuments, AFileWhosePathDoesNotFitTheListIsToldAndNotFiled) {
  // One folder name of 150 characters is short enough for the file system, yet it uses up the 150
  // the column allows before the rest of the path is counted.
  const std::string deep = folder_.sub("store/" + std::string(150, 'd'));
  // create_directories returns false when the folder is already there, so an existing folder
  // counts as success too.
  ASSERT_TRUE(fs::create_directories(deep) || fs::is_directory(deep));
  pel3dll::SetAttPath(deep + "/");
  const std::string file = File(folder_.sub("in") + "/quote.pdf");
  // Emptied so that the one box counted below can only come from the drop.
  sink_.boxes.clear();
  EXPECT_EQ(ClientDropFiles({file}, "Harbour Glaziers", 1, runtime::Date::Today()), 0);
  ASSERT_EQ(sink_.boxes.size(), 1u) << "the refusal is told";
  const std::string& told = sink_.boxes[0].text;
  // rfind with start 0 can match at the front alone, so this tests how the text begins.
  EXPECT_EQ(told.rfind("The Document's Path Is Too Long To Keep (", 0), 0u) << told;
  EXPECT_NE(told.find(" Characters, At Most 150) - "), std::string::npos) << told;
  // "/quote.pdf" is 10 characters long, so the end of the message shows that the path was not cut.
  EXPECT_EQ(told.substr(told.size() - 10), "/quote.pdf") << "the path named whole";
  didodevo::SCANNED scanned;
  // A record taken back may stay in the table marked as deleted, so the mark is tested and not the
  // number of records. An empty table passes as well.
  for (bool more = scanned.goTop(); more && !scanned.eof(); more = scanned.skip(1))
    EXPECT_TRUE(scanned.deleted()) << "no document is listed";
  size_t stored = 0;
  // Folders made for the copy may remain. Regular files at any depth are what count.
  for (const auto& e : fs::recursive_directory_iterator(deep)) stored += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(stored, 0u) << "the copy is taken back";
}

TEST_F(ClientDocuments, TheTreeIsRootedAtTheClientsFolderOrTheWholeStore) {
  CLIENTDETAILS* d = EnterClient("Bayside Windows");
  ASSERT_NE(d, nullptr);
  // The second argument picks the root: a client's address gives that client's folder, nullptr the
  // whole store.
  DOCUMENTTREEGLASS clientTree(d, &d->client());
  const std::string folder = store_ + "B/Bayside _1";
  // A trailing slash counts when paths are compared, so the root has to end in one. Normalising
  // takes out differences such as doubled separators.
  EXPECT_EQ(fs::path(clientTree.root().toStdString()), fs::path(folder + "/").lexically_normal());
  EXPECT_TRUE(fs::is_directory(folder)) << "a client that never had a document gets its folder";
  DOCUMENTTREEGLASS whole(d, nullptr);
  EXPECT_EQ(whole.root().toStdString(), store_);
  EXPECT_EQ(whole.windowTitle(), "Document Tree");
}

TEST(DocumentTreeFilter, AnExtensionMatchesAnEntryWhole) {
  // The filter is held in capitals with its dot, while names match in either case. "quote.p" and
  // "quote.pd" are beginnings of the extension and do not match, "archive.pdf.zip" goes by its
  // last extension, and "README", having none, is shown.
  const std::vector<std::string> pdf{".PDF"};
  struct Case {
    const char* name;
    bool shown;
  } cases[] = {{"quote.pdf", true},  {"quote.PDF", true}, {"quote.p", false},        {"quote.pd", false},
               {"quote.txt", false}, {"README", true},    {"archive.pdf.zip", false}};
  for (const Case& c : cases) EXPECT_EQ(peldll::DocumentTree::ExtensionPasses(c.name, pdf), c.shown) << c.name;
  EXPECT_TRUE(peldll::DocumentTree::ExtensionPasses("quote.txt", {})) << "no filter";
}

// The whole store as a tree: each item keeps its full path however deep it
// lies; hidden entries and links are left out; Filter keeps the chosen
// extensions, Clear brings all back; a double click opens a document, and a
// file gone since the fill is told; the shell's Expand All reaches the tree.
TEST_F(ClientDocuments, TheTreeShowsTheStoreWithFullPathsAndFilters) {
  // No client is entered here. The folders are laid out by hand as the store would have them,
  // since the whole-store tree reads the disk.
  const std::string client = store_ + "B/Bayside _1/2026/Dec/";
  File(client + "quote.pdf");
  // ".P" is the beginning of ".PDF", so a filter that matched by prefix would let this file
  // through.
  File(client + "photo.P");
  File(client + "notes.txt");
  File(store_ + ".hidden/secret.pdf");
  std::string deep = store_ + "a/b/c/d/e/f/g/h/i/j/";
  File(deep + "deep.pdf");
  // The link leads to the root of the file system, so a fill that followed it would walk the whole
  // disk.
  fs::create_directory_symlink("/", store_ + "link");
  ASSERT_EQ(Shell().runCommand("DOCUMENTTREEGLASS"), gui::Answered::kCreated);
  auto* tree = qobject_cast<DOCUMENTTREEGLASS*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(tree, nullptr);
  // Keyed by the bare name, so two items of one name would overwrite each other. The names looked
  // up here are each used once in the store.
  std::map<std::string, std::string> paths;  // name -> path
  // A std::function, because a lambda held in an auto variable cannot call itself by name.
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    paths[item->text(0).toStdString()] = tree->GetFileName(item);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  // Reads the tree afresh after each change. Clearing first drops names from the fill before, and
  // the empty entries that paths[...] inserts for a missing name.
  const auto fill = [&] {
    paths.clear();
    for (int i = 0; i < tree->DOCTREE->topLevelItemCount(); ++i) walk(tree->DOCTREE->topLevelItem(i));
  };
  fill();
  EXPECT_EQ(paths["quote.pdf"], client + "quote.pdf");
  EXPECT_EQ(paths["deep.pdf"], deep + "deep.pdf") << "ten folders down";
  EXPECT_EQ(paths.count("secret.pdf") + paths.count(".hidden") + paths.count("link"), 0u);
  EXPECT_EQ(paths.count("notes.txt"), 1u);
  ASSERT_GT(tree->ExtBox->count(), 0) << "the code table's extensions";
  // Sets the filter directly, without choosing in ExtBox. The tree follows at the refresh.
  tree->aExtensions = {".PDF"};
  tree->TREEREFRESHALL();
  fill();
  EXPECT_EQ(paths.count("quote.pdf"), 1u);
  EXPECT_EQ(paths.count("photo.P") + paths.count("notes.txt"), 0u) << "whole extensions only";
  EXPECT_EQ(paths.count("Dec"), 1u) << "folders stay";
  // No refresh is called after this, so the button has to empty the filter and refill the tree by
  // itself.
  tree->ClearButton();
  fill();
  EXPECT_EQ(paths.count("notes.txt"), 1u);

  std::vector<std::string> opened;
  // Stands in for the system's opener, so that no viewer starts and the path handed over can be
  // checked.
  os::SetDocumentLauncher([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  EXPECT_TRUE(tree->DisplaySelectedFile(client + "quote.pdf"));
  // Removed after the fill, so the tree still has an item for a file that is gone.
  fs::remove(client + "notes.txt");
  sink_.boxes.clear();
  EXPECT_FALSE(tree->DisplaySelectedFile(client + "notes.txt"));
  // The launcher holds a reference to the local "opened". It is taken out before the ASSERT below,
  // which could leave the test early.
  os::SetDocumentLauncher({});
  EXPECT_EQ(opened, (std::vector<std::string>{client + "quote.pdf"}));
  ASSERT_FALSE(sink_.texts().empty());
  EXPECT_EQ(sink_.texts().back(), client + "notes.txt : File Does Not Exist");
  EXPECT_NE(tree->CreatedText(tree->DOCTREE->findItems("quote.pdf", Qt::MatchRecursive).value(0)).find(" Created "),
            std::string::npos);

  // The command is given to the shell, so the focus is put in the tree first. kWindow tells that a
  // window answered it.
  tree->DOCTREE->setFocus();
  EXPECT_EQ(Shell().runCommand("TREEEXPANDALL"), gui::Answered::kWindow);
  EXPECT_TRUE(Shell().mdiArea()->viewport()->rect().contains(tree->parentWidget()->geometry())) << "whole in the shell";
  shelltest::SavePicture(Shell(), "window-document-tree.png");
  // The parent of "Dec" is the year folder, several levels down, so this shows that more than the
  // top level was opened.
  EXPECT_TRUE(tree->DOCTREE->findItems("Dec", Qt::MatchRecursive).value(0)->parent()->isExpanded());
  tree->TREECOLLAPSEALL();
  EXPECT_FALSE(tree->DOCTREE->topLevelItem(0)->isExpanded());
}

}  // namespace
}  // namespace didodevo::clients
