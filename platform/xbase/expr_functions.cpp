// The function table. Every entry is pure: its result depends on its
// arguments alone, so calls on constants are computed at compile time.
#include "platform/xbase/expr_functions.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"

namespace xbase::expr {

namespace {

using runtime::Value;
using Args = const Value* const*;

// A count that builds a text (SPACE(n), PADR(s, n)); false beyond the bound.
bool BuiltLength(double n, int* out, std::string* why) {
  *out = ToInt(n);
  if (*out > kMaxBuiltText) {
    *why = "Text length out of range";
    return false;
  }
  return true;
}

char FillOf(Args args, int argc) { return argc > 2 && !args[2]->text().empty() ? args[2]->text()[0] : ' '; }

template <std::string (*F)(std::string_view)>
bool TextToText(Args a, int, Value* out, std::string*) {
  *out = F(a[0]->text());
  return true;
}

template <std::string (*F)(std::string_view, int, char)>
bool Pad(Args a, int argc, Value* out, std::string* why) {
  int width;
  if (!BuiltLength(a[1]->number(), &width, why)) return false;
  *out = F(a[0]->text(), width, FillOf(a, argc));
  return true;
}

template <std::string (*F)(double, double, int)>
bool Number3(Args a, int argc, Value* out, std::string* why) {
  // Below 1 the runtime takes its default width.
  double width = argc > 1 ? std::max(a[1]->number(), 0.0) : 0.0;
  if (width > kMaxBuiltText) {
    *why = "Width out of range";
    return false;
  }
  *out = F(a[0]->number(), width, argc > 2 ? ToInt(a[2]->number()) : 0);
  return true;
}

bool Str(Args a, int argc, Value* out, std::string* why) {
  if (argc == 1) {
    *out = runtime::Str(a[0]->number());
    return true;
  }
  return Number3<runtime::Str>(a, argc, out, why);
}

std::string StrZero(double n, double width, int decimals) { return runtime::StrZero(n, ToInt(width), decimals); }

template <int (runtime::Date::*F)() const>
bool DatePart(Args a, int, Value* out, std::string*) {
  *out = (a[0]->date().*F)();
  return true;
}

bool Extreme(Args a, Value* out, bool max) {
  int c = runtime::Compare(*a[0], *a[1]);
  *out = (max ? c >= 0 : c <= 0) ? *a[0] : *a[1];
  return true;
}

constexpr uint8_t kNumOrDate = kNumber | kDate;

const Function kFunctions[] = {
    {"ABS",
     Op::kCall,
     1,
     1,
     {kNumber},
     'N',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = std::fabs(a[0]->number());
       return true;
     }},
    {"ALLTRIM", Op::kCall, 1, 1, {kText}, 'C', false, TextToText<runtime::AllTrim>},
    {"AT",
     Op::kCall,
     2,
     2,
     {kText, kText},
     'N',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::At(a[0]->text(), a[1]->text());
       return true;
     }},
    {"CTOD",
     Op::kCall,
     1,
     1,
     {kText},
     'D',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::CTOD(a[0]->text());
       return true;
     }},
    {"DATE", Op::kToday, 0, 0, {}, 'D', false, nullptr},
    {"DAY", Op::kCall, 1, 1, {kDate}, 'N', false, DatePart<&runtime::Date::day>},
    {"DELETED", Op::kDeleted, 0, 0, {}, 'L', false, nullptr},
    {"DTOC",
     Op::kCall,
     1,
     1,
     {kDate},
     'C',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::DTOC(a[0]->date());
       return true;
     }},
    {"DTOS",
     Op::kCall,
     1,
     1,
     {kDate},
     'C',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::DTOS(a[0]->date());
       return true;
     }},
    {"EMPTY",
     Op::kCall,
     1,
     1,
     {kAnyType},
     'L',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = a[0]->isEmpty();
       return true;
     }},
    {"IF", Op::kIif, 3, 3, {kLogic, kAnyType, kAnyType}, 'U', false, nullptr},
    {"IIF", Op::kIif, 3, 3, {kLogic, kAnyType, kAnyType}, 'U', false, nullptr},
    {"INT",
     Op::kCall,
     1,
     1,
     {kNumber},
     'N',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::Int(a[0]->number());
       return true;
     }},
    {"LEFT",
     Op::kCall,
     2,
     2,
     {kText, kNumber},
     'C',
     false,
     [](Args a, int, Value* out, std::string*) {
       // By bytes, as other engines cut a key's stored bytes.
       const int n = ToInt(a[1]->number());
       *out = a[0]->text().substr(0, n > 0 ? static_cast<size_t>(n) : 0);
       return true;
     }},
    {"LEN",
     Op::kCall,
     1,
     1,
     {kText},
     'N',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = static_cast<double>(a[0]->text().size());
       return true;
     }},
    {"LOWER", Op::kCall, 1, 1, {kText}, 'C', false, TextToText<runtime::Lower>},
    {"LTRIM", Op::kCall, 1, 1, {kText}, 'C', false, TextToText<runtime::LTrim>},
    {"MAX",
     Op::kCall,
     2,
     2,
     {kNumOrDate, kNumOrDate},
     '1',
     true,
     [](Args a, int, Value* out, std::string*) { return Extreme(a, out, true); }},
    {"MIN",
     Op::kCall,
     2,
     2,
     {kNumOrDate, kNumOrDate},
     '1',
     true,
     [](Args a, int, Value* out, std::string*) { return Extreme(a, out, false); }},
    {"MONTH", Op::kCall, 1, 1, {kDate}, 'N', false, DatePart<&runtime::Date::month>},
    {"NTRIM",
     Op::kCall,
     1,
     1,
     {kNumber},
     'C',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::NTrim(a[0]->number());
       return true;
     }},
    {"PADC", Op::kCall, 2, 3, {kText, kNumber, kText}, 'C', false, Pad<runtime::PadC>},
    {"PADL", Op::kCall, 2, 3, {kText, kNumber, kText}, 'C', false, Pad<runtime::PadL>},
    {"PADR", Op::kCall, 2, 3, {kText, kNumber, kText}, 'C', false, Pad<runtime::PadR>},
    {"RECNO", Op::kRecNo, 0, 0, {}, 'N', false, nullptr},
    {"REPLICATE",
     Op::kCall,
     2,
     2,
     {kText, kNumber},
     'C',
     false,
     [](Args a, int, Value* out, std::string* why) {
       int count = ToInt(a[1]->number());
       if (count <= 0 || a[0]->text().empty()) {
         *out = std::string();
         return true;
       }
       if (a[0]->text().size() > static_cast<size_t>(kMaxBuiltText / count)) {
         *why = "Text length out of range";
         return false;
       }
       *out = runtime::Replicate(a[0]->text(), count);
       return true;
     }},
    {"RIGHT",
     Op::kCall,
     2,
     2,
     {kText, kNumber},
     'C',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::Right(a[0]->text(), ToInt(a[1]->number()));
       return true;
     }},
    {"ROUND",
     Op::kCall,
     2,
     2,
     {kNumber, kNumber},
     'N',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::Round(a[0]->number(), ToInt(a[1]->number()));
       return true;
     }},
    {"RTRIM", Op::kCall, 1, 1, {kText}, 'C', false, TextToText<runtime::Trim>},
    {"SPACE",
     Op::kCall,
     1,
     1,
     {kNumber},
     'C',
     false,
     [](Args a, int, Value* out, std::string* why) {
       int count;
       if (!BuiltLength(a[0]->number(), &count, why)) return false;
       *out = runtime::Space(count);
       return true;
     }},
    {"STOD",
     Op::kCall,
     1,
     1,
     {kText},
     'D',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::STOD(a[0]->text());
       return true;
     }},
    {"STR", Op::kCall, 1, 3, {kNumber, kNumber, kNumber}, 'C', false, Str},
    {"STRZERO", Op::kCall, 1, 3, {kNumber, kNumber, kNumber}, 'C', false, Number3<StrZero>},
    {"SUBSTR",
     Op::kCall,
     2,
     3,
     {kText, kNumber, kNumber},
     'C',
     false,
     [](Args a, int argc, Value* out, std::string*) {
       int start = ToInt(a[1]->number());
       *out = argc > 2 ? runtime::SubStr(a[0]->text(), start, ToInt(a[2]->number()))
                       : runtime::SubStr(a[0]->text(), start);
       return true;
     }},
    {"TRANSFORM",
     Op::kCall,
     2,
     2,
     {kAnyType, kText},
     'C',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::Transform(*a[0], a[1]->text());
       return true;
     }},
    {"TRIM", Op::kCall, 1, 1, {kText}, 'C', false, TextToText<runtime::Trim>},
    {"UPPER", Op::kCall, 1, 1, {kText}, 'C', false, TextToText<runtime::Upper>},
    {"VAL",
     Op::kCall,
     1,
     1,
     {kText},
     'N',
     false,
     [](Args a, int, Value* out, std::string*) {
       *out = runtime::Val(a[0]->text());
       return true;
     }},
    {"YEAR", Op::kCall, 1, 1, {kDate}, 'N', false, DatePart<&runtime::Date::year>},
};

