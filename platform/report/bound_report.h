#pragma once
// A layout bound to its work tables: every source read, every name checked
// and every expression compiled, so that rendering cannot meet a fault that
// a check could have found first. Internal to the kit: report.h is the
// interface callers use.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/scope_context.h"
#include "platform/report/status.h"
#include "platform/report/variables.h"
#include "platform/report/work_data.h"
#include "platform/xbase/expr_expression.h"

namespace report {

struct BoundElement {
  const Element* def = nullptr;
  std::optional<xbase::Expression> value;  // kExpression, kImage, kBarcode
  std::optional<xbase::Expression> printWhen;
  SourceRows* fieldSource = nullptr;  // kField
  int fieldIndex = -1;
  int variable = -1;  // kVariable: its slot
  int total = -1;     // kTotal
};

struct BoundBand {
  const Band* def = nullptr;
  std::string name;
  std::optional<xbase::Expression> printWhen;
  std::vector<BoundElement> elements;
  const ScopeContext* ctx = nullptr;
};

struct BoundGroup {
  const Group* def = nullptr;
  xbase::Expression expression;
  std::optional<BoundBand> header, footer;
  std::vector<int> resetTotals;  // totals that restart at this group's header
};

struct BoundSection {
  const Section* def = nullptr;
  SourceRows* rows = nullptr;
  BoundSection* parent = nullptr;
  std::unique_ptr<ScopeContext> ctx;
  std::optional<xbase::Expression> where;
  std::vector<BoundGroup> groups;
  std::optional<BoundBand> header, footer;
  BoundBand detail;
  std::vector<std::unique_ptr<BoundSection>> children;

  // The rows in walking order (the body's section walks all of them); a
  // detail section walks rowsByKey of its master row's key.
  std::vector<int> order;
  std::optional<xbase::Expression> masterKey;  // on masterKeyContext: the master's row
  const ScopeContext* masterKeyContext = nullptr;
  std::unordered_map<std::string, std::vector<int>> rowsByKey;

  std::vector<int> totals;          // accumulated on each of its rows
  std::vector<int> rowResetTotals;  // restart at each of its rows (totals of its details)
};

struct BoundReport {
  // Reads the sources of layout from dataFolder and checks and compiles it.
  // imageFolders are searched, in order, for the file names of image
  // elements. On failure *out is left empty and the status names the layout,
  // the band, the element and the fault.
  static Status Bind(Layout layout, const std::string& name, const std::string& dataFolder,
                     std::vector<std::string> imageFolders, std::unique_ptr<BoundReport>* out);

  Layout layout;  // never moved after binding: the bound parts point into it
  std::string name;
  std::vector<std::string> imageFolders;
  std::vector<std::unique_ptr<SourceRows>> sources;
  std::vector<std::unique_ptr<ScopeContext>> keyContexts;  // sort and link keys
  VariableTable variables;
  TotalsState totals;
  std::vector<std::optional<xbase::Expression>> totalExpressions;
  std::vector<const ScopeContext*> totalContexts;
  std::vector<int> pageResetTotals;

  std::unique_ptr<BoundSection> body;
  std::optional<BoundBand> reportHeader, pageHeader, pageFooter, reportFooter;
  std::optional<xbase::Expression> labelCopies;

  // The section whose detail rows make the spreadsheet, and its columns
  // (after the document column when there is one).
  BoundSection* sheetSection = nullptr;
  std::vector<const BoundElement*> sheetColumns;
  std::vector<std::string> sheetHeadings;
  std::vector<std::string> sheetFormats;
  // The section above the sheet section whose rows are documents of their
  // own (newPagePerRow): the sheet's first column names the document of each
  // row, by the key that links it to the sheet's rows.
  const BoundSection* sheetDocument = nullptr;
  const xbase::Expression* sheetDocumentKey = nullptr;  // on sheetDocumentContext
  const ScopeContext* sheetDocumentContext = nullptr;
  // The bands that become heading and total rows of the sheet (headers and
  // footers of the sheet section, of its groups and of the sections above
  // it, and the report footer): each a list of lines, each line the value
  // elements on it with the sheet column each stands over.
  struct SheetCell {
    const BoundElement* element = nullptr;
    int column = 0;
    std::string format;  // from the element's picture; empty: the column's
  };
  struct SheetBand {
    SheetRowKind kind = SheetRowKind::kHeading;
    std::vector<std::vector<SheetCell>> lines;
  };
  std::unordered_map<const BoundBand*, SheetBand> sheetBands;

  // Some page-number element shows the page count ({pages}), so the pages
  // are counted in a first pass.
  bool needsPageCount = false;
};

// The key by which master and detail rows meet: the value's kind and its
// text with trailing blanks removed (numbers to 8 decimals, dates as days).
std::string LinkKey(const runtime::Value& value);

}  // namespace report
