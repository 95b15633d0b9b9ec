#pragma once
// What the grid kit evaluates against a row source: condition and computed
// column texts over the current row of any xbase::DataServer, and the
// engine object behind a server (for filters, scopes and direction).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/data_server.h"
#include "platform/xbase/expr_context.h"
#include "platform/xbase/expr_expression.h"

namespace xbase {
class Table;
class MemTable;
}  // namespace xbase

namespace grid {

// The current row of a server as an expression context. Besides the
// server's fields it knows three names that grids use in conditions:
// RECNO (the record number), DELETED (the deleted flag) and ORDERKEYNO (the
// row's position in the current order; the caller sets it with
// setOrderPosition while it reads a page of rows, or the server's keyNo()
// is asked). A field of the server of the same name wins.
class ServerContext final : public xbase::EvalContext {
 public:
  explicit ServerContext(xbase::DataServer& server) : server_(&server) {}

  void setOrderPosition(std::optional<uint32_t> position) { position_ = position; }

  int resolveField(std::string_view alias, std::string_view name) const override;
  char fieldType(int slot) const override;
  runtime::Value fieldValue(int slot) const override;
  bool isDeleted() const override;
  uint32_t recordNumber() const override;

 private:
  xbase::DataServer* server_;
  std::optional<uint32_t> position_;
};

// A condition or value text as the grids write it, made fit for the
// expression language: "Server:orderkeyno()" becomes server:ORDERKEYNO and
// "Server:FIELDGET(#name)" becomes server:name.
std::string NormaliseServerText(std::string_view text);

// Compiles text (after NormaliseServerText) against server's row; nullopt
// and *error when it does not compile.
std::optional<xbase::Expression> CompileOnServer(xbase::DataServer& server, std::string_view text,
                                                 std::string* error = nullptr);

// The engine object behind a server: the server itself when it is a Table
// or a MemTable, else what a registered resolver finds (the table library
// registers one for its table objects). Both null for any other server.
struct Engine {
  xbase::Table* table = nullptr;
  xbase::MemTable* mem = nullptr;
  explicit operator bool() const { return table || mem; }
};
using EngineResolver = std::function<Engine(xbase::DataServer&)>;
void RegisterEngineResolver(EngineResolver resolver);
Engine EngineOf(xbase::DataServer& server);

// Filter text, direction and scope of the server's current order, read
// through its engine; empty/false/nil for a server without one.
std::string FilterOf(xbase::DataServer& server);
bool SetFilterOn(xbase::DataServer& server, std::string_view expr, std::string* error = nullptr);
bool DescendingOf(xbase::DataServer& server);
bool SetDescendingOn(xbase::DataServer& server, bool descending);
bool LocateOn(xbase::DataServer& server, std::string_view expr);
bool ContinueOn(xbase::DataServer& server);
bool HasContinue(xbase::DataServer& server);

}  // namespace grid
