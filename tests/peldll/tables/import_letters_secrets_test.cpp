// The CSV import buffer, letter documents kept inside their folder, and the
// supplier web password kept protected with the installation key.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "peldll/tables/impcsv.h"
#include "platform/os/file_spec.h"
#include "peldll/tables/letter.h"
#include "peldll/tables/report_server.h"
#include "peldll/tables/secret_box.h"
#include "peldll/tables/supplier.h"
#include "platform/runtime/strfuncs.h"
#include "table_fixture.h"

namespace peldll {
namespace {

namespace fs = std::filesystem;
using runtime::Value;
using testing::TableFolders;

// A character column comes back padded with blanks to its width, so the text is trimmed before it
// is compared.
std::string Field(TableObject& t, int n) { return runtime::Trim(t.fieldGet(n).text()); }

// --- CSV import buffer

std::string Values(int count, const std::string& prefix = "v") {
  std::string line;
  // The comma goes in front of each value but the first, so the line has no trailing separator
  // that could pass for one more, empty value. Values(3) gives "v1,v2,v3".
  for (int i = 1; i <= count; ++i) line += (i > 1 ? "," : "") + prefix + std::to_string(i);
  return line;
}

TEST(impcsv, OneRowPerLineOneFieldPerValue) {
  TableFolders f;
  // The template must stand in the work folder before the buffer is constructed, because opening
  // the buffer copies IMPCSV.DBF from it into the report folder.
  ASSERT_TRUE(MakeTemplate(impcsv::Description(), f.work).ok());
  // Six lines, each at a limit: a heading of three values, exactly 105 values, one value too many,
  // a short line, texts of 100 and 101 characters, and a comma inside quotes that must not split
  // its value.
  std::string file = f.Write("in.csv", "Client,Stock,Price\r\n" + Values(105) + "\r\n" + Values(106) + "\r\n" +
                                           "a,b\r\n" + std::string(100, 'x') + "," + std::string(101, 'y') +
                                           "\r\n\"quoted, with comma\",plain\r\n");
  impcsv buffer;
  ASSERT_TRUE(buffer.isOpen()) << buffer.status().message();
  EXPECT_TRUE(fs::exists(f.rep + "IMPCSV.DBF")) << "refreshed from the template";
  ASSERT_TRUE(buffer.AppendDelimited(file).ok());
  ASSERT_EQ(buffer.recCount(), 6u) << "the heading line is a row like any other";
  buffer.goTop();
  EXPECT_EQ(Field(buffer, 1), "Client");
  EXPECT_EQ(Field(buffer, 4), "") << "a short line leaves the rest blank";
  buffer.skip();
  EXPECT_EQ(Field(buffer, 105), "v105") << "105 values fill every field";
  // On to the row of 106 values. Its last field still holds v105, so the surplus value is dropped
  // and neither overwrites the last field nor spills into a new row.
  buffer.skip();
  EXPECT_EQ(Field(buffer, 105), "v105") << "the 106th value has no field";
  buffer.skip();
  EXPECT_EQ(Field(buffer, 2), "b");
  EXPECT_TRUE(buffer.fieldGet("FLD03").isEmpty());
  buffer.skip();
  EXPECT_EQ(Field(buffer, 1), std::string(100, 'x')) << "100 characters are stored whole";
  EXPECT_EQ(Field(buffer, 2), std::string(100, 'y')) << "only the first 100 of 101";
  buffer.skip();
  EXPECT_EQ(Field(buffer, 1), "quoted, with comma");
  EXPECT_EQ(buffer.orderCount(), 0);
  EXPECT_TRUE(os::FindFileNoCase(f.rep + "IMPCSV.CDX").empty()) << "no index is made or needed";
}

TEST(impcsv, EveryOpeningStartsEmptyAndAppendsAddUp) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(impcsv::Description(), f.work).ok());
  std::string one = f.Write("one.csv", "1,a\r\n2,b\r\n");
  std::string two = f.Write("two.csv", "3,c\r\n");
  // A file of no bytes is valid input: appending it succeeds and adds no row, so the count below
  // is 2 + 1 + 0 = 3.
  std::string empty = f.Write("empty.csv", "");
  {
    // This buffer lives only inside the block. It has to be closed before "again" is constructed,
    // since a second buffer cannot open while the first one holds the file.
    impcsv buffer;
    ASSERT_TRUE(buffer.AppendDelimited(one).ok());
    ASSERT_TRUE(buffer.AppendDelimited(two).ok());
    ASSERT_TRUE(buffer.AppendDelimited(empty).ok());
    ASSERT_EQ(buffer.recCount(), 3u);
    buffer.goBottom();
    EXPECT_EQ(Field(buffer, 2), "c") << "the second file's rows follow the first's";
    impcsv second;
    EXPECT_FALSE(second.isOpen()) << "one buffer at a time in a report folder";
  }
  // Opening anew starts from the empty template, so the three rows appended above are gone.
  impcsv again;
  EXPECT_EQ(again.recCount(), 0u);
}

