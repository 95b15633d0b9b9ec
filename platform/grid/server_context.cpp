#include "platform/grid/server_context.h"

#include <cctype>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/table.h"

namespace grid {

namespace {

// Slots past the server's fields.
constexpr int kRecnoSlot = 1 << 20;
constexpr int kDeletedSlot = kRecnoSlot + 1;
constexpr int kKeyNoSlot = kRecnoSlot + 2;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::vector<EngineResolver>& Resolvers() {
  static std::vector<EngineResolver> resolvers;
  return resolvers;
}

}  // namespace

int ServerContext::resolveField(std::string_view alias, std::string_view name) const {
  if (!alias.empty() && !SameName(alias, "FIELD")) return -1;
  const int pos = server_->fieldPos(name);
  if (pos > 0) return pos;
  if (SameName(name, "RECNO")) return kRecnoSlot;
  if (SameName(name, "DELETED")) return kDeletedSlot;
  if (SameName(name, "ORDERKEYNO")) return kKeyNoSlot;
  return -1;
}

char ServerContext::fieldType(int slot) const {
  if (slot == kRecnoSlot || slot == kKeyNoSlot) return 'N';
  if (slot == kDeletedSlot) return 'L';
  if (slot < 1 || slot > server_->fieldCount()) return 'U';
  return server_->field(slot).type;
}

runtime::Value ServerContext::fieldValue(int slot) const {
  if (slot == kRecnoSlot) return runtime::Value(static_cast<double>(server_->recNo()));
  if (slot == kDeletedSlot) return runtime::Value(server_->deleted());
  if (slot == kKeyNoSlot) {
    return runtime::Value(static_cast<double>(position_ ? *position_ : server_->keyNo()));
  }
  return server_->fieldGet(slot);
}

bool ServerContext::isDeleted() const { return server_->deleted(); }
uint32_t ServerContext::recordNumber() const { return server_->recNo(); }

std::string NormaliseServerText(std::string_view text) {
  std::string out;
  const std::string upper = runtime::Upper(text);
  size_t i = 0;
  while (i < text.size()) {
    if (upper.compare(i, 7, "SERVER:") == 0) {
      size_t j = i + 7;
      if (upper.compare(j, 12, "ORDERKEYNO()") == 0) {
        out += "server:ORDERKEYNO";
        i = j + 12;
        continue;
      }
      if (upper.compare(j, 10, "FIELDGET(#") == 0) {
        const size_t close = text.find(')', j + 10);
        if (close != std::string_view::npos) {
          out += "server:";
          out += runtime::AllTrim(text.substr(j + 10, close - j - 10));
          i = close + 1;
          continue;
        }
      }
      if (upper.compare(j, 7, "RECNO()") == 0) {
        out += "server:RECNO";
        i = j + 7;
        continue;
      }
      if (upper.compare(j, 9, "DELETED()") == 0) {
        out += "server:DELETED";
        i = j + 9;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::optional<xbase::Expression> CompileOnServer(xbase::DataServer& server, std::string_view text, std::string* error) {
  ServerContext ctx(server);
  ctx.setOrderPosition(1);
  return xbase::Expression::Compile(NormaliseServerText(text), ctx, error);
}

void RegisterEngineResolver(EngineResolver resolver) {
  if (resolver) Resolvers().push_back(std::move(resolver));
}

Engine EngineOf(xbase::DataServer& server) {
  Engine e;
  e.table = dynamic_cast<xbase::Table*>(&server);
  e.mem = dynamic_cast<xbase::MemTable*>(&server);
  if (e) return e;
  for (const EngineResolver& r : Resolvers()) {
    e = r(server);
    if (e) return e;
  }
  return e;
}

std::string FilterOf(xbase::DataServer& server) {
  const Engine e = EngineOf(server);
  if (e.table) return e.table->filter();
  if (e.mem) return e.mem->filter();
  return {};
}

bool SetFilterOn(xbase::DataServer& server, std::string_view expr, std::string* error) {
  const Engine e = EngineOf(server);
  xbase::Status s(xbase::Code::kNotSupported, "the server has no filter");
  if (e.table) s = e.table->setFilter(expr);
  if (e.mem) s = e.mem->setFilter(expr);
  if (!s.ok() && error) *error = s.message();
  return s.ok();
}

bool DescendingOf(xbase::DataServer& server) {
  const Engine e = EngineOf(server);
  if (e.table) return e.table->descending();
  if (e.mem) return e.mem->descending();
  return false;
}

bool SetDescendingOn(xbase::DataServer& server, bool descending) {
  const Engine e = EngineOf(server);
  if (e.table) return e.table->setDescending(descending);
  if (e.mem) return e.mem->setDescending(descending);
  return false;
}

bool LocateOn(xbase::DataServer& server, std::string_view expr) {
  const Engine e = EngineOf(server);
  if (e.table) return e.table->locate(expr);
  if (e.mem) return e.mem->locate(expr);
  return false;
}

bool ContinueOn(xbase::DataServer& server) {
  const Engine e = EngineOf(server);
  if (e.table) return e.table->continueLocate();
  if (e.mem) return e.mem->continueLocate();
  return false;
}

bool HasContinue(xbase::DataServer& server) { return static_cast<bool>(EngineOf(server)); }

}  // namespace grid
