#pragma once
// The merge (hash) codes of letter and e-mail templates: "#" and a number
// in a template stands for a value of the client or contact in hand.
// HASHCODELIST ("List Of Hash (Merge) Codes") lists the codes with their
// descriptions, sorts them by code or description and exports them to
// "HashCodes.csv" in the report data folder.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peldll/windows/browse_data.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/status.h"

namespace didodevo {

// {code, description in proper case} of each code with a description, from
// 50 down to 0 (41 rows: codes 10, 30 and 43 to 50 have none).
std::vector<std::pair<int, std::string>> HashCodeRows();
// Writes one line per row, the code then the quoted description. Not ok,
// with the reason, when the file cannot be written whole.
xbase::Status WriteHashCodes(const std::string& path, const std::vector<std::pair<int, std::string>>& rows);

class HASHCODELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit HASHCODELIST(QObject* owner, const runtime::Array& extra = {});
  ~HASHCODELIST() override;
  xbase::MemTable& codes() const { return *codes_; }
  Q_INVOKABLE void SORTCODE();
  Q_INVOKABLE void SORTDESCRIPTION();
  // Writes the file and says so, or says why it could not.
  Q_INVOKABLE void EXPORTHASH();
  void CaptionDoubleClick(grid::GridColumn* column) override;

 private:
  std::unique_ptr<xbase::MemTable> codes_;
};

}  // namespace didodevo