// --- letter templates

TEST(Letter, DocumentPathsStayInsideTheLettersFolder) {
  TableFolders f;
  f.Create(Letter::Description());
  std::string letters = f.root + "letters/";
  fs::create_directories(letters);
  f.Write("letters/overdue.rtf", "Dear {name}, please pay.");
  // This file lies one level above the letters folder. If a stored "..\" were followed,
  // TemplateText would return "outside" where the cases expect the memo text.
  f.Write("secret.txt", "outside");
  f.Write("letters/empty.rtf", "");
  // One stored LETTERFILE value, with the path and the text it must lead to.
  struct Case {
    const char* stored;
    const char* path;  // relative to the letters folder; "" none
    const char* text;
  };
  // Only the last part of a stored name counts, whichever slash it uses. "..\secret.txt" becomes
  // secret.txt inside the letters folder, where no such file exists, so the memo text is used. An
  // empty document and an empty name fall back to the memo too. "OVERDUE.RTF" yields the name as
  // the disk spells it.
  const Case cases[] = {
      {"C:\\Letters\\overdue.rtf", "overdue.rtf", "Dear {name}, please pay."},
      {"OVERDUE.RTF", "overdue.rtf", "Dear {name}, please pay."},
      {"..\\secret.txt", "secret.txt", "memo text"},
      {"../secret.txt", "secret.txt", "memo text"},
      {"empty.rtf", "empty.rtf", "memo text"},
      {"", "", "memo text"},
  };
  Letter t;
  for (const Case& c : cases) {
    // A new row for each case, so nothing stored by the case before can answer for this one.
    ASSERT_TRUE(t.table().append());
    ASSERT_TRUE(t.fieldPut("LETTERFILE", std::string(c.stored)));
    ASSERT_TRUE(t.fieldPut("LETTER", std::string("memo text")));
    // An empty stored name must give an empty path and not the bare folder, which a caller could
    // otherwise try to open as a document.
    std::string expected = *c.path ? letters + c.path : "";
    EXPECT_EQ(t.DocumentPath(letters), expected) << c.stored;
    EXPECT_EQ(t.TemplateText(letters), c.text) << c.stored;
  }
}

// --- the supplier web password

class KeyFile : public ::testing::Test {
 protected:
  void SetUp() override {
    keyFolder = folders.root + "key/";
    // The key path is a setting of the whole process, not of one object. Setting it before each
    // test also undoes the paths that earlier tests left behind. No key file exists yet; the first
    // ProtectSecret makes it.
    SetInstallationKeyPath(keyFolder + "installation.key");
  }
  TableFolders folders;
  std::string keyFolder;
};

