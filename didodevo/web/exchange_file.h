#pragma once
// The order exchange file: an enciphered, field-encoded text that another
// installation's purchase-order e-mail writes and this one turns into
// orders. After deciphering, each CR LF line is one block:
//   "<GAct>...</GAct>"         the action (not read here)
//   "<GHeader>...</GHeader>"   an order header; the items that follow are its
//   "<GItem>...</GItem>"       one item of the order last opened
//   "<GService>...</GService>" one service of the item last read
// each block holding "<E>" code "=" value "</E>" fields of the record's
// vocabulary (helpers/pelweb/field_record.h).
//
// The file comes from outside, so it is read strictly: a line that is not
// one whole block of a known name, a field that is not "<E>code=value</E>"
// of a known code or that appears twice, a number or date that does not
// read as one, an item before any header or a service before any item
// refuses the whole file with a message naming the line. Nothing of a
// refused file is written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::web {

struct ExchangeService {
  int line = 0;
  int64_t serviceRef = 0;  // G082
  double price = 0;        // G055: used only for a client on its own purchase-order prices
  double units = 0;        // G056
  int edges = 0;           // G057
  int olength = 0;         // G058
  int owidth = 0;          // G059
  std::string comments;    // G060
  std::string comment2;    // G061
};

struct ExchangeItem {
  int line = 0;
  int64_t productRef = 0;  // G007
  int length = 0;          // G011
  int width = 0;           // G012
  int pieces = 0;          // G048
  std::string descript;    // G049
  int priceType = 0;       // G020: 1-4 cut to size, 5 toughened, 7 IGU; 0 the stock's own
  bool igu = false;        // G062 not empty
  double unitCost = 0;     // G086 } used only for a client on its
  double nett = 0;         // G083 } own purchase-order prices
  bool itemFlag = false;   // G087 "TRUE" in any case
  bool cutFlag = false;    // G088 "TRUE" in any case
  std::vector<ExchangeService> services;
};

struct ExchangeOrder {
  int line = 0;
  double clientRef = 0;                  // G006
  runtime::Date due;                     // G045 (dd/mm/yyyy; empty: none)
  std::string street1, street2, suburb;  // G050, G051, G052
  std::string custOrdNo;                 // G046
  std::string cutCom;                    // G055
  std::string refer;                     // G047
  std::vector<ExchangeItem> items;
};

struct ExchangeRead {
  bool ok = false;
  std::string message;  // why the file was refused, naming the line
  std::vector<ExchangeOrder> orders;
  // ReadExchangeBytes: ExchangeFileDigest of the deciphered text, which
  // knows the file again whatever its name, date or sealing.
  std::string digest;
};

inline constexpr char kEmptyFileText[] = "Empty File - Nothing To Add";

// Reads the deciphered text of a file.
ExchangeRead ParseExchangeText(std::string_view text);

// True for a plain file name (no folder, not "." or "..") whose extension
// is ".csi" in any letter case.
bool IsExchangeFileName(std::string_view name);

// The whole path of a plain exchange-file name inside folder (no link out
// of it); empty when the name is not one.
std::string ExchangeFilePath(const std::string& folder, const std::string& name);

// Deciphers under key and parses the bytes of a file.
ExchangeRead ReadExchangeBytes(const std::string& name, const std::string& sealed, std::string_view key);

// The digest that knows a file again: BLAKE2b-256 of the bytes given (the
// file's deciphered text) in lower-case hexadecimal.
std::string ExchangeFileDigest(std::string_view bytes);

// Reads, deciphers under key and parses the file name of folder. A name
// that is not a plain exchange-file name, or that resolves outside the
// folder (a link), is refused unread.
ExchangeRead ReadExchangeFile(const std::string& folder, const std::string& name, std::string_view key);

}  // namespace didodevo::web
