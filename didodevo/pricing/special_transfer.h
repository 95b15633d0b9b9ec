#pragma once
// The transfer of one client's special prices between those in force and
// the pending ones (stock or service): it asks first, saying how many rows
// replace how many; a client with no rows to move is told and keeps every
// price; the shared table is never packed (the writers delete in place).
#include <cstddef>
#include <memory>
#include <string>

namespace peldll {
class TableObject;
}

namespace didodevo::pricing {

enum class SpecialKind { kStock, kService };
enum class TransferWay { kToPending, kToLive };

struct TransferAnswer {
  bool done = false;
  size_t moved = 0;
  std::string told;  // the last message shown
};

// The table of special prices in force or pending, of stock or services.
std::unique_ptr<peldll::TableObject> OpenSpecialTable(SpecialKind kind, bool pending);

// The client's rows of the source table and of the target table.
size_t SpecialRows(SpecialKind kind, bool pending, double client);

TransferAnswer TransferSpecialPrices(SpecialKind kind, TransferWay way, double client);

}  // namespace didodevo::pricing
