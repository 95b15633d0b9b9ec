#pragma once
// The bases of the data-folder table classes.
//
// dbServerBase: opens with the share, read-only and driver values it is
// given, with no automatic locking; applies the ".dbf" file-name rule; its
// folder is empty. dbServerData: the table lies in the data folder
// (pel3dll::SetDataPath) and always opens read-write; the base of every
// business table class. The first table of a folder opened in a process
// rolls back the folder's hot change journals first (data_folder_recovery.h). dbServerCommon: the base of the
// framework's own tables; adds nothing.
#include <string>
#include <string_view>

#include "peldll/tables/table_object.h"

namespace peldll {

class dbServerBase : public TableObject {
 public:
  // Empty: the table lies wherever the file text or cName says.
  std::string PathGet() override;
  // The ".dbf" rule of GetcNameRule.
  std::string GetcName(std::string_view name) override;
  // Copies, by column name, every value of the source's current row that
  // differs from this row's (the platform's non-exact comparison, this row
  // on the left: a text that this row's text begins with is not written).
  void RecordPut2(xbase::DataServer& source) override;
  // As RecordPut2, and skips empty source values.
  virtual void RecordPut3(xbase::DataServer& source);

 protected:
  using TableObject::TableObject;
  xbase::Status OpenTable(const std::string& path, bool shared, bool readOnly, const std::string& driver) override;
};

class dbServerData : public dbServerBase {
 public:
  // The data folder.
  std::string PathGet() override;

 protected:
  using dbServerBase::dbServerBase;
  // Read-only is dropped: every table on this base opens read-write.
  xbase::Status OpenTable(const std::string& path, bool shared, bool readOnly, const std::string& driver) override;
};

class dbServerCommon : public dbServerData {
 protected:
  using dbServerData::dbServerData;
};

}  // namespace peldll
