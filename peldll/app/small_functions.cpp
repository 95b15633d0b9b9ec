/*
 * Collects independent helpers for numbering, diary entries, rich text, pick lists, date labels,
 * outside programs and tab pages, each handing the real work to the table, run-time or window
 * layer. Their own part is mostly the small rules around those calls: what is cut, added, skipped
 * or reported. The loan reference and the branch list are kept in static variables, so a value set
 * by one caller is seen by later ones until the process ends.
 */
#include "peldll/app/small_functions.h"

#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/diary.h"
#include "platform/os/file_spec.h"
#include "platform/gui/process_wait.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
int gBrowserRefresh = 0;
int gLoanRef = 0;
constexpr int kTabRowHeight = 20;
// The leading blank is part of the text: CheckListBoxForNotSpecified compares the whole string, so
// a list spelling it without the blank would get a second entry.
const char kNotSpecified[] = " Not Specified";
}  // namespace

// A refusal comes back as text and is shown here, but the number is still returned; the caller
// must test it for 0 before using it as a key.
int64_t GetNextReference(const pel3dll::TableRef& table, std::string_view field) {
  std::string refusal;
  const int64_t next = pel3dll::WebGetNextBulkReference(table, field, 1, &refusal);
  if (!refusal.empty()) pel2dll::WarningMessage(refusal);
  return next;
}

bool DiaryAdd(double clientRef, double contactRef, double reason, const std::string& description, double userNumber,
              double transactionRef, double quoteRef, const std::string& notes, double accountRef) {
  Diary diary;
  // One clock reading serves both hour and minute. Two readings around 10:59 and 11:00 could store
  // 10:00.
  const QTime now = QTime::currentTime();
  pel2dll::RecordEdit edit(diary, pel2dll::EditMode::kAppend);
  edit.put("COMPREF", clientRef);
  edit.put("CONTACTREF", contactRef);
  edit.put("REASON", reason);
  edit.put("DIARYDATE", runtime::Date::Today());
  edit.put("TIMEHOUR", now.hour());
  edit.put("TIMEMIN", now.minute());
  // Longer descriptions are cut without a message: of 60 characters the last ten are dropped.
  edit.put("DESCRIPT", runtime::Left(description, 50));
  edit.put("PAY_NO", userNumber);
  edit.put("TRANREF", transactionRef);
  edit.put("QUOTEREF", quoteRef);
  edit.put("ACCREF", accountRef);
  // The notes go before each closing brace of the memo; a new entry's
  // memo has none, so there the notes are stored as they are.
  const std::string memo = diary.fieldGet("NOTES").text();
  edit.put("NOTES", runtime::Contains("}", memo) ? runtime::StrTran(memo, "}", notes + "}") : notes);
  // The values put above are written by this commit, so it must come after the last put and before
  // the table is closed.
  const bool added = edit.commit(xbase::kNotifyAppend);
  diary.close();
  return added;
}

// Only the very start of the text is tested, so a blank before the brace makes it plain text. The
// result is true either way and does not tell which form was chosen.
bool checkrtf(const std::string& text, RichTextTarget& control) {
  if (text.rfind("{\\", 0) == 0) {
    control.SetTextValue(text);
  } else {
    control.SetValue(text);
  }
  return true;
}

// Cuts out what lies between the last font size and the closing paragraph mark. Positions count
// from 1, and the 5 skips "\fs" plus a two-digit size. In "{\rtf1\fs20 Hello\par }" the size is
// found at 7, so s is 12; the end mark is at 18, and the six characters " Hello" come back with
// their leading blank.
std::string StripRTF(const std::string& text) {
  const int fs = runtime::RAt("\\fs", text);
  const int s = fs == 0 ? 1 : fs + 5;
  const int e = runtime::At("\\par }", text);
  std::string body;
  // Without an end mark the rest of the text is taken. When the mark does not lie beyond the
  // start, there is nothing between them and a single blank is returned.
  if (e == 0) {
    body = runtime::SubStr(text, s);
  } else if (s < e) {
    body = runtime::SubStr(text, s, e - s);
  } else {
    body = " ";
  }
  for (const char* remove : {"\\par", "}", "{"}) body = runtime::StrTran(body, remove, "");
  return body;
}

