#pragma once
// The code-table getters of the forms and reports (contact positions, the
// NCR reasons, actions and origins, industry sectors, the labels of the
// client check flags, the captions of the price levels), the sales people,
// and the texts of a contact's position and a stock size. None of them
// shows a message or changes a table (apart from a missing code table,
// which TableExpand creates with its two placeholders).
//
// A kept list is read on its first call and held for the whole run; every
// caller gets that same list. The getters that take a reload request read
// again when it is 0 or less; every kept list is read again while empty.
#include "platform/runtime/value.h"

namespace xbase {
class DataServer;
}

namespace didodevo {

class STOCKSIZE;

// {text, element number} pairs of "CONTACT POSITION", "NCR REASON", "NCR
// ACTION" and "NCR ORIGIN"; reload: read again when 0 or less.
const runtime::Array& ARELATIONSHIP(int reload = 1);
const runtime::Array& ANCRREASON(int reload = 1);
const runtime::Array& ANCRACTION(int reload = 1);
const runtime::Array& ANCRORIGIN(int reload = 1);
// The pairs of "INDUSTRY SECTOR", "TOUGH CUT TO SIZE PRICING" and "BLOCK
// RATE - ORIGINALS", kept (read again only while empty).
const runtime::Array& AISECTOR();
const runtime::Array& ATOUGHCTS();
const runtime::Array& ABLOCK();
// The pairs of "COMPANY CHECK LIST LABEL", padded when read with
// {"Not Used", n} up to 20 entries (a longer list is kept whole): element n
// labels client check flag n.
const runtime::Array& ACOMPANYCHECKLIST();
// The pairs of "CUT TO SIZE PRICING", read anew on every call.
runtime::Array AACTS();
// "ANNEALED SERVICE RATES" and "TOUGHENED SERVICE RATES": the pairs when
// form is 2, else the plain texts; both forms are kept apart, and both read
// again when form is 0 or less.
const runtime::Array& PANNSR(int form);
const runtime::Array& PTOUGHSR(int form);

// {name, pay number} of the users in sales (order "INSALES": by surname and
// given names), the name as USERS::GETNAMES gives it; empty when there are
// none or the users table does not open.
runtime::Array SALESPERSONARRAY();

// The trimmed text of contact position `position` in ARELATIONSHIP; empty
// for 0 or a position past the list.
std::string DISPLAYRELATIONSHIP(double position);
// DISPLAYRELATIONSHIP of the current contact row's POSITION.
std::string CONTACTSHOWPOSITION(xbase::DataServer& contact);

// The size of a stock size as its lists show it: SIZESTRING when HEIGHT and
// WIDTH are both set; else one blank when LENGTH is empty; else LENGTH
// right-aligned in four ("9999").
std::string STOCKSIZETEXT(STOCKSIZE& size);

// Forgets every kept list (a new data folder).
void ForgetLookupLists();

}  // namespace didodevo
