#include "didodevo/data/settings/settings_record.h"

#include "platform/os/file_spec.h"
#include "peldll/tables/row_lock.h"

namespace didodevo {

namespace {

bool HasLiveRecord(xbase::Table& t) {
  bool live = false;
  for (t.goTo(1); !t.eof() && !live; t.skip()) live = !t.deleted();
  t.goTop();
  return live;
}

std::string FileName(const xbase::Table& t) { return os::SplitPath(t.path()).name; }

}  // namespace

xbase::Status CheckSettingsRecord(xbase::Table& t) {
  if (!t.isOpen()) return xbase::Status(xbase::Code::kNotOpen, "Settings Table Not Open");
  if (HasLiveRecord(t)) return xbase::Status::Ok();
  os::FileSpec where = os::SplitPath(t.path());
  return xbase::Status(xbase::Code::kNotFound, where.name + " Holds No Settings Record - Run \"glass-setup --repair " +
                                                   where.folder + "\"");
}

xbase::Status CheckSettingsRecords(GCP& gcp, GLASS& glass) {
  for (peldll::TableObject* table : {static_cast<peldll::TableObject*>(&gcp), static_cast<peldll::TableObject*>(&glass)}) {
    if (!table->isOpen()) return table->status();
    xbase::Status status = CheckSettingsRecord(table->table());
    if (!status.ok()) return status;
  }
  return xbase::Status::Ok();
}

xbase::Status AddSettingsRecord(xbase::Table& t, std::span<const peldll::ColumnRow> rows) {
  if (!peldll::LockWholeFile(t)) {
    return xbase::Status(xbase::Code::kLocked, "Unable to Lock File - File : " + FileName(t) +
                                                   " is Already in Use - Please Try Again");
  }
  xbase::Status failure;
  auto fail = [&] {
    if (failure.ok()) failure = t.status();
  };
  if (!HasLiveRecord(t)) {
    if (t.recCount() > 0) {
      if (!t.goTo(1) || !t.recall()) fail();
    } else if (!t.append(false)) {
      fail();
    } else {
      for (const peldll::ColumnRow& row : rows) {
        runtime::Value value = peldll::InitialValue(row);
        if (!value.isNil() && !t.fieldPut(std::string_view(row.column.name), value)) fail();
      }
    }
  }
  if (!peldll::Release(t)) fail();
  if (!failure.ok()) return failure;
  return CheckSettingsRecord(t);
}

}  // namespace didodevo