std::string SetLoanBook(const std::string& first, const std::string& second) { return first + " " + second; }

runtime::Array MonthList() {
  runtime::Array out;
  for (int m = 1; m <= 12; ++m) out.emplace_back(runtime::Array{runtime::Value(runtime::CMonth(m)), runtime::Value(m)});
  return out;
}

// The increment comes first, so a counter starting at 0 yields 1, the first position of a
// one-based array.
int NextArrayElement(int& number) { return ++number; }

// Once filled, the list is not read again, so later changes to the code table show only after a
// restart.
runtime::Array ABranch() {
  static runtime::Array held;
  if (held.empty()) held = pel3dll::TableExpand("COMPANY BRANCH", 2);
  return held;
}

// The first element decides whether the list is treated as pairs or as plain texts. In pair form
// the number 0 marks the choice, whatever its label: {"None", 0} counts as present and nothing is
// added. In text form the label itself must match.
runtime::Array CheckListBoxForNotSpecified(const runtime::Array& list) {
  if (list.empty()) return list;
  runtime::Array out = list;
  if (list.front().isArray()) {
    for (const runtime::Value& e : list) {
      if (e.isArray() && e.array().size() >= 2 && e.array()[1].isNumber() && e.array()[1].number() == 0) return out;
    }
    out.emplace_back(runtime::Array{runtime::Value(kNotSpecified), runtime::Value(0)});
    return out;
  }
  for (const runtime::Value& e : list) {
    if (e.isText() && e.text() == kNotSpecified) return out;
  }
  out.emplace_back(kNotSpecified);
  return out;
}

// Swaps the two halves of the year: 1 gives month 7 (July), 6 gives December, 7 gives January and
// 12 gives June. The month must be 1 to 12.
std::string NToCMonthFiscal(int month) { return runtime::CMonth(month > 6 ? month - 6 : month + 6); }

std::string DateToDayLabel(runtime::Date date) {
  return runtime::Left(runtime::CMonth(date.month()), 3) + " " + std::to_string(date.day());
}

std::string DateToWeekLabel(runtime::Date date) { return DateToDayLabel(date); }

// The year is padded to two digits, so March 2005 gives "Mar 05".
std::string DateToMonthLabel(runtime::Date date) {
  return runtime::Left(runtime::CMonth(date.month()), 3) + " " + runtime::StrZero(date.year() % 100, 2);
}

bool WaitForProcess(const std::string& program, const std::string& arguments) {
  const std::string path = os::MapPath(program);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  QWidget* owner = CurrentApp() != nullptr ? CurrentApp()->oGWin : nullptr;
  // Quoted arguments stay together: -f "a b" is passed on as two arguments, -f and a b. The exit
  // code is not looked at here, so true does not mean that the program succeeded at its task.
  gui::WaitResult r =
      gui::RunAndWait(QString::fromStdString(path), QProcess::splitCommand(QString::fromStdString(arguments)),
                      QString::fromStdString(folder), owner, QObject::tr("Please Wait....."));
  return r.started && r.finished;
}

void TabReSize(QWidget* window, QTabWidget* tabs) {
  if (window == nullptr || tabs == nullptr) return;
  QWidget* page = tabs->currentWidget();
  if (page == nullptr) return;
  const int rows = 1;
  page->resize(tabs->width(), tabs->height() - kTabRowHeight * rows);
  page->move(tabs->pos());
}

int BrowserAutoRefresh(int seconds) {
  if (seconds >= 0) gBrowserRefresh = seconds;
  return 0;
}

// Zero only asks for the held reference, so a reference once set can be replaced but not cleared
// through this function.
int SetLoanRef(int reference) {
  if (reference != 0) gLoanRef = reference;
  return gLoanRef;
}

}  // namespace peldll
