// Table: filter and locate from expression texts.
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"

namespace xbase {

namespace {

// Compiles a condition over the table's UTF-8 values; it must yield a logic.
Status CompileCondition(std::string_view text, const EvalContext& ctx, Expression* out) {
  std::string error;
  std::optional<Expression> e = Expression::Compile(text, ctx, &error);
  if (!e) return Status(Code::kExpression, error);
  if (e->resultType() != 'L' && e->resultType() != 'U')
    return Status(Code::kExpression, "\"" + std::string(text) + "\" is not a condition (it gives a " +
                                         std::string(1, e->resultType()) + " value)");
  *out = std::move(*e);
  return Status::Ok();
}

bool Holds(const Expression& e, const EvalContext& ctx) {
  const runtime::Value v = e.evaluate(ctx);
  return v.isLogic() && v.logic();
}

}  // namespace

Status Table::setFilter(std::string_view expr) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (expr.find_first_not_of(" \t") == std::string_view::npos) {
    clearFilter();
    return Status::Ok();
  }
  Expression e;
  Status s = CompileCondition(expr, m.valueContext, &e);
  if (!s.ok()) {
    m.status = s;
    return s;
  }
  m.filterExpr = std::move(e);
  m.filterText = std::string(expr);
  m.tell(kNotifyFileChange);
  return Status::Ok();
}

void Table::clearFilter() {
  Impl& m = *impl_;
  m.filterExpr = Expression();
  m.filterText.clear();
  if (m.open) m.tell(kNotifyFileChange);
}

const std::string& Table::filter() const { return impl_->filterText; }

bool Table::locate(std::string_view expr) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  Expression e;
  Status s = CompileCondition(expr, m.valueContext, &e);
  if (!s.ok()) return m.fail(s);
  m.locateExpr = std::move(e);
  m.flush();
  uint32_t r = 0;
  m.quiet = true;
  bool hit = false;
  ReadAhead::Walk walk(m.readAhead);
  if (m.walkFirst(&r)) {
    m.goRecord(r);
    m.cursorSynced = true;
    while (m.settleForward()) {
      if (Holds(m.locateExpr, m.valueContext)) {
        hit = true;
        break;
      }
      if (!m.walkNext(&r)) {
        m.setEof();
        break;
      }
      m.goRecord(r);
      m.cursorSynced = true;
    }
  } else {
    m.setEof();
  }
  m.quiet = false;
  m.found = hit;
  m.moved();
  return hit;
}

bool Table::continueLocate() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (m.locateExpr.empty()) return m.fail(Code::kInvalidArgument, "no locate to continue");
  m.flush();
  bool hit = false;
  m.quiet = true;
  uint32_t r = 0;
  ReadAhead::Walk walk(m.readAhead);
  while (!m.eof) {
    if (!m.walkNext(&r)) {
      m.setEof();
      break;
    }
    m.goRecord(r);
    m.cursorSynced = true;
    if (!m.settleForward()) break;
    if (Holds(m.locateExpr, m.valueContext)) {
      hit = true;
      break;
    }
  }
  m.quiet = false;
  m.found = hit;
  m.moved();
  return hit;
}

}  // namespace xbase
