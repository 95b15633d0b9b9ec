#pragma once
// Another workstation in the middle of a print over the same report
// folder: a process of its own holds the turn of a work table with its rows
// filled and keeps it until the holder is let go, as a print does while its
// layout reads the table back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "didodevo/data/documents/document_turn.h"
#include "didodevo/data/documents/label.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace glass_testing {

// A process of its own holding a work table's turn (take) with its rows
// written (fill), until it is let go.
class TurnHeldElsewhere {
 public:
  using Take = std::function<std::unique_ptr<didodevo::documents::WorkTableTurn>()>;
  TurnHeldElsewhere(const Take& take, const std::function<bool()>& fill) {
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
        const std::unique_ptr<didodevo::documents::WorkTableTurn> turn = take();
        if (turn->held() && fill()) answer = 'y';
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
  ~TurnHeldElsewhere() { Release(); }
  TurnHeldElsewhere(const TurnHeldElsewhere&) = delete;
  TurnHeldElsewhere& operator=(const TurnHeldElsewhere&) = delete;

  // The other workstation holds the turn with its rows in the table.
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

  // The values of column in each row of a work table, read as the other
  // workstation's layout reads it.
  static std::vector<runtime::Value> Column(std::string_view file, const char* column) {
    std::vector<runtime::Value> values;
    xbase::Table t;
    if (!t.open(pel3dll::SetRepPath() + std::string(file), {.shared = true, .readOnly = true}).ok()) return values;
    for (bool on = t.goTop(); on && !t.eof(); on = t.skip(1)) values.push_back(t.fieldGet(column));
    return values;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool holding_ = false;
};

// Another workstation in the middle of an invoice print: the document
// tables' turn held with its invoice in OECUT and an OEITEM line.
class InvoiceHeldElsewhere : public TurnHeldElsewhere {
 public:
  explicit InvoiceHeldElsewhere(double order = 7001)
      : TurnHeldElsewhere([] { return std::make_unique<didodevo::documents::DocumentTurn>(); },
                          [order] {
                            didodevo::OECUT cut;
                            didodevo::OEITEM lines;
                            const bool filled = cut.isOpen() && lines.isOpen() && cut.table().append() &&
                                                cut.fieldPut("ORDER", runtime::Value(order)) &&
                                                cut.table().commit().ok() && lines.table().append() &&
                                                lines.fieldPut("ORDER", runtime::Value(order)) &&
                                                lines.table().commit().ok();
                            cut.close();
                            lines.close();
                            return filled;
                          }) {}

  // The order number of each row of a document table.
  static std::vector<double> Orders(std::string_view file) {
    std::vector<double> orders;
    for (const runtime::Value& v : Column(file, "ORDER")) orders.push_back(v.number());
    return orders;
  }
  static std::vector<double> CutOrders() { return Orders(didodevo::OECUT::Description().file); }
  static std::vector<double> LineOrders() { return Orders(didodevo::OEITEM::Description().file); }
};

// Another workstation in the middle of a label print: the label table's
// turn held with its one label, LINE1 the text given.
class LabelsHeldElsewhere : public TurnHeldElsewhere {
 public:
  explicit LabelsHeldElsewhere(std::string line1)
      : TurnHeldElsewhere([] { return std::make_unique<didodevo::documents::LabelTurn>(); },
                          [line1] {
                            didodevo::LABEL labels;
                            const bool filled = labels.isOpen() && labels.table().append() &&
                                                labels.fieldPut("LINE1", runtime::Value(line1)) &&
                                                labels.table().commit().ok();
                            labels.close();
                            return filled;
                          }) {}

  // LINE1 of each label in the table.
  static std::vector<std::string> FirstLines() {
    std::vector<std::string> lines;
    for (const runtime::Value& v : Column(didodevo::LABEL::Description().file, "LINE1"))
      lines.push_back(runtime::AllTrim(v.text()));
    return lines;
  }
};

}  // namespace glass_testing
