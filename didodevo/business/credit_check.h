#pragma once
// The credit-limit check that order entry runs before an order is added or
// an item or service is added or changed, and the right that hides order
// prices. The rules are a plain function of the client's credit figures,
// the amount and the user's two override rights; CHECKLIMIT applies them to
// a client record, writes the client history, warns and asks.
#include <functional>
#include <string>

#include "platform/xbase/data_server.h"

namespace didodevo {

struct ClientCredit {
  double limit = 0;      // LIMIT: below 0 stop credit, 0 refer, else the total limit
  double mlimit = 0;     // MLIMIT: the monthly limit; 0 for none
  double coverdue2 = 0;  // COVERDUE2, COVERDUE, CDUE, CCURRENT, BOOKED
  double coverdue = 0;
  double cdue = 0;
  double ccurrent = 0;
  double booked = 0;
};

enum class CreditRule {
  kStopCredit = 1,  // refused
  kRefer = 2,       // refused
  kTotalNotAuthorised = 3,
  kTotalAsk = 4,  // the user with the right is asked
  kMonthNotAuthorised = 5,
  kMonthAsk = 6,
  kPass = 7,
};

double RemainingTotalCredit(const ClientCredit& c, double amount);
double RemainingMonthCredit(const ClientCredit& c, double amount);
// The first rule that holds. An amount below 0 (lowering an item) always
// passes; a monthly limit of 0 means no monthly limit.
CreditRule DecideCredit(const ClientCredit& c, double amount, bool totalRight, bool monthRight);
// The history suffix and the message of a rule (the question's title for
// 4 and 6); for 4 and 6 the suffix after a yes or a no.
std::string CreditHistorySuffix(CreditRule rule, bool yes = false);
std::string CreditMessage(CreditRule rule);
std::string CreditQuestionTitle(CreditRule rule);

ClientCredit ReadClientCredit(xbase::DataServer& client);

// The credit an unfinished order leaves its client, as the order shows it:
// the client's remaining credit (limit less aged and booked balances) less
// the part of the order's balance not already booked. Its goods (cost) are
// booked on the client as its lines are saved, at most what the client has
// booked; once invoiced its balance is in the aged figures and nothing more
// is taken off. Can be negative.
double OrderCreditLeft(double remaining, double clientBooked, double orderBalance, double orderCost, bool invoiced);

// The question asked for rules 4 and 6: title, text; true for yes.
using CreditQuestion = std::function<bool(const std::string& title, const std::string& text)>;
// True to proceed. Every decision but a pass writes one history record
// (the action text followed by the rule's suffix, and the amount); a
// refusal is written before its warning, a question's after its answer.
// Without a question the message sink asks (the shell's decision dialog;
// the log sink of a program without a window answers no).
bool CHECKLIMIT(xbase::DataServer& client, xbase::DataServer* order, const std::string& action, double amount,
                const CreditQuestion& ask = {});
bool CheckLimitWith(xbase::DataServer& client, xbase::DataServer* order, const std::string& action, double amount,
                    bool totalRight, bool monthRight, const CreditQuestion& ask);

// True when the user may see and enter order prices (not restricted by
// "Disable Order Pricing", 0x20000000; the all-rights word never is).
bool USERORDERPRICE();

}  // namespace didodevo
