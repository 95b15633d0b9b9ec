#include "didodevo/data/data_folder_tables.h"

#include "didodevo/data/gcp.h"
#include "didodevo/data/glass.h"
#include "didodevo/data/users.h"
#include "peldll/tables/cg_stock.h"
#include "peldll/tables/diary.h"
#include "peldll/tables/diction.h"
#include "peldll/tables/glob_set.h"
#include "peldll/tables/letter.h"
#include "peldll/tables/loan_book.h"
#include "peldll/tables/mm_score.h"
#include "peldll/tables/post_code.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/sec_men.h"
#include "peldll/tables/span1288.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/table_a4.h"
#include "peldll/tables/tables.h"

namespace didodevo {

namespace {
constexpr DataFolderTable kTables[] = {
    // framework (work tables live in the report data folder, not here)
    {&peldll::Tables::Description},
    {&peldll::Post_Code::Description},
    {&peldll::GlobSet::Description},
    {&peldll::SecMen::Description},
    {&peldll::Reports::Description},
    {&peldll::DICTION::Description},
    {&peldll::MMScore::Description},
    {&peldll::Diary::Description},
    {&peldll::Letter::Description},
    {&peldll::LoanBook::Description},
    {&peldll::CGStock::Description},
    {&peldll::Supplier::Description},
    {&peldll::TableA4::Description},
    {&peldll::Span1288::Description},
    // settings and users
    {&GCP::Description, &GCPColumns},
    {&GLASS::Description, &GLASSColumns},
    {&USERS::Description},
};
}  // namespace

std::span<const DataFolderTable> DataFolderTables() { return kTables; }

}  // namespace didodevo