constexpr int kAbbreviation = 4;

bool IsAbbreviation(std::string_view name, std::string_view full) {
  return name.size() >= kAbbreviation && name.size() < full.size() &&
         runtime::SameName(name, full.substr(0, name.size()));
}

}  // namespace

uint8_t TypeBit(char type) {
  switch (type) {
    case 'C':
      return kText;
    case 'N':
      return kNumber;
    case 'D':
      return kDate;
    case 'L':
      return kLogic;
    default:
      return 0;
  }
}

const Function* FindFunction(std::string_view name) {
  for (const Function& f : kFunctions)
    if (runtime::SameName(name, f.name)) return &f;
  // No two names share their first four letters, so an abbreviation is unique.
  for (const Function& f : kFunctions)
    if (IsAbbreviation(name, f.name)) return &f;
  return nullptr;
}

bool CheckArguments(const Function& f, const char* types, int argc, bool final, std::string* why) {
  for (int i = 0; i < argc; ++i) {
    if (types[i] == 'U' && !final) continue;
    if ((TypeBit(types[i]) & f.argTypes[i]) == 0) {
      *why = std::string("Type mismatch: ") + TypeName(types[i]) + " as argument " + std::to_string(i + 1) + " of " +
             f.name;
      return false;
    }
  }
  if (f.sameTypes && argc == 2 && types[0] != types[1] && types[0] != 'U' && types[1] != 'U') {
    *why = std::string("Type mismatch: ") + TypeName(types[0]) + " and " + TypeName(types[1]) + " as arguments of " +
           f.name;
    return false;
  }
  return true;
}

int FunctionCount() { return static_cast<int>(std::size(kFunctions)); }

const Function& FunctionAt(int index) { return kFunctions[index]; }

int FunctionIndex(const Function& f) { return static_cast<int>(&f - kFunctions); }

}  // namespace xbase::expr
