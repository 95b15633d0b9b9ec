// The columns of one table class, made from its .def file: one row per
// column in file order, with its meaning in the row's comment.
//
//   COLUMN_OWN(FIELD, type, width, decimals, caption, help context, role, initial)
//   COLUMN_ON(FIELD, type, width, decimals, shared format, role, initial)
//   COLUMN_OWN_AS(suffix, "FIELD", ...) and COLUMN_ON_AS(suffix, "FIELD", ...):
//     the same, for a format whose name is not <Table>_<FIELD> ("Tables_title")
//   COLUMN_SHARED(FIELD, type, width, decimals, shared format, role, initial)
//     a column that carries a shared format and has no format of its own
//   COLUMN_OWN_ON(FIELD, type, width, decimals, caption, help context, shared format, role, initial)
//     a format of its own (caption, help context) with the shared format's picture
//   INDEX_FILE("NAME.CDX"), then TAG(tag, key, condition, ascending) rows:
//     an index file beside the table and its tags in order; TAG_UNIQUE (the
//     same arguments) for a tag that keeps one record a key
//   TABLE_FILE(.className = ..., .file = ..., ...): the table's file and
//     defaults (peldll::TableFile), once per table
//
// The role says how the column is used (ColumnRole); initial is its value on
// a new installation as text, empty for blank. A table's header defines
// TABLE_COLUMNS as the prefix of its formats and its .def file
// (#define TABLE_COLUMNS GCP, "didodevo/data/settings/gcp.def") and includes
// this file, which declares in the current namespace
//   <prefix>_<FIELD>   the column format of each column, and
//   <prefix>Columns()  the rows in file order,
//   <prefix>Indexes()  the index files with their tags, and
//   <prefix>Description()  the table description made of them all.
// There is no include guard: each table's header includes it once, inside
// its namespace, after peldll/tables/column_row.h.

#ifndef PELDLL_TABLE_COLUMNS_MACROS
#define PELDLL_TABLE_COLUMNS_MACROS
#define PELDLL_CAT_(a, b) a##b
#define PELDLL_CAT(a, b) PELDLL_CAT_(a, b)
#define PELDLL_FIRST_(prefix, file) prefix
#define PELDLL_SECOND_(prefix, file) file
#define PELDLL_PREFIX(...) PELDLL_FIRST_(__VA_ARGS__)
#define PELDLL_FILE(...) PELDLL_SECOND_(__VA_ARGS__)
#define PELDLL_NAME(suffix) PELDLL_CAT(PELDLL_PREFIX(TABLE_COLUMNS), suffix)
#define PELDLL_FORMAT(suffix) PELDLL_NAME(PELDLL_CAT(_, suffix))
#endif

#define COLUMN_OWN_AS(suffix, field, type, width, decimals, caption, help, role, initial) \
  inline constexpr ::peldll::ColumnFormat PELDLL_FORMAT(suffix) =                         \
      ::peldll::OwnFormat(field, caption, help, type, width, decimals);
#define COLUMN_ON_AS(suffix, field, type, width, decimals, shared, role, initial) \
  inline constexpr ::peldll::ColumnFormat PELDLL_FORMAT(suffix) = ::peldll::shared;
#define COLUMN_SHARED(f, type, width, decimals, shared, role, initial)
#define COLUMN_OWN_ON(f, type, width, decimals, caption, help, shared, role, initial) \
  inline constexpr ::peldll::ColumnFormat PELDLL_FORMAT(f) =                          \
      ::peldll::OwnFormatOn(#f, caption, help, type, width, decimals, ::peldll::shared);
#define INDEX_FILE(file)
#define TAG(tag, key, condition, ascending)
#define TAG_UNIQUE(tag, key, condition, ascending)
#define TABLE_FILE(...)
#define COLUMN_OWN(f, ...) COLUMN_OWN_AS(f, #f, __VA_ARGS__)
#define COLUMN_ON(f, ...) COLUMN_ON_AS(f, #f, __VA_ARGS__)
#include PELDLL_FILE(TABLE_COLUMNS)
#undef COLUMN_OWN_AS
#undef COLUMN_ON_AS
#undef COLUMN_SHARED
#undef COLUMN_OWN_ON

#define COLUMN_OWN_AS(suffix, field, type, width, decimals, caption, help, role, initial) \
  {::peldll::Col(field, type, width, decimals, PELDLL_FORMAT(suffix)), ::peldll::ColumnRole::role, initial},
#define COLUMN_ON_AS(suffix, field, type, width, decimals, shared, role, initial) \
  {::peldll::Col(field, type, width, decimals, PELDLL_FORMAT(suffix)), ::peldll::ColumnRole::role, initial},
#define COLUMN_SHARED(f, type, width, decimals, shared, role, initial) \
  {::peldll::Col(#f, type, width, decimals, ::peldll::shared), ::peldll::ColumnRole::role, initial},
#define COLUMN_OWN_ON(f, type, width, decimals, caption, help, shared, role, initial) \
  {::peldll::Col(#f, type, width, decimals, PELDLL_FORMAT(f)), ::peldll::ColumnRole::role, initial},
inline constexpr ::peldll::ColumnRow PELDLL_NAME(ColumnRows)[] = {
#include PELDLL_FILE(TABLE_COLUMNS)
};
#undef COLUMN_OWN_AS
#undef COLUMN_ON_AS
#undef COLUMN_SHARED
#undef COLUMN_OWN_ON
#undef INDEX_FILE
#undef TAG
#undef TAG_UNIQUE

inline std::span<const ::peldll::ColumnRow> PELDLL_NAME(Columns)() { return PELDLL_NAME(ColumnRows); }

#define COLUMN_OWN_AS(...)
#define COLUMN_ON_AS(...)
#define COLUMN_SHARED(...)
#define COLUMN_OWN_ON(...)
#define INDEX_FILE(file) indexes.push_back(::peldll::IndexDesc{file, "", {}});
#define TAG(tag, key, condition, ascending) indexes.back().orders.push_back({tag, key, condition, ascending});
#define TAG_UNIQUE(tag, key, condition, ascending) \
  indexes.back().orders.push_back({tag, key, condition, ascending, true});
inline std::vector<::peldll::IndexDesc> PELDLL_NAME(Indexes)() {
  std::vector<::peldll::IndexDesc> indexes;
#include PELDLL_FILE(TABLE_COLUMNS)
  return indexes;
}
#undef INDEX_FILE
#undef TAG
#undef TAG_UNIQUE

#define INDEX_FILE(file)
#define TAG(tag, key, condition, ascending)
#define TAG_UNIQUE(tag, key, condition, ascending)
#undef TABLE_FILE
#define TABLE_FILE(...) \
  ::peldll::TableFile { __VA_ARGS__ }
inline const ::peldll::TableDesc& PELDLL_NAME(Description)() {
  static const ::peldll::TableDesc desc = ::peldll::MakeTableDesc(
#include PELDLL_FILE(TABLE_COLUMNS)
      , PELDLL_NAME(Columns)(), PELDLL_NAME(Indexes)());
  return desc;
}
#undef TABLE_FILE
#undef COLUMN_OWN_AS
#undef COLUMN_ON_AS
#undef COLUMN_SHARED
#undef COLUMN_OWN_ON
#undef INDEX_FILE
#undef TAG
#undef TAG_UNIQUE
#undef COLUMN_OWN
#undef COLUMN_ON

#undef TABLE_COLUMNS