TEST_F(KeyFile, WebPasswordIsStoredProtectedAndReadBack) {
  folders.Create(Supplier::Description());
  Supplier s;
  ASSERT_TRUE(s.table().append());
  // Exactly 20 characters, the longest password the field accepts. The call further down with 21
  // shows the other side of the limit.
  SecretResult put = s.SetWebPassword("abcdefghij0123456789");
  ASSERT_TRUE(put.ok) << put.message;
  // The row is committed and its lock given up first, because the check below reads the bytes of
  // the file itself and not the table's buffer.
  ASSERT_TRUE(s.table().commit().ok());
  s.table().unlock();
  EXPECT_TRUE(IsProtected(s.fieldGet("WEBPWORD").text()));
  EXPECT_EQ(s.WebPassword().text, "abcdefghij0123456789") << "20 characters stored whole";
  EXPECT_FALSE(s.SetWebPassword("abcdefghij01234567890").ok) << "the field holds no more than 20";

  std::ifstream dbf(folders.data + "Supplier.dbf", std::ios::binary);
  std::ostringstream bytes;
  bytes << dbf.rdbuf();
  // Only the first half of the password is searched for, so a partly written clear text would be
  // found as well.
  EXPECT_EQ(bytes.str().find("abcdefghij"), std::string::npos) << "never in the clear in the file";

  // The word "struct" is needed here because stat is also the name of the function called on the
  // next line.
  struct stat st {};
  ASSERT_EQ(::stat((keyFolder + "installation.key").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries and leaves the nine permission
  // bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "readable by its owner only";
  EXPECT_NE((keyFolder + "installation.key").rfind(folders.data, 0), 0u);
}

// An older data folder's Supplier.dbf holds the web password in the
// layout's C 20: the 144-character protected form would be stored as a
// 20-character stub that never reads back.
TEST_F(KeyFile, WebPasswordOnANarrowColumnIsRefusedWithTheRepair) {
  // Spec() is held in a local copy, so narrowing the column changes this test's file only.
  // Supplier still opens it with its own, unchanged description.
  xbase::TableSpec older = Supplier::Description().Spec();
  for (xbase::FieldSpec& f : older.fields) {
    if (f.name == "WEBPWORD") f.length = 20;
  }
  // The file is made directly from the altered layout, as folders.Create would use the
  // description's own column width.
  ASSERT_TRUE(xbase::Table::Create(folders.data + "Supplier.dbf", older).ok());
  Supplier s;
  ASSERT_TRUE(s.isOpen()) << s.status().message();
  ASSERT_TRUE(s.table().append());
  // Seven clear characters fit the narrow column. They stand for the value that a refused
  // SetWebPassword must leave in place.
  ASSERT_TRUE(s.fieldPut("WEBPWORD", std::string("clearpw")));
  SecretResult put = s.SetWebPassword("secret");
  EXPECT_FALSE(put.ok);
  // The message carries both widths, the column and the repair command with the data folder filled
  // in, so the whole text is compared.
  EXPECT_EQ(put.message,
            "Supplier.dbf Column WEBPWORD Holds 20 Characters - The Protected Password Needs 144 - "
            "Run \"glass-setup --repair " +
                folders.data + "\" To Widen It");
  EXPECT_EQ(runtime::AllTrim(s.fieldGet("WEBPWORD").text()), "clearpw") << "nothing written";
  // The value lacks the protected prefix, so WebPassword hands it back as it is. A folder that has
  // not been widened keeps working for reading.
  EXPECT_EQ(s.WebPassword().text, "clearpw");
}

// A text longer than its column: stored cut, as other engines store it,
// but the put says so; blanks past the width are no loss.
TEST(TooLongText, IsStoredCutAndSaid) {
  TableFolders f;
  f.Create(Supplier::Description());
  Supplier s;
  ASSERT_TRUE(s.table().append());
  // WEBID is 20 wide, so 5 of the 25 characters are lost. A false result here does not mean that
  // nothing was stored: the row now holds the first 20, and a caller who wants the old value back
  // must put it again.
  EXPECT_FALSE(s.fieldPut("WEBID", std::string(25, 'w')));
  EXPECT_EQ(s.status().code(), xbase::Code::kTruncated);
  EXPECT_NE(s.status().message().find("WEBID"), std::string::npos) << s.status().message();
  EXPECT_EQ(s.fieldGet("WEBID").text(), std::string(20, 'w')) << "the value is still stored cut";
  // 35 characters are put and 15 are cut, all of them blanks, so the put counts as complete.
  EXPECT_TRUE(s.fieldPut("WEBID", std::string("short") + std::string(30, ' '))) << "trailing blanks cut silently";
  // A put that succeeds also clears the kTruncated status left by the one before.
  EXPECT_TRUE(s.status().ok());
  EXPECT_EQ(runtime::AllTrim(s.fieldGet("WEBID").text()), "short");
  // 21 characters, one more than fits: the "c" is lost and the "b" lands in the last position.
  EXPECT_FALSE(s.fieldPut("WEBID", std::string(19, 'a') + "bc"));
  ASSERT_TRUE(s.table().commit().ok());
  s.table().unlock();
  // A second Supplier reads the record back from the file, so the check does not rest on what the
  // first object still holds in memory.
  Supplier again;
  again.table().goTop();
  EXPECT_EQ(again.fieldGet("WEBID").text(), std::string(19, 'a') + "b") << "the cut value was committed";
}

TEST_F(KeyFile, ProtectedValuesAreOfOneLengthAndFreshEachTime) {
  // The empty text and the longest one allowed are the two ends of the range. Both must fill
  // exactly kProtectedWidth characters, so one column width serves them and the stored size does
  // not give away the password's length.
  SecretResult a = ProtectSecret("");
  SecretResult b = ProtectSecret("x");
  SecretResult c = ProtectSecret("x");
  SecretResult d = ProtectSecret(std::string(kMaxSecretLength, 'z'));
  ASSERT_TRUE(a.ok && b.ok && c.ok && d.ok);
  EXPECT_EQ(a.text.size(), static_cast<size_t>(kProtectedWidth));
  EXPECT_EQ(d.text.size(), static_cast<size_t>(kProtectedWidth));
  // Equal texts give different stored values, so two stored values cannot be compared to find out
  // whether the passwords are equal; they have to be revealed first.
  EXPECT_NE(b.text, c.text) << "a fresh nonce each time";
  EXPECT_EQ(RevealSecret(a.text).text, "");
  EXPECT_EQ(RevealSecret(d.text).text, std::string(kMaxSecretLength, 'z'));
  EXPECT_FALSE(ProtectSecret(std::string(kMaxSecretLength + 1, 'z')).ok);
}

TEST_F(KeyFile, ClearPasswordOfAnOlderFolderReadsAsItIs) {
  // Without the "SB1:" prefix a value is taken as clear text. The blanks at its end are column
  // padding and are removed.
  SecretResult r = RevealSecret("oldpass   ");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.text, "oldpass");
}

TEST_F(KeyFile, AlteredOrForeignValuesAreRefused) {
  SecretResult p = ProtectSecret("hunter2");
  ASSERT_TRUE(p.ok);
  std::string altered = p.text;
  // Index 10 lies behind the four characters of the prefix, in the encoded part. An 'A' becomes
  // 'B' and anything else becomes 'A', so the character is sure to change and is still valid
  // base64; the refusal must come from the content and not from the alphabet.
  altered[10] = altered[10] == 'A' ? 'B' : 'A';
  SecretResult r = RevealSecret(altered);
  EXPECT_FALSE(r.ok);
  // The error text may end up on a screen or in a log, so it must not contain the password.
  EXPECT_EQ(r.message.find("hunter2"), std::string::npos);
  EXPECT_FALSE(RevealSecret("SB1:not base64!").ok);

  // The value was protected under installation.key, and the path now names another file. The same
  // text that could be revealed before must now be refused.
  SetInstallationKeyPath(keyFolder + "other.key");
  EXPECT_FALSE(RevealSecret(p.text).ok) << "another installation's key cannot read it";
}

TEST_F(KeyFile, APrefixWithNothingAfterItIsRefused) {
  // Blanks around the prefix do not matter: all three forms are a protected value with no content.
  // They must be reported as damaged, not read as a clear password or as an empty one.
  for (const char* stored : {"SB1:", "SB1:   ", "  SB1:"}) {
    SecretResult r = RevealSecret(stored);
    EXPECT_FALSE(r.ok) << stored;
    EXPECT_EQ(r.message, "The stored password is damaged") << stored;
  }
}

// Programs starting at once on a new installation: each makes the key when
// it finds none, and none may read a key another is still writing. Every
// process protects a secret and reads it back; they all end with one key.
TEST_F(KeyFile, ProgramsStartingAtOnceAllReadOneWholeKey) {
  constexpr int kRounds = 20;
  constexpr int kProcesses = 16;
  int failures = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Each round uses a key name of its own, so the processes meet a folder without their key each
    // time.
    SetInstallationKeyPath(keyFolder + "round" + std::to_string(round) + ".key");
    // The pipe is the starting gate. Nothing is ever written to it: the children block in read
    // until the last write end is closed, which gives them end of file together. Each child must
    // therefore close its own copy of go[1], or the gate would stay shut.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      // The child has to leave through _exit. If it fell out of this branch it would go on forking
      // in the loop and then run the rest of the test and the fixture's cleanup as a second
      // parent.
      if (pid == 0) {
        ::close(go[1]);
        char c;
        (void)!::read(go[0], &c, 1);  // all start together when the pipe closes
        SecretResult p = ProtectSecret("hunter2");
        // When protecting failed, its failed result is passed on, so the exit code is 1 for a
        // failure in either step.
        SecretResult r = p.ok ? RevealSecret(p.text) : p;
        ::_exit(r.ok && r.text == "hunter2" ? 0 : 1);
      }
      children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    // Waiting for each child collects its result and also makes sure that no process is still
    // working in the key folder when the files are counted.
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      // A child ended by a signal has no exit code, so WIFEXITED is asked first; such a child
      // counts as a failure too.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    // One key stays, and no half-made one beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(keyFolder)) {
      // Names that merely begin with the key's name are counted as well, so a leftover such as
      // "round0.key.tmp" would make the count 2. The ".key" in the pattern keeps round1 apart from
      // round10.
      files += e.path().filename().string().rfind("round" + std::to_string(round) + ".key", 0) == 0;
    }
    EXPECT_EQ(files, 1) << "round " << round;
  }
  EXPECT_EQ(failures, 0) << "of " << kRounds * kProcesses << " processes";
  SetInstallationKeyPath(keyFolder + "round0.key");
  EXPECT_EQ(fs::file_size(keyFolder + "round0.key"), 32u);
  // The read and write bits of the owner must be exactly what is set, also when many processes
  // raced to make the file.
  EXPECT_EQ(fs::status(keyFolder + "round0.key").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(KeyFile, UnsafeKeyFilesAreRefused) {
  // This first call makes the key file, so that there is something whose permissions can be
  // changed.
  ASSERT_TRUE(ProtectSecret("x").ok);
  std::string key = keyFolder + "installation.key";
  ::chmod(key.c_str(), 0644);
  SecretResult open = ProtectSecret("x");
  EXPECT_FALSE(open.ok) << "a key others can read is not used";
  EXPECT_NE(open.message.find("readable by nobody else"), std::string::npos);
  ::chmod(key.c_str(), 0600);
  // The refusal is not remembered: once the permissions are narrow again, the same key works.
  EXPECT_TRUE(ProtectSecret("x").ok);

  SetInstallationKeyPath(folders.data + "installation.key");
  EXPECT_FALSE(ProtectSecret("x").ok) << "never inside the data folder";
  // The place is judged before anything is written, so a refused path leaves no key file behind.
  EXPECT_FALSE(fs::exists(folders.data + "installation.key"));
}

// The data folder reached another way than its setting spells it: through
// a link to it, a doubled separator, a step back, or a relative name.
TEST_F(KeyFile, NoSpellingOfThePathLeadsIntoTheDataFolder) {
  fs::create_directory_symlink(folders.data, folders.root + "link");
  fs::create_directories(folders.root + "other");
  fs::create_symlink(folders.data, folders.root + "other/k");
  // The current folder belongs to the whole process and is put back after the loop. The checks in
  // between are EXPECTs, which do not leave the test early, so the line that restores it is
  // reached.
  std::string cwdBefore = fs::current_path().string();
  fs::current_path(folders.data);
  struct Case {
    const char* rule;
    std::string path;
  };
  // Each path ends up in the data folder although its text does not simply begin with the folder's
  // setting. For example "rep/../data/" steps into rep, back out and into data. The two relative
  // names count from the current folder, which is the data folder during the loop.
  const Case cases[] = {
      {"a link to the data folder", folders.root + "link/installation.key"},
      {"a linked folder inside the key's path", folders.root + "other/k/installation.key"},
      {"a doubled separator", folders.root + "data//installation.key"},
      {"a step back into it", folders.root + "rep/../data/installation.key"},
      {"relative to a current data folder", "installation.key"},
      {"relative with a dot", "./sub/installation.key"},
  };
  for (const Case& c : cases) {
    SetInstallationKeyPath(c.path);
    SecretResult r = ProtectSecret("x");
    EXPECT_FALSE(r.ok) << c.rule;
    EXPECT_EQ(r.message, "The installation key must not lie in the data folder") << c.rule;
  }
  fs::current_path(cwdBefore);
  EXPECT_FALSE(fs::exists(folders.data + "installation.key"));
  // The folder named in "./sub/installation.key" was not made either: the refusal comes before any
  // folder is created.
  EXPECT_FALSE(fs::exists(folders.data + "sub"));

  // A link that leads out of the data folder is where it leads.
  fs::create_directories(folders.root + "key");
  // The reverse case: the path begins with the data folder's own name, but the link takes it to
  // key/ outside. Comparing the text of the paths alone would refuse it wrongly.
  fs::create_directory_symlink(folders.root + "key", folders.data + "out");
  SetInstallationKeyPath(folders.data + "out/installation.key");
  EXPECT_TRUE(ProtectSecret("x").ok) << "the key lies outside, in the folder the link names";
}

}  // namespace
}  // namespace peldll
