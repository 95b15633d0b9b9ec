/*
 * Works out an item's money, size texts, quantity and thickness band from plain numbers, without
 * reading or writing a table. The balance functions change only the ItemMoney they are given, so
 * the caller has to store the result.
 */
#include "didodevo/data/orders/item_rules.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

using runtime::Round;

double ItemNett(double metres, double cost, double discount) {
  // Rounded once, at the end: 2.5 metres at 80 less 10 percent is 180.00.
  return Round(metres * cost * ((100.0 - discount) / 100.0), 2);
}

void ItemBalance(ItemMoney& m, double nett, double credit, double servicesChange) {
  if (m.trantype == kPaymentLine) {
    m.credit = credit;
  } else {
    // Services are a change added to the old value here, while ItemRebalance replaces them. From
    // nett 100 and services 20, a nett of -1 with a change of 5 leaves nett 100, services 25 and
    // debit 125.
    m.services += servicesChange;
    if (nett >= 0) m.nett = nett;
  }
  m.debit = m.nett + m.services;
}

void ItemRebalance(ItemMoney& m, double nett, double credit, double services) {
  m.nett = nett;
  m.debit = nett + services;
  m.services = services;
  m.credit = credit;
}

double ItemPayBalance(ItemMoney& m, std::optional<double> credit) {
  // Kept before the overwrite to give the difference: 50 replaced by 80 returns 30, and no credit
  // returns 0.
  const double old = m.credit;
  if (credit) m.credit = *credit;
  return m.credit - old;
}

int ProductionPieces(int pieces, int piecesRb, bool all) { return all ? pieces : pieces - piecesRb; }

double ShowCost(double cost, double discount) { return Round(cost * ((100.0 - discount) / 100.0), 2); }

namespace {
std::string Four(int n) { return runtime::Str(n, 4); }
std::string Plain(int n) { return runtime::NTrim(n); }
}  // namespace

std::string ShowSize(int length, int width) { return ShowCutSize(length, width, 0, 0); }

std::string ShowCutSize(int length, int width, int olength, int owidth) {
  // 900 by 600 with 5 added to each gives " 905 x  605".
  if (length != 0 && width != 0) return Four(length + olength) + " x " + Four(width + owidth);
  if (length == 0) return " ";
  return Four(length + olength);
}

std::string SizeString(int length, int width) { return SizeCutString(length, width, 0, 0); }

std::string SizeCutString(int length, int width, int olength, int owidth) {
  if (length != 0 && width != 0) return Plain(length + olength) + " x " + Plain(width + owidth);
  if (length == 0) return " ";
  return Plain(length);
}

double VolumePiece(int length, int width, int stockType) {
  // The cast comes before the product, which could overflow an int. 1200 by 800 gives 0.96,
  // whatever the stock type.
  if (length != 0 && width != 0) return Round(static_cast<double>(length) * width / 1000000.0, 6);
  if (stockType == 4) return Round(length / 1000.0, 2);
  return 1;
}

std::string ThickBand(double thick, const std::array<double, 4>& limits) {
  // The first limit not exceeded wins, so limits must ascend. With 4, 6, 10 and 12, a thickness of
  // 6 is "2" and 12.5 is "5".
  for (int i = 0; i < 4; ++i)
    if (thick <= limits[i]) return std::to_string(i + 1);
  return "5";
}

bool IsLami(std::string_view product) { return runtime::Upper(product).find("LAMI") != std::string::npos; }

}  // namespace didodevo::orders
