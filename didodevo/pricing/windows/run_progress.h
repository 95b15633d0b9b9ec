#pragma once
// RunProgress: where a global price run has got to, kept in the data folder
// ("<run>.progress") while it runs, so that a run stopped halfway (killed,
// crashed or aborted) says where, and the next run can finish it without
// raising a row twice.
//
// The record holds the run's change (as numbers, each run its own order),
// the rows it takes, and then line by line: each row about to be written
// with its values before the change, and each row written. A row written
// is skipped by the run that finishes; a row the stopped run was writing
// when it stopped is taken again only when it still holds exactly its
// values before the change (else the change reached it, or someone else
// did: it is left alone either way). A run that reaches its end removes
// the record. Each line is handed to the system before the row it names is
// written, so a killed or crashed program leaves a true record.
//
// A record is read, written or forgotten only under the run's turn
// (RunTurn), which the run holds from its window's Process to its end: a
// record found while the turn is had is one a run left that truly stopped,
// never that of a run still going on another workstation.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/pricing/price_book.h"
#include "didodevo/pricing/windows/special_price_update_run.h"
#include "platform/xbase/data_server.h"

namespace peldll {
class WorkTableGuard;
}

namespace didodevo::pricing {

// The turn of one kind of global price run over the data folder (a lock on
// "<kind>.USE" beside the tables, which a killed program lets go too): one
// run of a kind at a time, whatever its scope or client, so that no row is
// taken by two runs and a live run's record is never offered as stopped.
class RunTurn {
 public:
  // Tries once; held() says whether it was had.
  explicit RunTurn(const std::string& kind);
  ~RunTurn();
  RunTurn(const RunTurn&) = delete;
  RunTurn& operator=(const RunTurn&) = delete;
  bool held() const;

 private:
  std::unique_ptr<peldll::WorkTableGuard> guard_;
};
// The refusal while another workstation's run holds the turn: "The <what>
// Is Running On Another Workstation - Try Again When It Has Finished".
std::string RunInUseText(const std::string& what);
// Whether turn is held; when not, the user is told RunInUseText(what).
bool TurnHeldOrSay(const RunTurn& turn, const std::string& what);

using RowValues = std::vector<std::pair<std::string, double>>;

class RunProgress {
 public:
  // A new run of that name ("GLOBSTOCK") under turn, which outlives it;
  // nothing written until Start, and nothing at all unless turn is held.
  RunProgress(const RunTurn& turn, std::string run, std::vector<double> change);
  // The record a stopped run of that name left; none when it finished or
  // never ran (or the record does not read), or when turn is not held.
  static std::optional<RunProgress> Stopped(const RunTurn& turn, const std::string& run);
  // Forgets a stopped run's record (the user chose not to finish it); not
  // without the turn held.
  static void Forget(const RunTurn& turn, const std::string& run);

  bool resumed() const { return resumed_; }
  const std::vector<double>& change() const { return change_; }
  // The rows of the run, in its order (a stopped run's as it took them).
  const std::vector<uint32_t>& rows() const { return rows_; }
  int written() const { return static_cast<int>(written_.size()); }

  // --- the run loop's hooks
  // A new run: its rows, the record written; false when it cannot be (the
  // run then does not start). A resumed run keeps its own rows: true.
  bool Start(const std::vector<uint32_t>& rows);
  // Whether the run leaves this row alone: written already, or being
  // written when the run stopped and no longer holding its values before.
  bool Skip(uint32_t rec, xbase::DataServer& row) const;
  // Before the row is written: its values before; false when the record
  // cannot be written (the row is then not written either).
  bool Writing(uint32_t rec, const RowValues& before);
  // After the row was written and released.
  void Written(uint32_t rec);
  // The run reached its end: the record goes.
  void Finished();

 private:
  bool Append(const std::string& line);

  const RunTurn* turn_;
  std::string run_, path_;
  std::vector<double> change_;
  std::vector<uint32_t> rows_;
  std::set<uint32_t> written_;
  std::map<uint32_t, RowValues> writing_;
  bool resumed_ = false;
  bool started_ = false;
};

// The changes of the runs as the record keeps them, and back; nullopt for
// numbers that are not such a change.
std::vector<double> ChangeNumbers(const GlobalStockEntries& e);
std::optional<GlobalStockEntries> StockEntriesOf(const std::vector<double>& numbers);
std::vector<double> ChangeNumbers(const ServicePriceChange& c);
std::optional<ServicePriceChange> ServiceChangeOf(const std::vector<double>& numbers);
std::vector<double> ChangeNumbers(const SpecialStockChange& c);
std::optional<SpecialStockChange> SpecialStockChangeOf(const std::vector<double>& numbers);

// The record names, each also the name of its kind's turn: one per stock
// type, the service run, one per special price table. A special price
// table's run for one client keeps a record of its own (client given),
// under the table's turn, so that a stopped run is offered only in the
// window of its own client, or of every client.
std::string StockRunName(int stockType);
inline constexpr char kServiceRunName[] = "GLOBSERV";
std::string SpecialRunName(SpecialTable table, double client = 0);

// Before a run starts, under its turn: when a run of that name stopped
// halfway, the user is asked whether to finish it ("what": the run's
// title). Yes: the stopped run, to be run to its end with its own change.
// No: its record is forgotten and nothing is returned.
std::optional<RunProgress> OfferToFinish(const RunTurn& turn, const std::string& run, const std::string& what);

}  // namespace didodevo::pricing
