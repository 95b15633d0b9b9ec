#pragma once
// Keeps a shared table object alive for as long as the window it is given
// to: as a child object it is deleted after the window's own destructors
// have detached the window from the table.
#include <QObject>
#include <memory>

namespace peldll {

class TableKeeper : public QObject {
 public:
  TableKeeper(QObject* window, std::shared_ptr<void> table) : QObject(window), table_(std::move(table)) {}

 private:
  std::shared_ptr<void> table_;
};

}  // namespace peldll
