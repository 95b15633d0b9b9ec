#pragma once
// The rules of one order item as plain values: its money columns, its
// sizes as text, its quantity per piece and the thickness band of its
// glass. The item table classes apply them to their current row.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace didodevo::orders {

// Kinds of line (TRANTYPE).
inline constexpr int kPaymentLine = 1;
inline constexpr int kOrderGoods = 3;
inline constexpr int kContractGoods = 4;

struct ItemMoney {
  int trantype = kOrderGoods;
  double nett = 0;
  double services = 0;
  double debit = 0;
  double credit = 0;
};

// The value of the goods: Round(metres x cost x (100 - discount) / 100, 2).
double ItemNett(double metres, double cost, double discount);

// BALANCE: a payment line takes the credit; any other line adds the
// services change and takes the nett when it is 0 or more (-1 keeps it).
// DEBIT is then NETT + SERVICES.
void ItemBalance(ItemMoney& m, double nett, double credit, double servicesChange);
// REBALANCE: NETT, DEBIT = nett + services, SERVICES and CREDIT set.
void ItemRebalance(ItemMoney& m, double nett, double credit, double services);
// PAYBALANCE: with a credit (0 included) CREDIT takes it; without one the
// line keeps its credit. Returns the change of CREDIT, for the header.
double ItemPayBalance(ItemMoney& m, std::optional<double> credit);

// PIECES, or PIECES - PIECESRB when not all.
int ProductionPieces(int pieces, int piecesRb, bool all);
// The unit rate after discount, Round(cost x ((100 - discount) / 100), 2).
double ShowCost(double cost, double discount);
// "LLLL x WWWW" with both right-aligned in 4 ("****" when wider); the length
// alone when there is no width; " " without a length.
std::string ShowSize(int length, int width);
// The same on the cutting size (length + olength, width + owidth), the cases
// chosen on length and width.
std::string ShowCutSize(int length, int width, int olength, int owidth);
// "L x W" without blanks, the length alone, or " " without a length.
std::string SizeString(int length, int width);
std::string SizeCutString(int length, int width, int olength, int owidth);

// The quantity of one piece: its area in square metres for a piece with
// both sizes (Round(l x w / 1,000,000, 6)); for length stock (stock type 4)
// the metres of one piece, Round(length / 1000, 2); else 1.
double VolumePiece(int length, int width, int stockType);

// The thickness band "1" to "5" of a thickness against the band limits
// SWID1 to SWID4: not above SWID1 "1", ..., above SWID4 "5".
std::string ThickBand(double thick, const std::array<double, 4>& limits);
// True when the product name contains "LAMI" in any case.
bool IsLami(std::string_view product);

}  // namespace didodevo::orders
