// The framework's own tables.
#include "peldll/tables/cg_stock.h"
#include "peldll/tables/diary.h"
#include "peldll/tables/diction.h"
#include "peldll/tables/glob_set.h"
#include "peldll/tables/impcsv.h"
#include "peldll/tables/letter.h"
#include "peldll/tables/loan_book.h"
#include "peldll/tables/mm_score.h"
#include "peldll/tables/post_code.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/sec_men.h"
#include "peldll/tables/span1288.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/table_a4.h"
#include "peldll/tables/table_registry.h"
#include "peldll/tables/tables.h"

namespace peldll {

void AddTables(TableRegistry& tables) {
  tables.Add({&Tables::Description});
  tables.Add({&Post_Code::Description});
  tables.Add({&GlobSet::Description});
  tables.Add({&SecMen::Description});
  tables.Add({&Reports::Description});
  tables.Add({&DICTION::Description});
  tables.Add({&MMScore::Description});
  tables.Add({&Diary::Description});
  tables.Add({&Letter::Description});
  tables.Add({&LoanBook::Description});
  tables.Add({&CGStock::Description});
  tables.Add({&Supplier::Description});
  tables.Add({&TableA4::Description});
  tables.Add({&Span1288::Description});
  // work tables
  tables.Add({&impcsv::Description});
}

}  // namespace peldll
