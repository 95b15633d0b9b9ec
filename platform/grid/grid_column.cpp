#include "platform/grid/grid_column.h"

#include <memory>

#include "platform/richtext/plain_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/runtime/strfuncs.h"

namespace grid {

GridColumn::GridColumn(xbase::DataServer& server, int fieldPos) : fieldPos_(fieldPos) {
  spec_ = server.field(fieldPos);
  name_ = runtime::Upper(spec_.name);
  fieldName_ = name_;
  caption_ = QString::fromStdString(runtime::Proper(spec_.name));
  if (spec_.type == 'M') wordBreak_ = true;
}

GridColumn::GridColumn(std::string name, char type, ValueFunction value)
    : name_(runtime::Upper(name)), value_(std::move(value)) {
  spec_.name = name_;
  spec_.type = type;
  spec_.length = type == 'L' ? 1 : type == 'D' ? 8 : 10;
  caption_ = QString::fromStdString(name);
}

bool GridColumn::propertyExist(std::string_view name) const { return properties_.count(runtime::Upper(name)) > 0; }

runtime::Value GridColumn::propertyGet(std::string_view name) const {
  auto it = properties_.find(runtime::Upper(name));
  return it == properties_.end() ? runtime::Value() : it->second;
}

void GridColumn::propertyPut(std::string_view name, runtime::Value value) {
  properties_[runtime::Upper(name)] = std::move(value);
}

runtime::Value GridColumn::value(xbase::DataServer& server) const {
  if (value_) return value_(server);
  return server.fieldGet(fieldPos_);
}

QString GridColumn::display(const runtime::Value& v) const {
  if (suspendEmpty_ && v.isEmpty()) return {};
  if (v.isLogic()) return v.logic() ? QStringLiteral("T") : QStringLiteral("F");
  if (v.isText()) {
    const std::string& t = v.text();
    // A note kept as RTF is shown as it reads, never its markup; its edits
    // go through the windows' rich-text editor, not the cell.
    if (richtext::LooksLikeRtf(t)) return QString::fromStdString(richtext::PlainText(t));
    if (picture_.empty()) return QString::fromStdString(spec_.type == 'M' ? t : runtime::Trim(t));
    return QString::fromStdString(runtime::Trim(runtime::Transform(v, picture_)));
  }
  if (v.isNumber() && picture_.empty() && fieldPos_ > 0 && spec_.type == 'N') {
    // The field's own width and decimals, as the table stores it.
    return QString::fromStdString(runtime::AllTrim(runtime::Str(v.number(), spec_.length, spec_.decimals)));
  }
  return QString::fromStdString(runtime::AllTrim(runtime::Transform(v, picture_)));
}

GridColumn ExpressionColumn(xbase::DataServer& server, std::string name, std::string_view text, std::string* error) {
  std::optional<xbase::Expression> e = CompileOnServer(server, text, error);
  if (!e) {
    return GridColumn(std::move(name), 'C', [](xbase::DataServer&) { return runtime::Value(std::string()); });
  }
  auto expr = std::make_shared<xbase::Expression>(std::move(*e));
  const char type = expr->resultType() == 'U' ? 'C' : expr->resultType();
  return GridColumn(std::move(name), type, [expr](xbase::DataServer& s) {
    ServerContext ctx(s);
    runtime::Value v = expr->evaluate(ctx);
    return v;
  });
}

}  // namespace grid
