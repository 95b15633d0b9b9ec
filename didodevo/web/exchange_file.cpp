/*
 * Reads a sealed order file into orders, each holding its items and each item its services.
 * ReadExchangeFile checks the name, finds the path and loads the bytes; ReadExchangeBytes opens
 * them with the key, has ParseExchangeText read the lines and adds a digest of the opened text.
 * The parser takes each line through ReadBlock and a Reader and hangs items and services on what
 * was read last, so the sequence of lines matters. The first fault ends the read with a message
 * and no orders.
 */
#include "didodevo/web/exchange_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include <sodium.h>

#include "helpers/pelweb/field_record.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/number_read.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {

namespace fs = std::filesystem;

using Fields = std::map<std::string, std::string>;

struct Block {
  std::string name;
  Fields fields;
};

std::string LineText(int line) { return "Line " + std::to_string(line) + ": "; }

// One whole block, or the reason it is not.
std::optional<Block> ReadBlock(std::string_view text, std::string& why) {
  if (text.size() < 2 || text.front() != '<') {
    why = "not a block";
    return std::nullopt;
  }
  const size_t close = text.find('>');
  Block b;
  // Without a ">" the name comes out empty and the next test refuses it, so close is a real
  // position from there on.
  b.name = std::string(text.substr(1, close == std::string_view::npos ? 0 : close - 1));
  if (b.name != "GAct" && b.name != "GHeader" && b.name != "GItem" && b.name != "GService") {
    why = "unknown block \"" + b.name + "\"";
    return std::nullopt;
  }
  const std::string end = "</" + b.name + ">";
  // The length test keeps the closing tag from overlapping the opening one: "<GAct></GAct>" has 13
  // characters, 6 for the opening tag and 7 for the closing one, and is the shortest GAct block
  // accepted.
  if (text.size() < close + 1 + end.size() || text.substr(text.size() - end.size()) != end) {
    why = "block " + b.name + " not closed";
    return std::nullopt;
  }
  std::string_view body = text.substr(close + 1, text.size() - end.size() - close - 1);
  while (!body.empty()) {
    const size_t stop = body.find("</E>");
    if (body.substr(0, 3) != "<E>" || stop == std::string_view::npos) {
      why = "field not written as <E>code=value</E>";
      return std::nullopt;
    }
    const std::string_view field = body.substr(3, stop - 3);
    // Only the first "=" splits the field, so a value may hold more of them.
    const size_t eq = field.find('=');
    const std::string key(field.substr(0, eq == std::string_view::npos ? field.size() : eq));
    if (eq == std::string_view::npos || !pelweb::IsRecordKey(key) || field.find('<') != std::string_view::npos) {
      why = "field \"" + std::string(field) + "\" is not code=value";
      return std::nullopt;
    }
    if (!b.fields.emplace(key, pelweb::DecodeFieldValue(runtime::AllTrim(field.substr(eq + 1)))).second) {
      why = "field " + key + " given twice";
      return std::nullopt;
    }
    body.remove_prefix(stop + 4);
  }
  return b;
}

std::string Get(const Fields& f, const char* key) {
  auto it = f.find(key);
  return it == f.end() ? std::string() : it->second;
}

// The columns the file's money and quantity numbers go into.
constexpr runtime::NumberColumn kMoney{12, 2};  // DELIVERY COST and NETT, DELSERV COST
constexpr runtime::NumberColumn kUnits{12, 4};  // DELSERV UNITS

// A whole number within [least, most]; the reader's refusal, or a range text.
runtime::NumberRead Whole(const std::string& text, int64_t least, int64_t most) {
  // The width follows the wider bound: 1 to 999999 gives 6 digits, 0 to 7 gives 1, and a negative
  // least adds a place for the sign. One digit would still let 8 and 9 through for 0 to 7, so the
  // range is tested as well.
  const int digits = static_cast<int>(std::to_string(std::max(most, -least)).size());
  runtime::NumberRead n = runtime::ReadNumber(text, {digits + (least < 0 ? 1 : 0), 0});
  // Read whole digits only: "1.5" is no whole number, "1.0" is.
  const size_t point = text.find('.');
  if (n.ok && point != std::string::npos && text.find_first_not_of("0 ", point + 1) != std::string::npos) n.ok = false;
  if (n.ok && (n.value < static_cast<double>(least) || n.value > static_cast<double>(most))) n.ok = false;
  return n;
}

