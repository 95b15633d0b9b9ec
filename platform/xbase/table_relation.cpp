// Table: relations to child tables, plain (the child seeks the parent's key)
// and selective (the child is scoped to it).
#include <algorithm>

#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"

namespace xbase {

Status Table::setRelation(Table& child, std::string_view keyExpr, bool selective) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (&child == this || !child.isOpen()) {
    m.status = Status(Code::kInvalidArgument, "a relation needs another open table as its child");
    return m.status;
  }
  std::string error;
  std::optional<Expression> e = Expression::Compile(keyExpr, m.rawContext, &error);
  if (!e) {
    m.status = Status(Code::kExpression, error);
    return m.status;
  }
  m.children.push_back(Relation{&child, std::move(*e), selective});
  child.impl_->parents.push_back(this);
  m.relateChildren();
  return Status::Ok();
}

void Table::clearRelations() {
  Impl& m = *impl_;
  for (Relation& r : m.children) {
    auto& ps = r.child->impl_->parents;
    ps.erase(std::remove(ps.begin(), ps.end(), this), ps.end());
  }
  m.children.clear();
}

void Table::Impl::dropRelations() {
  self->clearRelations();
  const std::vector<Table*> ps = parents;
  for (Table* p : ps) {
    auto& cs = p->impl_->children;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [this](const Relation& r) { return r.child == self; }), cs.end());
  }
  parents.clear();
}

void Table::Impl::relateChildren() {
  if (relating || children.empty()) return;
  relating = true;
  for (Relation& r : children) {
    // At EOF the fields are blank, so the child looks for blank keys.
    const runtime::Value key = r.key.evaluate(rawContext);
    r.child->impl_->relateTo(key, r.selective);
  }
  relating = false;
}

}  // namespace xbase
