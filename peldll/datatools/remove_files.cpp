/*
 * Finds files last written before a cut-off day and deletes them once the user has agreed to the
 * list. CheckRemovalFolder decides whether a folder may be walked, AgedFiles collects the paths
 * through Walk, and RemoveAgedFiles deletes exactly the paths it is given. The dialog's
 * RemoveButton runs these in that order for each folder and gathers the agreed lists, so no file
 * is deleted until the last question is answered.
 */
#include "peldll/datatools/remove_files.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/dates.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/windows/standard_buttons.h"

namespace peldll {

namespace fs = std::filesystem;
using platform::Code;
using platform::Status;

namespace {

runtime::Date FromQDate(const QDate& d) { return runtime::Date::FromYmd(d.year(), d.month(), d.day()); }
// A blank date has no day to convert, so it becomes a null QDate.
QDate ToQDate(runtime::Date d) { return d.isBlank() ? QDate() : QDate(d.year(), d.month(), d.day()); }

// The day a file was last written, in local time.
runtime::Date WrittenOn(const struct stat& st) {
  // The tm structure counts years from 1900 and months from 0, hence the two corrections below:
  // 124 and 2 stand for March 2024.
  const time_t t = st.st_mtime;
  struct tm local {};
  localtime_r(&t, &local);
  return runtime::Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Appends to out, which is shared by all levels of the recursion. The entries are gathered and
// sorted before they are examined because a directory iterator promises no order. A folder that
// cannot be read sets the error code and adds no files, with no message.
void Walk(const fs::path& folder, runtime::Date cutoff, std::vector<std::string>& out) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  for (const fs::path& p : entries) {
    // The test comes before the type is known, so a folder with a leading dot is skipped together
    // with everything below it.
    if (p.filename().string().starts_with('.')) continue;
    struct stat st {};
    // lstat describes the link itself; stat would describe its target, and the link test below
    // could never match. An entry that cannot be examined is passed over.
    if (::lstat(p.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) continue;  // neither followed nor removed
    // Sockets, pipes and devices match neither branch and stay. The comparison is by whole day and
    // strict: with a cut-off of 10 March, a file written on 9 March at 23:59 is taken and one
    // written on 10 March at 00:00 is kept.
    if (S_ISDIR(st.st_mode)) {
      Walk(p, cutoff, out);
    } else if (S_ISREG(st.st_mode) && WrittenOn(st) < cutoff) {
      out.push_back(p.string());
    }
  }
}

}  // namespace

Status CheckRemovalFolder(const std::string& folder) {
  std::string f = folder;
  while (!f.empty() && f.back() == ' ') f.pop_back();
  if (f.empty() || f == "\\" || f == "/") return Status(Code::kInvalidArgument, "The Folder Is Not Set");
  std::error_code ec;
  // Resolving links and ".." first means the tests below judge the real folder: "/tmp/.." becomes
  // "/" and is refused as the root.
  const fs::path real = fs::canonical(f, ec);
  if (ec) return Status(Code::kNotFound, "The Folder " + f + " Does Not Exist");
  if (real == real.root_path()) return Status(Code::kInvalidArgument, "The Folder " + f + " Is A Whole Drive");
  // A folder whose device number differs from its parent's is the top of a mounted file system.
  // Failure to examine either of the two is refused in the same way.
  struct stat here {
  }, parent{};
  if (::stat(real.c_str(), &here) != 0 || ::stat(real.parent_path().c_str(), &parent) != 0 ||
      here.st_dev != parent.st_dev)
    return Status(Code::kInvalidArgument, "The Folder " + f + " Is A Whole Drive");
  return {};
}

// An empty result can mean that nothing is old enough, that the cut-off is blank or that the
// folder was refused. A caller that needs the reason must ask CheckRemovalFolder itself, as
// RemoveButton does.
std::vector<std::string> AgedFiles(const std::string& folder, runtime::Date cutoff) {
  std::vector<std::string> out;
  if (cutoff.isBlank() || !CheckRemovalFolder(folder).ok()) return out;
  Walk(fs::canonical(folder), cutoff, out);
  return out;
}

// A failure does not stop the loop, so the remaining files are still tried. A file that has
// disappeared since the list was made is reported among the failures.
std::vector<std::string> RemoveAgedFiles(const std::vector<std::string>& files) {
  std::vector<std::string> failures;
  for (const std::string& f : files) {
    if (::unlink(f.c_str()) != 0) failures.push_back("Cannot Delete " + f + " - Dos Error " + std::to_string(errno));
  }
  return failures;
}

RemoveFiles::RemoveFiles(QWidget* owner, runtime::Date baseDate)
    : QDialog(owner),
      tempPath_(new QLineEdit(this)),
      attPath_(new QLineEdit(this)),
      tempDate_(new QDateEdit(this)),
      attDate_(new QDateEdit(this)),
      attached_(new QCheckBox("Also Remove Aged Client Documents (Attached Files)", this)) {
  setObjectName("RemoveFiles");
  setWindowTitle("Remove Files");
  tempPath_->setObjectName("mTempPath");
  attPath_->setObjectName("mAttPath");
  tempDate_->setObjectName("mTempDate");
  attDate_->setObjectName("mAttDate");
  attached_->setObjectName("AttachedBox");
  // The folders shown are the configured ones, and only those are cleaned.
  tempPath_->setReadOnly(true);
  attPath_->setReadOnly(true);
  // These texts are for display; RemoveButton asks for both configured paths again instead of
  // reading them back from the boxes.
  tempPath_->setText(QString::fromStdString(pel3dll::SetTempPath()));
  attPath_->setText(QString::fromStdString(pel3dll::SetAttPath()));
  for (QDateEdit* d : {tempDate_, attDate_}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat("dd/MM/yyyy");
  }
  const runtime::Date today = runtime::Date::Today();
  // The cut-off day itself is excluded, so with yesterday as the default a dialog opened on 10
  // March offers files last written on 8 March or earlier.
  tempDate_->setDate(ToQDate(today.addDays(-1)));
  // 84 months are seven years, so a base date in June 2024 gives a cut-off in June 2017.
  attDate_->setDate(ToQDate(pel3dll::NEXTMTH(baseDate.isBlank() ? today : baseDate, -84)));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("As At", this), 0, 2);
  grid->addWidget(new QLabel("Drive and Path For Temporary Report Files:", this), 1, 0);
  grid->addWidget(tempPath_, 1, 1);
  grid->addWidget(tempDate_, 1, 2);
  grid->addWidget(new QLabel("Drive and Path For Attached Files:", this), 2, 0);
  grid->addWidget(attPath_, 2, 1);
  grid->addWidget(attDate_, 2, 2);
  grid->addWidget(attached_, 3, 0, 1, 3);
  auto* remove = new ButtonBase(this, "Remove Files");
  remove->setObjectName("RemoveButton");
  auto* cancel = new ButtonCancel(this);
  cancel->setObjectName("CancelButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(remove);
  buttons->addWidget(cancel);
  buttons->addStretch();
  grid->addLayout(buttons, 4, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  connect(remove, &QPushButton::clicked, this, &RemoveFiles::RemoveButton);
  connect(cancel, &QPushButton::clicked, this, &RemoveFiles::CancelButton);
}

// Each folder is checked, listed and confirmed separately. Refusing one, or having one turned down
// by the check, leaves the other to go ahead.
void RemoveFiles::RemoveButton() {
  pel2dll::MessageSink& sink = pel2dll::CurrentMessageSink();
  struct Folder {
    std::string path;
    runtime::Date cutoff;
    const char* what;
  };
  std::vector<Folder> folders{{pel3dll::SetTempPath(), FromQDate(tempDate_->date()), "Temporary Report Files"}};
  if (attached_->isChecked()) {
    folders.push_back({pel3dll::SetAttPath(), FromQDate(attDate_->date()), "Client Documents"});
  }
  std::vector<std::string> all;
  for (const Folder& f : folders) {
    if (Status s = CheckRemovalFolder(f.path); !s.ok()) {
      pel2dll::WarningMessage(std::string(f.what) + ": " + s.message() + " - Nothing Removed There");
      continue;
    }
    std::vector<std::string> files = AgedFiles(f.path, f.cutoff);
    if (files.empty()) continue;
    std::string list;
    // The question names at most 15 files but stands for the whole list: with 40 aged files it
    // shows 15 and "... and 25 more", and agreeing deletes all 40.
    for (size_t i = 0; i < files.size() && i < 15; ++i) list += "\n" + files[i];
    if (files.size() > 15) list += "\n... and " + std::to_string(files.size() - 15) + " more";
    const std::string question = std::to_string(files.size()) + " " + f.what + " Last Written Before " +
                                 runtime::DTOC(f.cutoff) + " Will Be Deleted:" + list;
    if (!sink.AskDecision("Remove Files", question, "Delete", "Cancel")) continue;
    all.insert(all.end(), files.begin(), files.end());
  }
  const std::vector<std::string> failures = RemoveAgedFiles(all);
  for (const std::string& f : failures) pel2dll::WarningMessage(f);
  // The count is the agreed files less the failures, so 12 agreed with 2 failures logs 10. The
  // line is written even when nothing was agreed, with a count of 0.
  pel3dll::LogMessage("Remove Files by " + SysUser() + ": " + std::to_string(all.size() - failures.size()) +
                      " file(s) deleted");
  pel2dll::InfoMessage("Available Tempory Files Removed");
  accept();
}

void RemoveFiles::CancelButton() { reject(); }

}  // namespace peldll
