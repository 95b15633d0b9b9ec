#pragma once
// The rules of speed payments, with no window: posting a batch of SPEEDPAY
// lines, each into a payment of its own allocated in full to its invoice,
// and the batch's totals by payment type.
#include <array>
#include <string>
#include <vector>

namespace didodevo::accounts {

struct SpeedPostResult {
  int posted = 0;        // lines turned into payments and taken out of the batch
  int skipped = 0;       // lines whose invoice or client is no longer on file: left in the batch
  bool stopped = false;  // a record in use elsewhere stopped the run (told); later lines wait
  bool refused = false;  // the user lacks the right to post (told): nothing posted
};

// Posts the batch from its first line. Each line is one change: a new
// payment (the next PAYREF, fully allocated), its allocation row, the
// invoice's paid and balance, the paying account's current balance (the
// parent's when set), the client's last payment, the contract's credit and
// the line's deletion, all or none.
SpeedPostResult PostSpeedPayments();

// The lines waiting in the batch and their total, for the question asked
// before posting.
struct SpeedBatchSize {
  int lines = 0;
  double total = 0;
};
SpeedBatchSize CountSpeedPayments();
// "Post 3 Speed Payment(s) Totalling $1,234.50?"
std::string SpeedPostQuestion(const SpeedBatchSize& size);
inline constexpr const char* kNothingToPost = "There Are No Speed Payments To Post";

// Nine slots for payment types 1 to 9 and the grand total (every line,
// whatever its type, counts in it).
struct SpeedTotals {
  std::array<std::string, 9> labels;  // the type's name, "Spare" for a type not in the code table
  std::array<double, 9> totals{};
  double other = 0;  // lines whose type has no slot
  double total = 0;
};
// types: the {text, number} pairs of "PAYMENT TYPE"; amounts: {type, amount}
// of every line.
SpeedTotals TotalSpeedPayments(const std::vector<std::pair<std::string, int>>& types,
                               const std::vector<std::pair<int, double>>& amounts);

// What the entry form's message line shows for an invoice looked up.
std::string InvoicedText(bool found, const std::string& printedText);
inline constexpr const char* kInvoiceNotOnFile = "Invoice Number Not On File!";

}  // namespace didodevo::accounts
