#include "platform/xbase/table_context.h"

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"

namespace xbase {

const std::string& TableContext::buffer() const {
  if (buf_) return *buf_;
  impl_->load();
  return impl_->rec;
}

int TableContext::resolveField(std::string_view alias, std::string_view name) const {
  if (!alias.empty() && runtime::Upper(runtime::AllTrim(alias)) != impl_->self->name()) return -1;
  return impl_->self->fieldPos(name) - 1;
}

char TableContext::fieldType(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= impl_->fields.size()) return 'U';
  const char t = impl_->fields[static_cast<size_t>(slot)].type;
  switch (t) {
    case 'C':
    case 'N':
    case 'D':
    case 'L':
    case 'M':
      return t;
    case 'F':
    case 'I':
    case 'B':
      return 'N';
    default:
      return 'U';
  }
}

runtime::Value TableContext::fieldValue(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= impl_->fields.size()) return {};
  return impl_->fieldValue(slot, buffer(), raw_);
}

bool TableContext::isDeleted() const {
  const std::string& b = buffer();
  return !b.empty() && b[0] == '*';
}

uint32_t TableContext::recordNumber() const { return buf_ ? bufRecno_ : impl_->self->recNo(); }

}  // namespace xbase
