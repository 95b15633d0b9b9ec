#pragma once
// The special stock price CSV import: the file's lines taken apart (quoted
// fields with doubled quotes inside, commas and line ends inside quotes),
// each data line checked and turned into the prices it gives, and a line
// that cannot be read told by its number and why. A blank price cell
// leaves that price as it stands.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace didodevo::pricing {

// The fields of a CSV text's records; false in *ok when a quote is left
// open at the end.
std::vector<std::vector<std::string>> SplitCsv(std::string_view text, bool* ok = nullptr);

// The six price columns of a CSV row, in file order: SHEETS, PACK, IGUANN,
// TOUGH1, BLOCK, IGUTOUGH.
inline constexpr std::array<const char*, 6> kCsvPriceColumns = {"SHEETS", "PACK",  "IGUANN",
                                                                "TOUGH1", "BLOCK", "IGUTOUGH"};

struct CsvPriceRow {
  int line = 0;  // 1 based, in the file
  double client = 0;
  double product = 0;
  std::array<std::optional<double>, 6> prices{};  // none: blank, unchanged
};

struct CsvPriceFile {
  std::vector<CsvPriceRow> rows;
  std::vector<std::string> problems;  // "Line 4: ..." one per bad line
};

// The data lines (the first line is the heading) of a special price file.
// A line is bad when its client or product number is not a whole number,
// a price is not a number, is negative or is above what its column holds
// (9999.99), or a quote is
// left open; blank lines are passed over.
CsvPriceFile ReadSpecialPriceCsv(std::string_view text);

}  // namespace didodevo::pricing
