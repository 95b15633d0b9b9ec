#pragma once
// Another workstation in the middle of an invoice print: a process of its
// own holds the report folder's turn of the document tables with its
// invoice filled (OECUT and an OEITEM line, the order number in each) and
// keeps it until the holder is let go, as a print does while its layout
// reads the tables back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "didodevo/data/documents/document_turn.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"

namespace glass_testing {

class InvoiceHeldElsewhere {
 public:
  explicit InvoiceHeldElsewhere(double order = 7001) {
    int ready[2], go[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      char answer = 'n';
      {
        const didodevo::documents::DocumentTurn turn;
        if (turn.held()) {
          didodevo::OECUT cut;
          didodevo::OEITEM lines;
          const bool filled = cut.isOpen() && lines.isOpen() && cut.table().append() &&
                              cut.fieldPut("ORDER", runtime::Value(order)) && cut.table().commit().ok() &&
                              lines.table().append() && lines.fieldPut("ORDER", runtime::Value(order)) &&
                              lines.table().commit().ok();
          cut.close();
          lines.close();
          if (filled) answer = 'y';
        }
        (void)!::write(ready[1], &answer, 1);
        char c;
        (void)!::read(go[0], &c, 1);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char answer = 'n';
    EXPECT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    holding_ = answer == 'y';
  }
  ~InvoiceHeldElsewhere() { Release(); }
  InvoiceHeldElsewhere(const InvoiceHeldElsewhere&) = delete;
  InvoiceHeldElsewhere& operator=(const InvoiceHeldElsewhere&) = delete;

  // The other workstation holds the turn with its invoice in the tables.
  bool holding() const { return holding_; }

  // Ends the other print: its turn is free again.
  void Release() {
    if (pid_ <= 0) return;
    EXPECT_EQ(::write(go_, "g", 1), 1);
    ::close(go_);
    int status = 0;
    EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
  }

  // The order number of each row of a document table, read as the other
  // workstation's layout reads it.
  static std::vector<double> Orders(std::string_view file) {
    std::vector<double> orders;
    xbase::Table t;
    if (!t.open(pel3dll::SetRepPath() + std::string(file), {.shared = true, .readOnly = true}).ok()) return orders;
    for (bool on = t.goTop(); on && !t.eof(); on = t.skip(1)) orders.push_back(t.fieldGet("ORDER").number());
    return orders;
  }
  static std::vector<double> CutOrders() { return Orders(didodevo::OECUT::Description().file); }
  static std::vector<double> LineOrders() { return Orders(didodevo::OEITEM::Description().file); }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool holding_ = false;
};

}  // namespace glass_testing