// A value as the refusal shows it: a hostile one cut short.
std::string Shown(const std::string& text) {
  if (text.size() <= 40) return text;
  std::string shown(text, 0, 40);
  shown.append(3, '.');
  return shown;
}

// Reads one block's numbers and keeps the first reason in why. A refused number returns 0, so the
// caller can read on through the block but must look at why before it keeps the result. f_ refers
// to the block's fields, which have to outlive the Reader.
class Reader {
 public:
  Reader(int line, const Fields& f) : line_(line), f_(f) {}
  std::string why;

  int64_t whole(const char* key, int64_t least, int64_t most, const char* what) {
    const runtime::NumberRead v = Whole(Get(f_, key), least, most);
    if (!v.ok && why.empty())
      why = LineText(line_) + what + " (" + key + ") \"" + Shown(Get(f_, key)) + "\" is not a whole number from " +
            std::to_string(least) + " to " + std::to_string(most);
    return v.ok ? static_cast<int64_t>(v.value) : 0;
  }
  double number(const char* key, const char* what, runtime::NumberColumn column) {
    const runtime::NumberRead v = runtime::ReadNumber(Get(f_, key), column);
    if (!v.ok && why.empty()) why = LineText(line_) + what + " (" + key + ") \"" + Shown(Get(f_, key)) + "\" " + v.why;
    return v.ok ? v.value : 0;
  }

 private:
  int line_;
  const Fields& f_;
};

bool IsTrue(const std::string& text) { return runtime::Upper(text) == "TRUE"; }

// Starts from a fresh result, so orders read before the fault are not handed on.
ExchangeRead Refused(std::string why) {
  ExchangeRead r;
  r.message = std::move(why);
  return r;
}

}  // namespace

ExchangeRead ParseExchangeText(std::string_view text) {
  if (text.empty()) return Refused(kEmptyFileText);
  ExchangeRead out;
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    ++line;
    const size_t end = text.find("\r\n", start);
    // The last line needs its CR LF too, so a file cut off in the middle of a line is refused.
    if (end == std::string_view::npos) return Refused(LineText(line) + "the line does not end with CR LF");
    const std::string_view piece = text.substr(start, end - start);
    start = end + 2;
    if (piece.find_first_of("\r\n") != std::string_view::npos)
      return Refused(LineText(line) + "a lone line break inside the line");
    std::string why;
    const std::optional<Block> block = ReadBlock(piece, why);
    if (!block) return Refused(LineText(line) + why);
    Reader r(line, block->fields);
    // GAct has no branch here: ReadBlock has checked its form, and nothing of it is kept.
    if (block->name == "GHeader") {
      ExchangeOrder o;
      o.line = line;
      o.clientRef = static_cast<double>(r.whole("G006", 1, 999999, "the client reference"));
      const std::string due = Get(block->fields, "G045");
      // An empty date travels as the date format with its digits blank
      // ("/  /" once trimmed): no date.
      if (due.find_first_not_of("/ ") != std::string::npos) {
        o.due = runtime::CTOD(due);
        // A text that holds something but gives a blank date is refused, so a mistyped date is not
        // taken for no date.
        if (o.due.isBlank() && r.why.empty())
          r.why = LineText(line) + "the required date (G045) \"" + due + "\" is not a date";
      }
      o.street1 = Get(block->fields, "G050");
      o.street2 = Get(block->fields, "G051");
      o.suburb = Get(block->fields, "G052");
      o.custOrdNo = Get(block->fields, "G046");
      o.cutCom = Get(block->fields, "G055");
      o.refer = Get(block->fields, "G047");
      if (!r.why.empty()) return Refused(r.why);
      out.orders.push_back(std::move(o));
    } else if (block->name == "GItem") {
      if (out.orders.empty()) return Refused(LineText(line) + "an item before the order header");
      ExchangeItem it;
      it.line = line;
      it.productRef = r.whole("G007", 1, 99999999, "the product reference");
      it.length = static_cast<int>(r.whole("G011", 0, 99999, "the length"));
      it.width = static_cast<int>(r.whole("G012", 0, 99999, "the width"));
      it.pieces = static_cast<int>(r.whole("G048", 1, 99999, "the pieces"));
      it.descript = Get(block->fields, "G049");
      const std::string type = Get(block->fields, "G020");
      it.priceType = static_cast<int>(r.whole("G020", 0, 7, "the price type"));
      // 6 lies inside the range that whole allows, so it needs a refusal of its own; a fault found
      // earlier in the item stays the one reported.
      if (r.why.empty() && it.priceType == 6)
        r.why = LineText(line) + "the price type (G020) \"" + type + "\" is not 1 to 5 or 7";
      // Any text in G062 sets this, whatever it says, while the two flags below ask for the word
      // TRUE.
      it.igu = !Get(block->fields, "G062").empty();
      it.unitCost = r.number("G086", "the unit cost", kMoney);
      it.nett = r.number("G083", "the line value", kMoney);
      it.itemFlag = IsTrue(Get(block->fields, "G087"));
      it.cutFlag = IsTrue(Get(block->fields, "G088"));
      if (!r.why.empty()) return Refused(r.why);
      out.orders.back().items.push_back(std::move(it));
    } else if (block->name == "GService") {
      // A new header starts with no items, so a service right after it is refused and not added to
      // the last item of the order before.
      if (out.orders.empty() || out.orders.back().items.empty())
        return Refused(LineText(line) + "a service before its item");
      ExchangeService s;
      s.line = line;
      s.serviceRef = r.whole("G082", 1, 99999999, "the service reference");
      // G055 is the price here but cutCom in a GHeader: a code has its meaning only within its
      // block, so the fields of different blocks must not be mixed.
      s.price = r.number("G055", "the service price", kMoney);
      s.units = r.number("G056", "the units", kUnits);
      s.edges = static_cast<int>(r.whole("G057", 0, 99999, "the edges"));
      s.olength = static_cast<int>(r.whole("G058", 0, 99999, "the length allowance"));
      s.owidth = static_cast<int>(r.whole("G059", 0, 99999, "the width allowance"));
      s.comments = Get(block->fields, "G060");
      s.comment2 = Get(block->fields, "G061");
      if (!r.why.empty()) return Refused(r.why);
      out.orders.back().items.back().services.push_back(std::move(s));
    }
  }
  if (out.orders.empty()) return Refused("No Order Header In The File");
  out.ok = true;
  return out;
}

