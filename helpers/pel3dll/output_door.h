#pragma once
// The one door of what leaves the program for another party: a file written
// for another installation or program (a purchase order's or an order's
// exchange file, a CSV or spreadsheet export, a bank or optimiser file), a
// mail handed to the sender, a request sent to a supplier's or the head
// office's server, a portal page. What a command gathered beside a read
// that failed is short (an order without its services, a statement without
// a payment), and once it is out it cannot be taken back; so nothing passes
// while a read of the command running stands failed
// (xbase::CommandReadFailure), as nothing commits and no report shows.
#include <string>

namespace pel3dll {

// The refusal to tell while a read of the command running stands failed
// (ReadFailureText's words, naming the table); empty when the output may
// go. Every writer of such an output asks it first and, refused, writes
// and sends nothing.
std::string OutputRefused();

}  // namespace pel3dll
