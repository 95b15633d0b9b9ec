#pragma once
// The money rules of client payments, with no window: creating and altering
// a payment, spreading it over invoices, changing, deleting and re-adding
// its allocation rows, and its dishonour.
//
// An allocation row is a DELIVERY row with TRANTYPE 1 and the payment's
// PAYREF. Every rule moves money through AllocationService
// (allocation_service.h), which keeps the five totals and the one
// paying-account rule.
//
// Each writing rule is one scoped change: every lock first, then the
// writes, all committed or all as it was (a refused lock is told, nothing
// written). The rules open table objects of their own; the payment is named
// by its PAYREF, so a window's shared list table is never moved.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace pel3dll {
class LoadedRow;
}

namespace didodevo::accounts {

// Element 2 of "PAYMENT TYPE" is proposed for a new payment; element 4 is a
// credit note (a credit adjustment is written with it, its history line,
// and the sales figures take it off the sales); element 5 marks the
// reversing payment of a dishonour.
inline constexpr int kProposedType = 2;
inline constexpr int kCreditNoteType = 4;
inline constexpr int kDishonourType = 5;

// What the program makes of a payment's type (its PTYPE). The folder's own
// "PAYMENT TYPE" list gives each number its text, and users rename them;
// the meaning goes by the number alone, so that a renamed type ("Refund"
// for the credit note, "Credit Card" for a card) means what it did, to the
// reports, the history and the payment rules alike.
enum class PaymentTypeMeaning { kPlain, kProposed, kCreditNote, kDishonourReversal };
constexpr PaymentTypeMeaning MeaningOfPaymentType(double type) {
  if (type == kProposedType) return PaymentTypeMeaning::kProposed;
  if (type == kCreditNoteType) return PaymentTypeMeaning::kCreditNote;
  if (type == kDishonourType) return PaymentTypeMeaning::kDishonourReversal;
  return PaymentTypeMeaning::kPlain;
}

inline constexpr const char* kAmountMissing = "Payment Amount Must Be Specified";
inline constexpr const char* kTypeMissing = "Payment Type Must Be Specified";
inline constexpr const char* kBelowAllocated = "Payment Amount Cannot Be Less Than Allocated Amount - Save Discarded";
inline constexpr const char* kCreditExceeds = "Credit Entered Exceeds Payment Amount";
inline constexpr const char* kPaymentNotFound = "Payment Not Found - Nothing Saved";
inline constexpr const char* kClientNotFound = "Client Not Found - Please Try Again";
inline constexpr const char* kContractNotFound = "Contract Reference Not Found - ";
inline constexpr const char* kNoRowsForCharges = "Payment Has No Allocations - Bank Charges Cannot Be Charged";
inline constexpr const char* kBankCharges = "Bank Charges";
inline constexpr const char* kAlreadyDishonoured = "Payment Has Already Been Dishonoured";
inline constexpr const char* kDishonourOfReversal = "A Dishonour Reversal Cannot Be Dishonoured";
inline constexpr const char* kDishonourOfCreditNote =
    "A Credit Note Cannot Be Dishonoured - Delete Its Allocations Instead";

// The refusal of a new payment's entries ("" when it may be saved): a zero
// amount, then a missing type.
std::string NewPaymentRefusal(double amount, int type);
// An existing payment's amount may not fall below what is allocated (both
// to the cent); nothing allocated allows any amount.
bool AmountBelowAllocated(double allocated, double amount);
// "Credit Note: 1234 - $50.00".
std::string CreditNoteHistory(double payRef, double amount);
// "Payment 1234 Altered From $50.00 To $60.00".
std::string AlteredHistory(double payRef, double from, double to);

struct PaymentEntry {
  double amount = 0;
  int type = kProposedType;
  std::string descript;
  runtime::Date date;
};

// Appends the payment of clientRef with the next PAYREF of GLASS, and the
// client's last payment (LASTPAYA, LPAYDATEA), in one change (the client,
// then GLASS, then the new record); a credit note's type adds its history
// line. Returns the new PAYREF, 0 when refused (told).
double CreatePayment(double clientRef, const PaymentEntry& entry);
// The payment as a window loaded it: its record and its row then
// (pel3dll::LoadedRow), which the save compares with the record under
// the lock.
struct LoadedPayment {
  uint32_t rec = 0;
  pel3dll::LoadedRow* row = nullptr;
};
// Rewrites amount, type, description and date of payment payRef (the
// payment, then its client, locked). Refuses an amount below the allocated
// total with kBelowAllocated. Given the payment as loaded, writes only the
// fields that differ from it, refuses in words a payment deleted since and
// a field changed both there and by another workstation meanwhile (nothing
// written), and keeps what another workstation saved in the others. A
// payment not found is told (kPaymentNotFound). A history line with the
// amounts before and after is written after every attempt that reached
// the payment. True when saved.
// Each of these money operations first checks the logged-on user's right
// (MoneyRightOrSay): refused, nothing is written; done, it logs so
// (LogMoneyOperation), once, whoever called it.
bool AlterPayment(double payRef, const PaymentEntry& entry, const LoadedPayment& loaded = {});

// --- the allocation form's list
struct InvoiceLine {
  double order = 0;
  std::string text;  // "Inv : ...; Printed : ...; Bal : $..."
};
// "Inv : " + order in 8 + "; Printed : " + ("Not Printed" or the date) +
// "; Bal : " + the balance in "$999,999,999.99".
std::string InvoiceLineText(double order, runtime::Date printed, double balance);
// The amount a line's text shows: after the first "$", commas removed.
double LineAmount(std::string_view text);
// The lines of the client's orders: those not invoiced (latest entered
// first) unless balanceOnly; then, with withInvoices, the invoices printed
// from start to end (newest first), only those with a balance when
// balanceOnly. Remake orders (NCRREF) never show.
std::vector<InvoiceLine> ShowInvoice(double clientRef, bool balanceOnly, bool withInvoices, runtime::Date start,
                                     runtime::Date end);
// Select Oldest: from the last line upward, each line while the running
// total stays within available; stops at the first that does not fit.
// The indexes chosen (last first).
std::vector<size_t> SelectOldest(const std::vector<double>& amounts, double available);
// The credit each selected line receives, top to bottom, from what is left
// of the payment (LineCredit of each in turn).
std::vector<double> SpreadCredits(const std::vector<double>& amounts, double available);
// What one line receives from left: an invoice owing takes min(left, its
// balance) and never less than 0 (an over-allocated payment gives nothing);
// a credit invoice (balance below 0) gives its balance back.
double LineCredit(double left, double balance);

// "Payment N - $X Left Unallocated" for what an allocation left of the
// payment's amount; empty when nothing is left.
std::string UnallocatedText(double payRef, double left);

struct AllocationLine {
  double order = 0;
  double amount = 0;  // the balance the list showed (the rule reads it again)
};
// Writes one allocation row per line with every total (AllocationService),
// in one change. Each invoice's balance is read again under its lock and
// the line gets LineCredit of what is left of the payment's AMOUNT less
// ALLOCATED; a line that would get 0 gets no row. An invoice not on file is
// told (" not found") and left out; one whose client or paying account is
// missing is left out. True when saved (also when nothing was left to
// write). What the lines could not take of the payment (a credit note
// larger than its invoice, a refund against an invoice that owes nothing)
// is told: UnallocatedText.
bool AllocatePayment(double payRef, const std::vector<AllocationLine>& lines);
// A row changed from oldCredit to credit would take the payment's
// allocated total (allocated) beyond its amount (absolute values, to the
// cent): what is left unallocated is the limit.
bool CreditExceedsPayment(double credit, double oldCredit, double paymentAmount, double allocated);
// Sets the CREDIT of allocation row rowRec to credit and its NOTES, moving
// the payment, the invoice, the paying account and the row's contract by
// the difference. Refuses, under the locks, a credit the payment has not
// left (CreditExceedsPayment) with kCreditExceeds. Writes "Payment
// Allocation Altered" to the history.
bool ChangeAllocation(unsigned rowRec, double credit, const std::string& notes);
// Deletes the allocation rows (record numbers), giving each credit back to
// its invoice, paying account and contract, and taking it off ALLOCATED,
// in one change.
bool DeleteAllocations(double payRef, const std::vector<unsigned>& rowRecs);
// ALLOCATED = the sum of the payment's rows. True when saved.
bool RecalculateAllocation(double payRef);
// The reversing payment's description, "Payment : " and the number: the
// mark of a dishonoured payment.
std::string DishonourDescript(double payRef);
// True when a reversing payment (type 5) of the payment's client carries
// its mark.
bool IsDishonoured(double payRef);
// The reversing payment of a dishonour: -(AMOUNT + charges), type 5,
// DishonourDescript, dated today, with a "Bank Charges" row on the first
// invoice and one negated row per allocation row; the invoices, paying
// accounts and contracts take the money back. The payment dishonoured
// stays. A payment dishonoured already (kAlreadyDishonoured), itself a
// reversal (kDishonourOfReversal) or a credit note (kDishonourOfCreditNote)
// is refused. Returns the new PAYREF, 0
// when refused (told).
double DishonourPayment(double payRef, double charges, runtime::Date today);

// The tax a credit contains at taxRate percent: c - c * 100 / (100 + rate).
double ContainedTax(double credit, double taxRate);
// Fills the document tables of a credit note for payment payRef: the
// OECUT header (the client's name and address, the payment's date, number,
// description and amount, texts cut to their columns) and one OEITEM line
// per allocation row with its credit, the tax it contains at taxRate, its
// notes and its invoice; without any allocation one line of no invoice and
// 0.00 whose notes say kNothingAllocated. title gets the payment type's
// text. False (nothing to print) when the payment or its client is not on
// file.
inline constexpr char kNothingAllocated[] = "Nothing Allocated";
bool FillCreditNote(double payRef, double taxRate, std::string* title);

}  // namespace didodevo::accounts
