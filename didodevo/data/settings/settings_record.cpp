#include "didodevo/data/settings/settings_record.h"

#include "platform/os/file_spec.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/table_survey.h"

namespace didodevo {

namespace {

bool HasLiveRecord(xbase::Table& t) {
  bool live = false;
  for (t.goTo(1); !t.eof() && !live; t.skip()) live = !t.deleted();
  t.goTop();
  return live;
}

std::string FileName(const xbase::Table& t) { return os::SplitPath(t.path()).name; }

// The engine's reason a settings table did not open, and what to do.
xbase::Status OpenFailure(peldll::TableObject& table) {
  const xbase::Status& s = table.status();
  const std::string name = table.cName;
  const std::string folder = table.cDBFPath;
  std::string reason = s.message().empty() ? std::string("it did not open") : s.message();
  if (reason.find("glass-setup") != std::string::npos) return s;  // says what to do already
  std::string todo;
  switch (s.code()) {
    case xbase::Code::kIo:
    case xbase::Code::kReadOnly:
      todo = "This User Must Be Able To Read And Write The Data Folder " + folder;
      break;
    case xbase::Code::kLocked:
      todo = "Another Workstation Holds It Exclusively - Try Again When It Is Closed";
      break;
    case xbase::Code::kNotFound:
      todo = "Run \"glass-setup --repair " + folder + "\"";
      break;
    default:
      todo = "Restore It From A Backup, Or Run \"glass-setup --repair " + folder + "\", Which Says What It Can Mend";
      break;
  }
  return xbase::Status(s.code() == xbase::Code::kOk ? xbase::Code::kNotOpen : s.code(),
                       name + " Cannot Be Opened (" + reason + ") - " + todo);
}

}  // namespace

xbase::Status CheckSettingsRecord(xbase::Table& t) {
  if (!t.isOpen()) return xbase::Status(xbase::Code::kNotOpen, "Settings Table Not Open");
  xbase::Status damaged = FileDamage(t);
  if (!damaged.ok()) return damaged;
  if (HasLiveRecord(t)) return xbase::Status::Ok();
  os::FileSpec where = os::SplitPath(t.path());
  return xbase::Status(xbase::Code::kNotFound,
                       where.name + " Holds No Settings Record - Run \"glass-setup --repair " + where.folder + "\"");
}

xbase::Status FileDamage(const xbase::Table& t) {
  os::FileSpec where = os::SplitPath(t.path());
  const std::string repair = " - Run \"glass-setup --repair " + where.folder + "\"";
  // The engine reads a torn record as none and a header counting records
  // the file lacks as its whole records: either is damage to say.
  peldll::TableSurvey survey;
  if (peldll::SurveyTable(t.path(), &survey).ok()) {
    if (survey.tornLast()) {
      return xbase::Status(xbase::Code::kCorrupt, where.name + " Has Its Record " + std::to_string(survey.stated()) +
                                                      " Cut Short (" + std::to_string(survey.partial.size()) + " Of " +
                                                      std::to_string(survey.header.recordLength) + " Bytes)" + repair);
    }
    if (survey.countsMissing()) {
      return xbase::Status(xbase::Code::kCorrupt, where.name + " Is Damaged: Its Header Counts " +
                                                      std::to_string(survey.stated()) + " Records But The File Holds " +
                                                      std::to_string(survey.held) +
                                                      " - Restore It From A Backup Or Have Its Header Mended");
    }
  }
  return xbase::Status::Ok();
}

xbase::Status CheckSettingsRecords(GCP& gcp, GLASS& glass) {
  for (peldll::TableObject* table :
       {static_cast<peldll::TableObject*>(&gcp), static_cast<peldll::TableObject*>(&glass)}) {
    if (!table->isOpen()) return OpenFailure(*table);
    xbase::Status status = CheckSettingsRecord(table->table());
    if (!status.ok()) return status;
  }
  return xbase::Status::Ok();
}

xbase::Status AddSettingsRecord(xbase::Table& t, std::span<const peldll::ColumnRow> rows) {
  // The look for a live record and its add are one change under the file lock.
  pel3dll::ScopedChange change(nullptr, nullptr);
  if (!change.holdFile(t)) {
    return xbase::Status(xbase::Code::kLocked,
                         "Unable to Lock File - File : " + FileName(t) + " is Already in Use - Please Try Again");
  }
  // A record cut short is mended from its readable bytes by the repair,
  // never replaced by a fresh one (its counters would start again).
  xbase::Status damaged = FileDamage(t);
  if (!damaged.ok()) return damaged;  // the change ends untold: the damage is the failure told
  if (!HasLiveRecord(t)) {
    if (t.recCount() > 0) {
      if (change.lock(t, 1) != 0) (void)change.wrote(t.recall(), t);
    } else if (const uint32_t rec = change.append(t); rec != 0) {
      for (const peldll::ColumnRow& row : rows) {
        const runtime::Value value = peldll::InitialValue(row);
        if (!value.isNil() && !change.put(t, rec, std::string_view(row.column.name), value)) break;
      }
    }
  }
  if (!change.commit()) return change.failure().ok() ? t.status() : change.failure();
  return CheckSettingsRecord(t);
}

}  // namespace didodevo
