// The typed read and write accessor of every column of a table class, made
// from its .def file: included inside the class body after
//   #define TYPED_COLUMNS "didodevo/data/services/cliserv.def"
// it declares, per column FIELD,
//   FIELD()        the current row's value: long for N without decimals,
//                  double for N with decimals, bool for L, the stored text
//                  (trailing blanks kept) for C;
//   FIELD(value)   writes the value into the current row; false when it
//                  does not fit the column (too wide: an error, nothing
//                  written, never a cut) or the row is not held.
// Neither locks nor commits: the writer holds the row. The including
// header includes column_values.h first, outside the class.

#define DIDODEVO_TYPED_COLUMN(f, kind, decimals)                                          \
  ::didodevo::services::ColumnValueT<kind, decimals> f() {                                \
    return ::didodevo::services::ReadColumn<kind, decimals>(*this, #f);                   \
  }                                                                                       \
  [[nodiscard]] bool f(const ::didodevo::services::ColumnValueT<kind, decimals>& value) { \
    return ::didodevo::services::WriteColumn(*this, #f, ::runtime::Value(value));         \
  }
#define COLUMN_OWN(f, kind, width, decimals, ...) DIDODEVO_TYPED_COLUMN(f, kind, decimals)
#define COLUMN_ON(f, kind, width, decimals, ...) DIDODEVO_TYPED_COLUMN(f, kind, decimals)
#define COLUMN_OWN_ON(f, kind, width, decimals, ...) DIDODEVO_TYPED_COLUMN(f, kind, decimals)
#define INDEX_FILE(file)
#define TAG(...)
#define TAG_UNIQUE(...)
#define TABLE_FILE(...)
#include TYPED_COLUMNS
#undef COLUMN_OWN
#undef COLUMN_ON
#undef COLUMN_OWN_ON
#undef INDEX_FILE
#undef TAG
#undef TAG_UNIQUE
#undef TABLE_FILE
#undef DIDODEVO_TYPED_COLUMN
#undef TYPED_COLUMNS
