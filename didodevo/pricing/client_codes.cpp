#include "didodevo/pricing/client_codes.h"

#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {
namespace {

long Whole(xbase::DataServer& t, std::string_view column) {
  const runtime::Value v = t.fieldGet(column);
  return v.isNumber() ? static_cast<long>(v.number()) : 0;
}

std::string Key(std::string_view reference) { return runtime::Upper(runtime::AllTrim(reference)); }

// Whether the client has a live row of the item under that reference. The
// "reference" tag finds the client's rows of the reference; without it the
// file is walked.
bool HasCode(peldll::TableObject& t, const CodeColumns& columns, long client, long item, const std::string& ref) {
  auto same = [&] {
    return !t.deleted() && Whole(t, "CLIENTREF") == client && Whole(t, columns.item) == item &&
           Key(t.fieldGet("REFERENCE").text()) == ref;
  };
  if (!t.setOrder("reference")) {
    (void)t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip()) {
      if (same()) return true;
    }
    return false;
  }
  // A text seek matches every key that begins with the sought text, so the
  // rows found are compared in full.
  if (!t.seek(runtime::Value(runtime::Str(client, 6) + ref))) return false;
  for (; !t.eof() && Whole(t, "CLIENTREF") == client; t.skip()) {
    if (Key(t.fieldGet("REFERENCE").text()).compare(0, ref.size(), ref) != 0) break;
    if (same()) return true;
  }
  return false;
}

// The text cut to the column's width in characters (a copy for display).
std::string CutTo(peldll::TableObject& t, std::string_view column, const std::string& text) {
  const int pos = t.fieldPos(column);
  if (pos <= 0) return text;
  const size_t width = static_cast<size_t>(t.field(pos).length);
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == width) return text.substr(0, i);
  }
  return text;
}

}  // namespace

xbase::Status AddClientCode(peldll::TableObject& codes, const CodeColumns& columns, const ClientCode& code) {
  const long client = static_cast<long>(code.client);
  const long item = static_cast<long>(code.item);
  const std::string ref = Key(code.reference);
  if (client <= 0 || item <= 0 || ref.empty())
    return {xbase::Code::kInvalidArgument, "A code needs its item and reference"};
  if (!codes.isOpen()) return codes.status().ok() ? xbase::Status::Error("The code table is not open") : codes.status();
  const pel3dll::TableRef target(codes);
  // The look-up, the append and the code are decided under the file lock:
  // no other workstation adds the same code meanwhile.
  pel3dll::ScopedChange change(nullptr, nullptr, true);
  if (!change.holdFile(target)) {
    return change.failure();  // "in use", or the kept journal it waits on
  }
  const int order = codes.orderNumber();
  const bool duplicate = HasCode(codes, columns, client, item, ref);
  (void)codes.setOrder(order);
  if (duplicate) return {xbase::Code::kExists, std::string(kDuplicateCode)};
  const uint32_t added = change.append(target);
  if (added == 0) return change.failure();
  const bool written =
      codes.fieldPut("REFERENCE", runtime::Value(CutTo(codes, "REFERENCE", runtime::AllTrim(code.reference)))) &&
      codes.fieldPut(columns.item, runtime::Value(code.item)) &&
      codes.fieldPut(columns.text, runtime::Value(CutTo(codes, columns.text, runtime::AllTrim(code.text)))) &&
      codes.fieldPut("CLIENTREF", runtime::Value(code.client));
  if (!change.wrote(written, target)) {
    const xbase::Status why = change.failure();
    return why.ok() ? xbase::Status::Error("The code could not be written") : why;
  }
  if (!change.commit()) return change.failure();
  (void)codes.goTo(added);
  return {};
}

xbase::Status LimitToClient(peldll::TableObject& client, peldll::TableObject& page) {
  return client.table().setRelation(page.table(), "Str(clientref,6)", true);
}

}  // namespace didodevo::pricing
