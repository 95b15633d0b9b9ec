#pragma once
// A field's stored bytes to a value and back, for every type the engine
// handles. Texts here are in the table's code page; the caller converts.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

namespace xbase {

// C: the bytes as text (padding kept). N/F: the number (blank or garbage: 0).
// D: the date. L: true for T/t/Y/y. I/B (Visual FoxPro): the number. Other
// types, and M (see MemoPointer): the bytes as text.
runtime::Value DecodeField(const FieldSpec& f, std::string_view bytes);

// The number an N or F field's bytes hold, as DecodeField reads it.
double DecodeNumber(std::string_view bytes);

// The blank value of the field's type (at EOF, for a new record).
runtime::Value BlankValue(const FieldSpec& f);

// Writes v into out (f.length bytes). C: text cut or padded with blanks.
// N: rounded half away from zero to f.decimals, right-aligned; kOverflow
// when wider than the field. D: "YYYYMMDD" or blanks. L: "T"/"F". Nil
// writes the blank. A value of another kind: kInvalidArgument.
Status EncodeField(const FieldSpec& f, const runtime::Value& v, char* out);

// The memo block a memo field's bytes point at: 10 ASCII digits, or 4
// binary little-endian bytes when width is 4. Blank or garbage: 0.
uint32_t MemoPointer(std::string_view bytes);
void PutMemoPointer(uint32_t block, int width, char* out);

}  // namespace xbase
