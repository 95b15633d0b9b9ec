#pragma once
// Small functions the program and the framework's windows share: the
// counter entry point, the diary entry, rich-text helpers, pick lists,
// month and date labels, the tab-page fitter, and the start of an outside
// program with a wait.
#include <cstdint>
#include <string>
#include <string_view>

#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

class QTabWidget;
class QWidget;

namespace peldll {

// The next number of a counter field (pel3dll::WebGetNextBulkReference with
// a count of 1). REQUIRES: the caller holds the counter record's lock.
// A full counter gives 0 and tells the user which counter it is.
int64_t GetNextReference(const pel3dll::TableRef& table, std::string_view field);

// Appends one diary entry (today, the time now, the references, the
// description and notes); false when the append failed (warned).
bool DiaryAdd(double clientRef, double contactRef, double reason, const std::string& description, double userNumber,
              double transactionRef, double quoteRef, const std::string& notes, double accountRef);

// A control that shows rich text or plain text.
class RichTextTarget {
 public:
  virtual ~RichTextTarget() = default;
  virtual void SetTextValue(const std::string& rtf) = 0;
  virtual void SetValue(const std::string& text) = 0;
};
// A text beginning "{\" goes to the control as rich text, any other as its
// value; true.
bool checkrtf(const std::string& text, RichTextTarget& control);
// The plain text of a simple rich-text document.
std::string StripRTF(const std::string& text);
std::string SetLoanBook(const std::string& first, const std::string& second);

// {month name, number} for the twelve months.
runtime::Array MonthList();
// The number plus one, also stored back.
int NextArrayElement(int& number);
// The code table "COMPANY BRANCH" in pair form, read once (again while empty).
runtime::Array ABranch();
// The list with the choice " Not Specified" (value 0 in pair form) added
// when it lacks one; an empty list is returned as it is.
runtime::Array CheckListBoxForNotSpecified(const runtime::Array& list);

// Month n of the financial year (1 = July).
std::string NToCMonthFiscal(int month);
// "Mar 5", "Mar 5", "Mar 26".
std::string DateToDayLabel(runtime::Date date);
std::string DateToWeekLabel(runtime::Date date);
std::string DateToMonthLabel(runtime::Date date);

// Starts the program, in its own folder, with the arguments (split into an
// argument list as a command line is; no shell), and waits for it while
// the windows keep working; the wait offers Cancel, which ends the program.
// True when it started and ran to its end.
bool WaitForProcess(const std::string& program, const std::string& arguments);
// Fits the tab control's current page to the control, less 20 pixels per
// row of tabs.
void TabReSize(QWidget* window, QTabWidget* tabs);
// Stores a setting 0 or more (read by nothing); returns 0.
int BrowserAutoRefresh(int seconds);
// A non-zero argument replaces the loan reference; returns it.
int SetLoanRef(int reference = 0);

}  // namespace peldll
