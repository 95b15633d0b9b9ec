#pragma once
// Linear bar codes for labels: Code 39 and Code 128 (code set B), as widths
// in modules, bar first, alternating bar and space, without quiet zones.
// The painter scales the modules to the element's box.
#include <string_view>
#include <vector>

#include "platform/report/layout.h"

namespace report {

// Code 39 with its start and stop characters, narrow 1, wide 3, one narrow
// space between characters. Letters are taken in upper case. Text framed in
// asterisks ("*123456*") is the data between them, the asterisks being the
// code's start and stop. Empty when the data holds a character outside 0-9
// A-Z - . space $ / + %.
std::vector<int> EncodeCode39(std::string_view text);

// Code 128, code set B, with its check character and stop pattern. Empty
// when the text holds a character outside ASCII 32 to 126, or is empty.
std::vector<int> EncodeCode128(std::string_view text);

std::vector<int> EncodeBarcode(Symbology symbology, std::string_view text);

}  // namespace report
