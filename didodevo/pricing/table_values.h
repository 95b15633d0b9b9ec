#pragma once
// What a column of a table's current row holds, as the pricing code reads
// it: a column the table lacks, or a value of another type, reads as 0,
// false or "" (asking by position first, so the table's status is kept).
#include <string>
#include <string_view>

namespace xbase {
class DataServer;
}

namespace didodevo::pricing {

double NumberIn(xbase::DataServer& s, std::string_view column);  // also 0 at the end of the table
double NumberIn(xbase::DataServer* s, std::string_view column);  // and with no table
bool LogicIn(xbase::DataServer& s, std::string_view column);
std::string TextIn(xbase::DataServer& s, std::string_view column);  // as stored, not trimmed

}  // namespace didodevo::pricing
