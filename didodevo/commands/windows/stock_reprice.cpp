/*
 * Works out the cost of each made-up product from the bottom up: services into their component,
 * components into the product. The costs are calculated from the values just worked out, not read
 * back, so a counting run finds the same differences without writing. Every write goes through the
 * local put, which counts it, and one ScopedChange that may commit after a whole product.
 */
#include "didodevo/commands/windows/stock_reprice.h"

#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/record_lock.h"
#include "didodevo/commands/windows/counted_command.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {

// A component line copied out of the table. rec says where to write the new cost and cost is the
// stored one to compare with. The lines are filled by position, so the order of the members
// matters.
struct Component {
  uint32_t rec;
  double p2ref, pieces, length, width, delref, cost;
  bool toughened;
};

// Lengths and widths are in millimetres. 2 pieces of 1500 by 800 give 2 x 1.5 x 0.8 = 2.4 for type
// 1, 2 for type 2 and 2 x 1500 / 1000 = 3 for type 3.
double Quantity(double prodType, const Component& c) {
  double q = 0;
  if (prodType == 1) q = c.pieces * (c.length / 1000) * (c.width / 1000);
  if (prodType == 2) q = c.pieces;
  if (prodType == 3) q = c.pieces * c.length / 1000;
  return runtime::Round(q, 4);
}

}  // namespace

RepriceCounts RepriceManufactured(bool write, const std::function<bool()>& advance) {
  RepriceCounts n;
  didodevo::ISTOCKS made(3);
  // An object of its own, so that looking up component products does not move the walk through
  // made.
  didodevo::STOCKLOOKUP look;
  didodevo::CONSTRUC parts;
  didodevo::DELSERV services;
  if (!made.isOpen() || !look.isOpen() || !parts.isOpen() || !services.isOpen() || !parts.setOrder("conpref") ||
      !services.setOrder("DELSERV")) {
    n.status = xbase::Status::Error("The Stock, Component Or Service Table Could Not Be Opened");
    return n;
  }
  pel3dll::ScopedChange change(nullptr, nullptr);
  if (write) {
    for (const pel3dll::TableRef t : {pel3dll::TableRef(made), pel3dll::TableRef(parts), pel3dll::TableRef(services)}) {
      if (!change.holdFile(t)) {
        n.status = change.failure();  // "in use", or the kept journal it waits on
        return n;
      }
    }
  }
  // Writes a value that changes; false ends the run (the change restores).
  auto put = [&](peldll::TableObject& t, uint32_t rec, const char* column, double value, size_t& count) {
    if (!write) {
      ++count;
      return true;
    }
    // Records commit by rank: services, then components, then the products that sum them.
    const pel3dll::Rank rank = &t == &made    ? pel3dll::Rank::kHeader
                               : &t == &parts ? pel3dll::Rank::kItem
                                              : pel3dll::Rank::kDetail;
    if (!change.lock(t, rec, rank) || !change.put(t, rec, column, value)) return false;
    ++count;
    return true;
  };
  // What the checkpoints committed stays after a failure.
  RepriceCounts committed;
  // Sets the three change counts back to the last checkpoint; walked keeps its value. saved
  // follows from them: with no checkpoint they are all 0.
  auto failed = [&] {
    n.status = change.failure().ok() ? xbase::Status::Error("The Re-Price Could Not Be Written") : change.failure();
    change.abandon();
    n.products = committed.products;
    n.components = committed.components;
    n.services = committed.services;
    n.saved = n.products + n.components + n.services != 0;
    return n;
  };
  for (made.goTop(); !made.eof(); made.skip()) {
    if (made.deleted()) continue;
    if (advance && !advance()) {
      n.stopped = true;
      break;
    }
    ++n.walked;
    const uint32_t product = made.recNo();
    const double productRef = Num(made, "PRODUCTREF");
    // The lines are read out first, so no cost is written while the loop still moves through the
    // component order.
    std::vector<Component> lines;
    if (parts.seek(runtime::Value(productRef))) {
      for (; !parts.eof() && Num(parts, "PRODUCTREF") == productRef; parts.skip()) {
        if (parts.deleted()) continue;
        lines.push_back({parts.recNo(), Num(parts, "P2REF"), Num(parts, "PIECES"), Num(parts, "LENGTH"),
                         Num(parts, "WIDTH"), Num(parts, "DELREF"), Num(parts, "COST"),
                         parts.fieldGet("TOUGHENED").isLogic() && parts.fieldGet("TOUGHENED").logic()});
      }
    }
    double purchase = 0;
    for (const Component& c : lines) {
      if (!look.seek(runtime::Value(c.p2ref))) continue;
      const double unit =
          Num(look, "PURCHASE") + Num(look, "CUTTING") + Num(look, "WASTE") + Num(look, c.toughened ? "MANT" : "MANUF");
      // With PURCHASE 10, CUTTING 1, WASTE 0.50 and MANUF 2 the unit is 13.50, and a quantity of
      // 2.4 costs 32.40.
      double cost = runtime::Round(unit * Quantity(Num(look, "PRODTYPE"), c), 2);
      if (c.delref != 0) {
        const std::string key = runtime::Str(c.delref, 8);
        // Services to change are kept until their walk ends, for the same reason as the component
        // lines.
        std::vector<std::pair<uint32_t, double>> changed;
        if (services.seek(runtime::Value(key))) {
          for (; !services.eof() && Num(services, "DELREF") == c.delref; services.skip()) {
            if (services.deleted()) continue;
            const double units = Num(services, "UNITS");
            // SERVCOST 1.25 with UNITS 4 on 2 pieces gives 10.00, which takes the 32.40 above to
            // 42.40.
            const double s = units != 0 ? runtime::Round(Num(services, "SERVCOST") * units * c.pieces, 2) : 0;
            if (s != Num(services, "COST")) changed.push_back({services.recNo(), s});
            // Unchanged services are added as well; only the write depends on a difference.
            cost += s;
          }
        }
        for (const auto& [rec, s] : changed) {
          if (!put(services, rec, "COST", s, n.services)) return failed();
        }
      }
      // Adding rounded amounts can leave a tiny binary remainder, which would make an equal cost
      // look changed in the next line.
      cost = runtime::Round(cost, 2);
      if (cost != c.cost && !put(parts, c.rec, "COST", cost, n.components)) return failed();
      purchase += cost;
    }
    purchase = runtime::Round(purchase, 2);
    (void)made.goTo(product);
    if (purchase != Num(made, "PURCHASE") && !put(made, product, "PURCHASE", purchase, n.products)) {
      return failed();
    }
    // Tested only between products, so a commit never holds a product without its lines. A stop
    // leaves the loop and goes on to the final commit.
    if (write && change.heldCount() >= kRecordsPerCheckpoint) {
      if (!change.checkpoint()) return failed();
      committed = n;
    }
  }
  if (write && !change.commit()) return failed();
  return n;
}

}  // namespace didodevo::commands
