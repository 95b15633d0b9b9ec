#pragma once
// One column of a grid: where its value comes from (a field of the server,
// an expression text or a function of the row), how it is shown (caption,
// width, picture, alignment, empty values) and what windows hang on it
// (properties by name, its own colour conditions, a footer, a group).
//
// Columns are made by the grid (GlassGrid::use, addColumn) and belong to
// it; callers keep pointers while the grid lives.
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/grid/color_condition.h"
#include "platform/grid/view_style.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/expr_expression.h"
#include "platform/xbase/schema.h"

namespace grid {

// Caption sort markers, as the list windows set them.
inline constexpr int kSortAscending = 0x8000;
inline constexpr int kSortDescending = 0x10000;

// What a column's footer shows: a text set by the owner, the sum or the
// average of the column over the rows (GlassGrid::updateTotals), or the
// current row's position in the order ("3/120", kept up to date).
enum class FooterKind { kText, kSum, kAverage, kPosition };

class GridColumn {
 public:
  using ValueFunction = std::function<runtime::Value(xbase::DataServer&)>;

  // A column over field pos of server (its name, type, width and decimals).
  GridColumn(xbase::DataServer& server, int fieldPos);
  // A computed column: value is asked on the row the server stands on.
  GridColumn(std::string name, char type, ValueFunction value);

  // Name by which the grid finds the column (upper case): the field name, or
  // the name a computed column was given.
  const std::string& name() const { return name_; }
  // The server field shown, 0 for a computed column.
  int fieldPos() const { return fieldPos_; }
  const std::string& fieldName() const { return fieldName_; }
  // The field's structure (type, width, decimals); a computed column's
  // carries its type and the width given with setLength.
  const xbase::FieldSpec& fieldSpec() const { return spec_; }
  // True for a column with an expression or function of its own.
  bool computed() const { return static_cast<bool>(value_); }
  // A computed column's value from another function (a column set-up
  // shared by servers of different classes).
  void setValueFunction(ValueFunction value) {
    if (value_) value_ = std::move(value);
  }

  // Value type letter C N D L M (a computed column's as given; ValType).
  char valType() const { return spec_.type; }
  void setValType(char t) { spec_.type = t; }
  int length() const { return spec_.length; }
  void setLength(int n) { spec_.length = n; }

  const QString& caption() const { return caption_; }
  void setCaption(QString c) { caption_ = std::move(c); }
  // Width in pixels; 0 lets the grid choose from the field width.
  int width() const { return width_; }
  void setWidth(int w) { width_ = w; }
  // Display picture (runtime Transform); empty shows the value plainly.
  const std::string& picture() const { return picture_; }
  void setPicture(std::string p) { picture_ = std::move(p); }
  // Horizontal alignment; unset: numbers right, the rest left.
  std::optional<Qt::Alignment> alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment a) { alignment_ = a; }
  bool editable() const { return editable_; }
  void setEditable(bool e) { editable_ = e; }
  // Empty values (blank text, 0, blank date, false) drawn as nothing.
  bool suspendEmptyValues() const { return suspendEmpty_; }
  void setSuspendEmptyValues(bool s) { suspendEmpty_ = s; }
  // Memo text shown word-wrapped (the kit's RTF text format shows plain text).
  bool wordBreak() const { return wordBreak_; }
  void setWordBreak(bool w) { wordBreak_ = w; }

  // The group column (two-row captions) the column belongs to; empty: none.
  const QString& groupCaption() const { return groupCaption_; }
  const std::string& groupName() const { return groupName_; }
  void setGroup(std::string name, QString caption) {
    groupName_ = std::move(name);
    groupCaption_ = std::move(caption);
  }

  // Caption look and sort marker (0, kSortAscending, kSortDescending);
  // nullopt caption view: the grid's caption view.
  const std::optional<ViewStyle>& captionView() const { return captionView_; }
  void setCaptionView(std::optional<ViewStyle> v) { captionView_ = std::move(v); }
  int captionSortMarker() const { return sortMarker_; }
  void setCaptionSortMarker(int m) { sortMarker_ = m; }

  FooterKind footerKind() const { return footerKind_; }
  void setFooterKind(FooterKind k) { footerKind_ = k; }
  const QString& footer() const { return footer_; }
  void setFooter(QString f) { footer_ = std::move(f); }
  const std::optional<QBrush>& footerBackground() const { return footerBackground_; }
  void setFooterBackground(std::optional<QBrush> b) { footerBackground_ = std::move(b); }

  // Properties set by windows (CDCMethod, SortString, GroupName, Fields,
  // FieldCompound, EmptyValueCondition, ...); names compare in upper case.
  bool propertyExist(std::string_view name) const;
  runtime::Value propertyGet(std::string_view name) const;
  void propertyPut(std::string_view name, runtime::Value value);

  // The column's own colour conditions, tried before the grid's.
  std::vector<ColorCondition>& colorConditions() { return conditions_; }
  const std::vector<ColorCondition>& colorConditions() const { return conditions_; }

  // The value of the server's current row.
  runtime::Value value(xbase::DataServer& server) const;
  // The value as shown: picture applied, empty values blank when suspended,
  // a text kept as RTF as its plain text.
  QString display(const runtime::Value& v) const;

 private:
  std::string name_;
  int fieldPos_ = 0;
  std::string fieldName_;
  xbase::FieldSpec spec_;
  ValueFunction value_;
  QString caption_;
  int width_ = 0;
  std::string picture_;
  std::optional<Qt::Alignment> alignment_;
  bool editable_ = false;
  bool suspendEmpty_ = false;
  bool wordBreak_ = false;
  std::string groupName_;
  QString groupCaption_;
  std::optional<ViewStyle> captionView_;
  int sortMarker_ = 0;
  QString footer_;
  FooterKind footerKind_ = FooterKind::kText;
  std::optional<QBrush> footerBackground_;
  std::map<std::string, runtime::Value> properties_;
  std::vector<ColorCondition> conditions_;
};

// A column whose value is an expression text over the server's row.
GridColumn ExpressionColumn(xbase::DataServer& server, std::string name, std::string_view text,
                            std::string* error = nullptr);

}  // namespace grid
