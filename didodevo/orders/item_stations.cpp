/*
 * Fills in the production stations and streams of a row and counts back the dates its work is due.
 * ITEMSTATIONSET chooses a rule by whether the row is cut, is tough and already has an assembly
 * station or streams. It then applies either X, when a stream is found, or S, which falls back on
 * the stock record. Both write straight into the caller's row, so the order of their assignments
 * matters. ItemToughStation and ScheduleBack work on their arguments alone.
 */
#include "didodevo/orders/item_stations.h"

#include "didodevo/data/clients/lockout_dates.h"

namespace didodevo::orders::items {
namespace {

struct StationStep {
  ItemRow& row;
  const StockStations& stock;
  // A set CUTFLAG means the row is not cut, so the test is inverted.
  bool cut() const { return !row.CUTFLAG; }
  bool tough() const { return row.NTYPE == 5; }
  bool wash() const { return !stock.WASHNOT; }

  // The stream rule: stations from one production stream.
  void X(const Stream& s, bool cutStation, bool toughening, bool assembly, int despatch, bool washing) {
    // A cutting station already on the row stays, and its stream reference with it.
    if (cutStation && row.CUTSTAT == 0) {
      row.CUTSTAT = s.CUT;
      row.PSCUTREF = s.STREAMREF;
    }
    if (toughening && tough()) {
      row.TOUGHSTAT = s.TOUGH;
      row.PSTOUGHREF = s.STREAMREF;
    } else {
      row.TOUGHSTAT = 0;
      row.PSTOUGHREF = 0;
    }
    if (washing && row.WASHSTAT == 0) row.WASHSTAT = s.WASHING;
    if (assembly) {
      row.ASSEMSTAT = s.ASSEMBLY;
      row.PSASSEMREF = s.STREAMREF;
    } else {
      row.ASSEMSTAT = 0;
      row.PSASSEMREF = 0;
    }
    // Reads ASSEMSTAT as just set above: a cut row that goes on to assembly gets no despatch
    // station here.
    if (cut() && row.ASSEMSTAT != 0)
      row.DESSTAT = 0;
    else
      row.DESSTAT = s.DESPATCH != 0 ? s.DESPATCH : despatch;
  }

  // The stock rule: stations from the stock record.
  void S(int toughDefault, int despatch, bool toughening) {
    if (!cut() || row.ASSEMSTAT == 0) row.DESSTAT = despatch;
    if (row.CUTSTAT == 0) row.CUTSTAT = stock.STATIONREF;
    if (toughening)
      row.TOUGHSTAT = stock.STATIONT != 0 ? stock.STATIONT : toughDefault;
    else
      row.TOUGHSTAT = 0;
  }
};

std::optional<Stream> Find(const StreamFinder& streams, int ref) {
  // Calling an empty std::function would throw, so a missing finder counts as not found.
  if (ref == 0 || !streams) return std::nullopt;
  return streams(ref);
}

}  // namespace

void ITEMSTATIONSET(ItemRow& row, const StockStations& stock, int dT, int dD, const StreamFinder& streams) {
  StationStep step{row, stock};
  const bool cut = step.cut();
  const bool tough = step.tough();
  const bool wash = step.wash();
  if (row.ASSEMSTAT != 0) {
    // Assembly stream first, then toughening, then cutting: with references 0, 12 and 7 the stream
    // looked up is 12. When only the cutting stream is named, X is told there is no assembly and
    // clears ASSEMSTAT.
    const int named = row.PSASSEMREF != 0 ? row.PSASSEMREF : row.PSTOUGHREF != 0 ? row.PSTOUGHREF : row.PSCUTREF;
    if (named != 0) {
      const bool byCut = row.PSASSEMREF == 0 && row.PSTOUGHREF == 0;
      const std::optional<Stream> s = Find(streams, named);
      if (s) {
        if (!cut)
          step.X(*s, false, false, !byCut, dD, false);
        else
          step.X(*s, true, byCut ? false : tough, !byCut, 0, wash);
      } else if (!cut) {
        row.DESSTAT = dD;
      } else if (row.PSASSEMREF == 0) {
        row.DESSTAT = 0;
      }
      return;
    }
    if (!cut) {
      row.DESSTAT = dD;
      return;
    }
    // Cleared here because S leaves DESSTAT alone on a cut row that has an assembly station.
    row.DESSTAT = 0;
    if (tough) {
      if (const std::optional<Stream> s = Find(streams, stock.PSTOUGH))
        step.X(*s, true, true, false, 0, wash);
      else
        step.S(dT, 0, true);
    } else if (const std::optional<Stream> s = Find(streams, stock.PSCUT)) {
      step.X(*s, true, false, false, 0, wash);
    } else {
      step.S(0, 0, false);
    }
    return;
  }
  if (!cut) return;
  if (row.PSCUTREF == 0 && row.PSTOUGHREF == 0 && row.PSASSEMREF == 0) {
    step.S(0, dD, false);
    return;
  }
  if (row.PSCUTREF != 0) {
    if (const std::optional<Stream> s = Find(streams, row.PSCUTREF))
      step.X(*s, true, tough, false, dD, wash);
    else
      step.S(tough ? dT : 0, dD, true);
    return;
  }
  // Reached when the row names a toughening or assembly stream but no cutting one; the stock's
  // streams decide from here.
  if (tough) {
    if (const std::optional<Stream> s = Find(streams, stock.PSTOUGH))
      step.X(*s, true, true, false, dD, wash);
    else
      step.S(dT, dD, true);
    return;
  }
  if (stock.PSCUT == 0) return;
  if (const std::optional<Stream> s = Find(streams, stock.PSCUT))
    step.X(*s, true, false, false, dD, wash);
  else
    step.S(0, dD, false);
}

int ItemToughStation(const ItemRow& row, int itemToughStat, int stockToughStation, int defaultTough) {
  if (row.NTYPE != 5) return 0;
  // ITEMSTATIONSET may leave 0 on a tough row, which then falls through to the next source.
  if (row.TOUGHSTAT != 0) return row.TOUGHSTAT;
  if (itemToughStat != 0) return itemToughStat;
  return stockToughStation != 0 ? stockToughStation : defaultTough;
}

LockedOut CalendarLockOuts() {
  // A day is a working day when the calendar's rule, asked for that day
  // alone, finds no lock-out. A copy: the kept calendar may be read again.
  return [calendar = didodevo::CurrentLockOutCalendar()](runtime::Date d) {
    return !didodevo::LockOutReason(calendar, d, d, d).empty();
  };
}

runtime::Date ScheduleBack(runtime::Date delivery, int days, runtime::Date today, const LockedOut& lockedOut) {
  if (delivery.isBlank()) return delivery;
  if (days <= 0) return delivery;
  auto free = [&](runtime::Date d) {
    const int dow = d.dayOfWeek();
    return dow != 1 && dow != 7 && !(lockedOut && lockedOut(d));
  };
  runtime::Date d = delivery;
  for (int i = 0; i < days; ++i) {
    do {
      d = d.addDays(-1);
      // Tested before the day is checked as free, so the result can be today even on a weekend,
      // and the loop ends even if every day is locked out. Without lock-outs, two days back from a
      // Monday is Thursday.
      if (d <= today) return today;
    } while (!free(d));
  }
  return d;
}

}  // namespace didodevo::orders::items
