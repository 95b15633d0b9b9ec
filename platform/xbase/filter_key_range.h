#pragma once
// Which part of a tag a filter condition fixes: from the conditions joined
// by .AND. at its top, those that compare the tag's own key expression with
// a constant (UPPER(NAME) = "AB", CODE >= 100, DAT <= {^2024-06-30}) give a
// range of stored keys that holds every record the condition passes. The
// range may hold more (the condition is still tested on each record), never
// fewer.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/xbase/cdx_key.h"
#include "platform/xbase/expr_program.h"

namespace xbase {

// As CdxCursor::SetRange takes it: key >= low, key's first high.size()
// bytes <= high; nullopt is open on that side.
struct KeyRange {
  std::optional<std::string> low, high;
};

// condition: compiled over the table's value context; key: the tag's key
// compiled over its raw context (the same field slots). nullopt when the
// condition fixes no part of the key. Character keys are used only with
// constants of printable ASCII no longer than the key, and key expressions
// that keep each byte where the stored text has it (fields, UPPER, LOWER,
// the trims, DTOS, STR, joins), so the stored bytes and the UTF-8 texts
// order alike against the constant.
std::optional<KeyRange> FilterKeyRange(const expr::Program& condition, const expr::Program& key, CdxKeyKind kind,
                                       uint16_t keyLength);

}  // namespace xbase
