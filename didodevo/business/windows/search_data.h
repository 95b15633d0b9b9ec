#pragma once
// SEARCHDATA: the numbered merge fields of letters and e-mail templates (a
// marker, "#" or "~" in mode 3, followed by a number 0 to 50), their labels,
// the substitution of every field in a text, and a postal address in
// lines. Client fields read the client record given, contact fields the
// contact record given (either may be absent or past its end: its fields
// are then empty).
//
// The substitution is one pass: text that a field brings in is never read
// again for keys, so client data holding "#3" stays "#3". A stored letter
// that is RTF is read, merged over its text and written again, so a value's
// "\", "{" and "}" (and any non-ASCII) are text there, never markup.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/xbase/data_server.h"

namespace didodevo {

struct MergeSources {
  xbase::DataServer* client = nullptr;
  xbase::DataServer* contact = nullptr;
  // Texts of codes kept elsewhere; each defaults to the program's own
  // look-up (payment terms code table, contact positions, the sales person
  // of a pay number), and a test may replace it.
  std::function<std::string(double)> termsText;
  std::function<std::string(double)> positionText;
  std::function<std::string(double)> salesPerson;
};

// kRtf: a stored letter, RTF or plain text by its look.
enum class MergeTarget { kPlain, kRtf };

class SEARCHDATA {
 public:
  // The value (value true) or label of field n, trimmed. An unused number's
  // label is "To Be Allocated", or empty with noDefault.
  static std::string HASHEVAL(int n, bool value, bool noDefault, const MergeSources& sources);
  // The text with every merge field replaced, in one pass; values in proper
  // case when proper is true.
  static std::string HASHPROC(const std::string& text, int mode, bool proper, const MergeSources& sources,
                              MergeTarget target = MergeTarget::kPlain);
  // {number, label} of every used field,
  // from 42 down to 0, labels in proper case.
  static std::vector<std::pair<int, std::string>> HASHLABEL();
  // The address: street lines and "suburb state postcode", parted by "\n"
  // (paragraphs of a merged RTF letter).
  static std::string COMPOSEADDRESS(const std::string& street1, const std::string& street2, const std::string& suburb,
                                    const std::string& state, const std::string& postCode);
};

}  // namespace didodevo
