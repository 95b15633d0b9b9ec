/*
 * Splits a key=value string into rows and looks a value up in them by key. The split sizes its
 * result first and fills it with blank rows, so a split that ends early still returns the full
 * number of rows.
 */
#include "didodevo/app/settings/parameter_strings.h"

#include <algorithm>

#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

runtime::Array PARAMETERSPLIT(std::string_view text, char separator) {
  const size_t pieces = static_cast<size_t>(std::count(text.begin(), text.end(), separator)) + 1;
  runtime::Array rows(pieces, runtime::Value(runtime::Array{runtime::Value(" "), runtime::Value(" ")}));
  std::string_view rest = text;
  for (size_t i = 0; i < pieces; ++i) {
    std::string_view piece = rest;
    // The last piece takes all that is left. With "&" as separator, "a=1&b=2=3&" gives {a, 1}, {b,
    // 2=3} and one blank row for the empty end.
    if (i + 1 < pieces) {
      const size_t at = rest.find(separator);
      if (at == std::string_view::npos) break;
      piece = rest.substr(0, at);
      rest = rest.substr(at + 1);
    }
    const size_t equals = piece.find('=');
    if (equals == std::string_view::npos) {
      // An empty last piece (a text ending with the separator) is no fault.
      if (!(i + 1 == pieces && piece.empty())) {
        pel3dll::LogMessage("Parameter String: Piece " + std::to_string(i + 1) + " Of " + std::to_string(pieces) +
                            " Has No \"=\" - The Pieces From It On Are Not Read");
      }
      break;
    }
    rows[i] = runtime::Value(runtime::Array{runtime::Value(std::string(piece.substr(0, equals))),
                                            runtime::Value(std::string(piece.substr(equals + 1)))});
  }
  return rows;
}

std::string CORVANPARAMETERVALUE(const runtime::Array& parameters, std::string_view key) {
  const std::string wanted = runtime::Upper(key);
  for (const runtime::Value& row : parameters) {
    if (!row.isArray() || row.array().size() < 2) continue;
    const runtime::Value& k = row.array()[0];
    if (!k.isText() || runtime::Upper(k.text()) != wanted) continue;
    const runtime::Value& v = row.array()[1];
    // A number is returned as text and other types as an empty string, so an empty result does not
    // tell a missing key from an empty value.
    return v.isText() ? v.text() : v.isNumber() ? runtime::NTrim(v.number()) : std::string();
  }
  return {};
}

}  // namespace didodevo
