#pragma once
// The orders made from a quote. An order points back to its quote only
// through its CUSTORDNO, which a transfer starts with "Q:" and the quote
// number followed by ", "; the quote's ORDER names only the last of them.
// A quote's delivery charge is a fact about those orders together: it
// stands once on one of the live ones.
#include <cstdint>
#include <string>
#include <vector>

#include "didodevo/data/orders/invoice.h"

namespace didodevo::orders {

// The text a quote's orders' CUSTORDNO starts with: "Q:500, ".
std::string QuoteOrderPrefix(double quote);
// The quote an order was made from, by its CUSTORDNO; 0 for none.
double QuoteOfOrder(const std::string& custOrdNo);
// The record numbers of every order on file made from quote (deleted ones
// and cancelled ones too: the caller judges each as held), read through
// orders, which is left on tag "IORDER".
std::vector<uint32_t> QuoteOrderRecords(didodevo::INVOICE& orders, double quote);
// The order the record stands on lives: not deleted, not cancelled.
bool OrderLives(didodevo::INVOICE& order);
// A live order of the quote that carries a delivery charge.
bool CarriesQuoteCharge(didodevo::INVOICE& order);

}  // namespace didodevo::orders
