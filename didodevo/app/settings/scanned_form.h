#pragma once
// SCANNEDFORM ("Scanned Document Details"): a document attached to a client
// by hand, or the name and description of one already listed. The form
// only records where the file is; it copies or moves nothing. Opening it
// makes the client's scan folder under the attached-files folder (when the
// per-client folder setting is on), and a new record's name starts there,
// so that the file dialog opens in it.
//
// A new record carries the references of the tables it was opened with
// (the client always; an order, quote, purchase order, contract or order
// item when given, each standing on its record); a changed record keeps
// its references. The save is the record form's: a refused append or lock
// keeps the form open with what was typed, as does a name longer than the
// list keeps (refused in words naming the limit, never cut).
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "didodevo/data/clients/scanned.h"
#include "peldll/windows/pel_data_window.h"
#include "platform/xbase/data_server.h"
#include "quillet/file_edits.h"

namespace didodevo {

// The tables a document belongs to; null where the opener has none.
struct ScannedOwners {
  xbase::DataServer* client = nullptr;    // CLIENTREF, SEARCHNAME
  xbase::DataServer* order = nullptr;     // ORDER
  xbase::DataServer* quote = nullptr;     // QORDER
  xbase::DataServer* purchase = nullptr;  // PREFNUM
  xbase::DataServer* contract = nullptr;  // JOBREF
  xbase::DataServer* item = nullptr;      // DELREF
};

class SCANNEDFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // scanned: the form's own table, standing on the record to change
  // (peldll::RecordTable); null: a new one. refresh: the list's refresh
  // after a save.
  SCANNEDFORM(QObject* owner, std::unique_ptr<SCANNED> scanned, bool newRecord, const ScannedOwners& owners,
              std::function<void()> refresh = {});

  quil::pbFileSLE* MFILENAME = nullptr;
  QLineEdit* MDESCRIPT = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // The client's scan folder, as composed when the form opened.
  const std::filesystem::path& scanFolder() const { return folder_; }
  // True when the document was written (the form then closes).
  bool SaveButton() { return SaveAndClose(); }

 protected:
  // A name longer than FILENAME holds is refused whole, naming the limit.
  bool CheckData() override;
  bool SaveData(xbase::DataServer& server) override;
  void Saved() override;

 private:
  // The owners' references, read when the form opens: the opener's tables
  // may go before the form does.
  std::vector<std::pair<const char*, double>> refs_;
  std::function<void()> refresh_;
  std::filesystem::path folder_;
};

}  // namespace didodevo
