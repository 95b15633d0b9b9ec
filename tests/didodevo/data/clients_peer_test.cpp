// Every client, contact and account table made from its description:
// the engine's structure check holds, python3-dbf reads its columns and
// rows, and Perl's XBase::Index lists every tag with its records in the
// order our engine walks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "didodevo/data/clients/add_tables.h"
#include "peldll/tables/file_name.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/didodevo/data/peer_tables.h"
#include "tests/platform/xbase/interop_support.h"

namespace didodevo {
namespace {

using runtime::Value;
namespace interop = xbase::interop;

TEST(ClientTablesPeers, EachTableIsSoundAndReadByBothPeersInOurOrder) {
  const std::string missing = interop::PythonDbfMissing() + interop::PerlXbaseMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  peldll::TableRegistry registry;
  clients::AddTables(registry);
  ASSERT_EQ(registry.all().size(), 12u);
  peer_tables::ExpectReadByPeers(registry);
}

}  // namespace
}  // namespace didodevo
