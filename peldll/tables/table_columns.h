// The columns of one table class, made from its .def file: one row per
// column in file order, with its meaning in the row's comment.
//
//   COLUMN_OWN(FIELD, type, width, decimals, caption, help context, role, initial)
//   COLUMN_ON(FIELD, type, width, decimals, shared format, role, initial)
//   COLUMN_OWN_AS(suffix, "FIELD", ...) and COLUMN_ON_AS(suffix, "FIELD", ...):
//     the same, for a format whose name is not <Table>_<FIELD> ("Tables_title")
//   COLUMN_SHARED(FIELD, type, width, decimals, shared format, role, initial)
//     a column that carries a shared format and has no format of its own
//   INDEX_FILE("NAME.CDX"), then TAG(tag, key, condition, ascending) rows:
//     an index file beside the table and its tags in order
//
// The role says how the column is used (ColumnRole); initial is its value on
// a new installation as text, empty for blank. A table's header defines
// TABLE_COLUMNS (the prefix of its formats) and TABLE_COLUMNS_FILE (its .def)
// and includes this file, which declares in the current namespace
//   <prefix>_<FIELD>   the column format of each column, and
//   <prefix>Columns()  the rows in file order, and
//   <prefix>Indexes()  the index files with their tags, for MakeTableDesc.
// There is no include guard: each table's header includes it once, inside
// its namespace, after peldll/tables/column_row.h.

#ifndef PELDLL_TABLE_COLUMNS_MACROS
#define PELDLL_TABLE_COLUMNS_MACROS
#define PELDLL_CAT_(a, b) a##b
#define PELDLL_CAT(a, b) PELDLL_CAT_(a, b)
#define PELDLL_FORMAT(suffix) PELDLL_CAT(TABLE_COLUMNS, PELDLL_CAT(_, suffix))
#endif

#define COLUMN_OWN_AS(suffix, field, type, width, decimals, caption, help, role, initial) \
  inline constexpr ::peldll::ColumnFormat PELDLL_FORMAT(suffix) =                          \
      ::peldll::OwnFormat(field, caption, help, type, width, decimals);
#define COLUMN_ON_AS(suffix, field, type, width, decimals, shared, role, initial) \
  inline constexpr ::peldll::ColumnFormat PELDLL_FORMAT(suffix) = ::peldll::shared;
#define COLUMN_SHARED(f, type, width, decimals, shared, role, initial)
#define INDEX_FILE(file)
#define TAG(tag, key, condition, ascending)
#define COLUMN_OWN(f, ...) COLUMN_OWN_AS(f, #f, __VA_ARGS__)
#define COLUMN_ON(f, ...) COLUMN_ON_AS(f, #f, __VA_ARGS__)
#include TABLE_COLUMNS_FILE
#undef COLUMN_OWN_AS
#undef COLUMN_ON_AS
#undef COLUMN_SHARED

#define COLUMN_OWN_AS(suffix, field, type, width, decimals, caption, help, role, initial) \
  {::peldll::Col(field, type, width, decimals, PELDLL_FORMAT(suffix)), ::peldll::ColumnRole::role, initial},
#define COLUMN_ON_AS(suffix, field, type, width, decimals, shared, role, initial) \
  {::peldll::Col(field, type, width, decimals, PELDLL_FORMAT(suffix)), ::peldll::ColumnRole::role, initial},
#define COLUMN_SHARED(f, type, width, decimals, shared, role, initial) \
  {::peldll::Col(#f, type, width, decimals, ::peldll::shared), ::peldll::ColumnRole::role, initial},
inline constexpr ::peldll::ColumnRow PELDLL_CAT(TABLE_COLUMNS, ColumnRows)[] = {
#include TABLE_COLUMNS_FILE
};
#undef COLUMN_OWN_AS
#undef COLUMN_ON_AS
#undef COLUMN_SHARED
#undef INDEX_FILE
#undef TAG

inline std::span<const ::peldll::ColumnRow> PELDLL_CAT(TABLE_COLUMNS, Columns)() {
  return PELDLL_CAT(TABLE_COLUMNS, ColumnRows);
}

#define COLUMN_OWN_AS(...)
#define COLUMN_ON_AS(...)
#define COLUMN_SHARED(...)
#define INDEX_FILE(file) indexes.push_back(::peldll::IndexDesc{file, "", {}});
#define TAG(tag, key, condition, ascending) indexes.back().orders.push_back({tag, key, condition, ascending});
inline std::vector<::peldll::IndexDesc> PELDLL_CAT(TABLE_COLUMNS, Indexes)() {
  std::vector<::peldll::IndexDesc> indexes;
#include TABLE_COLUMNS_FILE
  return indexes;
}
#undef COLUMN_OWN_AS
#undef COLUMN_ON_AS
#undef COLUMN_SHARED
#undef INDEX_FILE
#undef TAG
#undef COLUMN_OWN
#undef COLUMN_ON

#undef TABLE_COLUMNS
#undef TABLE_COLUMNS_FILE