bool IsExchangeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  // More than 4 characters are asked for, so ".CSI" alone is refused, while "a.csi" passes, the
  // letter case being ignored.
  return name.size() > 4 && runtime::Upper(name.substr(name.size() - 4)) == ".CSI";
}

std::string ExchangeFilePath(const std::string& folder, const std::string& name) {
  if (!IsExchangeFileName(name)) return {};
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
  // Links are resolved before the parent is compared, so a link in the folder that leads to a file
  // elsewhere gives an empty path. weakly_canonical accepts a path that does not exist;
  // is_regular_file then refuses it, and a directory too.
  const fs::path path = fs::weakly_canonical(base / name, ec);
  if (ec || path.parent_path() != base || !fs::is_regular_file(path, ec)) return {};
  return path.string();
}

ExchangeRead ReadExchangeBytes(const std::string& name, const std::string& sealed, std::string_view key) {
  if (sealed.empty()) return Refused(kEmptyFileText);
  const runtime::CryptOpened opened = runtime::CryptOpen(sealed, key);
  if (!opened.ok) return Refused("Cannot Decipher : " + name + ": " + opened.error);
  ExchangeRead read = ParseExchangeText(opened.text);
  // Taken over the opened text, not the sealed bytes, and set even when the parser refused the
  // text; a file that cannot be opened with the key gets none.
  read.digest = ExchangeFileDigest(opened.text);
  return read;
}

std::string ExchangeFileDigest(std::string_view bytes) {
  unsigned char hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // Each byte gives two digits, the high half first: 63 becomes "3f". The 32 bytes of the hash
  // make 64 digits.
  for (unsigned char b : hash) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

ExchangeRead ReadExchangeFile(const std::string& folder, const std::string& name, std::string_view key) {
  if (!IsExchangeFileName(name)) return Refused("Not An Order File : " + name);
  const std::string path = ExchangeFilePath(folder, name);
  if (path.empty()) return Refused("Unable To Read : " + name);
  std::ifstream in(path, std::ios::binary);
  const std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open leaves the stream neither good nor at its end and is refused here. An empty file
  // passes and gets its own message from ReadExchangeBytes.
  if (!in.good() && !in.eof()) return Refused("Unable To Read : " + name);
  return ReadExchangeBytes(name, sealed, key);
}

}  // namespace didodevo::web
