#include "platform/xbase/delimited_line.h"

namespace xbase {

DelimitedLine SplitDelimitedLine(const std::string& line) {
  DelimitedLine out;
  std::vector<std::string>& values = out.values;
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && line[i] == ' ') ++i;
    std::string v;
    if (i < n && line[i] == '"') {
      ++i;
      for (;;) {
        const size_t q = line.find('"', i);
        if (q == std::string::npos) {
          out.unclosedQuote = true;
          v.append(line, i, std::string::npos);
          i = n;
          break;
        }
        size_t after = q + 1;
        while (after < n && line[after] == ' ') ++after;
        if (after >= n || line[after] == ',') {
          v.append(line, i, q - i);
          i = after;
          break;
        }
        if (q + 1 < n && line[q + 1] == '"') {  // a doubled quote is one quote of the text
          v.append(line, i, q + 1 - i);
          i = q + 2;
          continue;
        }
        v.append(line, i, q + 1 - i);
        i = q + 1;
      }
    } else {
      const size_t c = line.find(',', i);
      v = line.substr(i, c == std::string::npos ? std::string::npos : c - i);
      i = c == std::string::npos ? n : c;
    }
    values.push_back(std::move(v));
    if (i >= n) break;
    ++i;  // the comma
    if (i == n) {
      values.emplace_back();
      break;
    }
  }
  return out;
}

}  // namespace xbase
