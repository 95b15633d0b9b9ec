#pragma once
// ORDERIMPORT ("Order Import"): the exchange files of the import folder in
// a list (file, date, size, time). Import makes orders of the selected
// files after a question, with progress, deletes each file whose orders
// were made, tells what it did, refreshes the order list that opened it
// and closes; declined, it closes too.
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/web/order_import.h"
#include "peldll/windows/browse_data.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::web {

class ORDERIMPORT : public peldll::BrowseData {
  Q_OBJECT

 public:
  // callerGrid: the grid of the order list that opened it, or none.
  ORDERIMPORT(QObject* owner, peldll::BBROWSERCOLOR* callerGrid = nullptr);
  ~ORDERIMPORT() override;

  // The Import command.
  Q_INVOKABLE void ORDERSIMPORTADD();

  xbase::MemTable& files() const { return *files_; }
  // What the last import did (tests read it).
  const ImportReport& lastReport() const { return report_; }

 private:
  void Finish();

  std::unique_ptr<xbase::MemTable> files_;
  QPointer<peldll::BBROWSERCOLOR> OCALLERBROWSER;
  std::string folder_;
  ImportReport report_;
};

}  // namespace didodevo::web
