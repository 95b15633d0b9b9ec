#pragma once
// The portal's order entry without a page: an item submitted from the item
// form, an item cancelled, the order submitted or cancelled, a site order,
// and the client's own address update. Each takes the session of the
// logged-on contact and the form's values, changes the tables, and answers
// what the page is to say; the handler builds the page from the answer.
//
// The order being entered belongs to the session: its number and record
// number are session values, and an item is added to it, Submit and Cancel
// act on it, only while it is still that session's order in entry: its
// CLIENTREF the session's client, USERID "INet-WIP", not printed. Anything
// else answers an error and changes nothing.
//
// Items are written by the desktop's item writer, re-priced for the client
// there as the desk prices them and held to the client's credit; the first
// item creates the order in the same change, so an item that cannot be
// saved leaves no order behind and its reason is told.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::web {

inline constexpr char kWipUser[] = "INet-WIP";
inline constexpr char kSubmittedUser[] = "Internet";
inline constexpr char kSiteOrderCheck[] = "No Chk";
inline constexpr char kCancelledRef[] = "Order Cancelled";

// What the handler knows of the contact between pages.
struct PortalSession {
  double clientRef = 0;     // NCLIENTREF
  int64_t rights = 0;       // NINTERNET
  std::string contactName;  // CCONTACTNAME, for history lines
  int64_t order = 0;        // NORDER: the order entered in this session; 0 none
  uint32_t record = 0;      // NINVOICE: its record number
};

// The order header of the place-order page.
struct OrderHeaderForm {
  std::string street1, street2, suburb, state, postcode;  // the order's delivery address
  std::string custOrdNo, refer;
  runtime::Date due;  // "tobedel"; blank when not a date
  int productType = 0;
  std::string refused;  // the page's text of a number field that could not be read; nothing is saved
};

// The item form.
struct ItemForm {
  int64_t productRef = 0;
  int quantity = 0, height = 0, width = 0;
  std::string mark, instructions;
  int64_t serviceRef = 0;  // a lineal edge service; 0 none
  int edge = 0;            // its edge choice 1 to 8
  std::string refused;     // the page's text of a number field that could not be read; nothing is saved
};

struct PortalAnswer {
  bool allowed = true;  // false: the contact lacks the right; nothing is shown
  bool ok = false;
  std::string message;  // the warning page's message when not ok
};

// The texts of the refusals.
inline constexpr char kNotThisSessionText[] = "Order Not Available - It Is Not The Order Being Entered";
inline constexpr char kNoItemsText[] = "No Items Added - Cannot Submit";
// An order not handed over (nor a site order placed) for an account on
// Refer or at its credit limit; followed by the company's name.
inline constexpr char kOrderCreditRefusedText[] = "Order Not Submitted - Credit Check Refused - Please Contact ";
// An item whose quantity charged or value one line cannot hold.
inline constexpr char kItemTooLargeText[] = "Item Too Large For One Line - Please Enter It As Several Items";
inline constexpr char kItemNotFoundText[] = "Item Not Found - System Error - Please Contact Your Supplier";
// Followed by the company's name.
inline constexpr char kDepositPaidText[] = "Order Not Cancelled - A Deposit Has Been Paid On It - Please Contact ";
inline constexpr char kHeldClientText[] = "Client Record In Use - Your Changes Have Not Been Saved - Please Try Again";
inline constexpr char kEmailPendingText[] = "Your New Email Address Will Be Used Once Our Office Has Confirmed It";

// The references of the session's order in entry (its order reference and
// "Enquiries To") put in the form where the page posted none: a page that
// carries no header (an item cancelled from the item table) shows what the
// order holds, not blanks.
void KeepOrderReferences(const PortalSession& session, OrderHeaderForm& header);

// How many characters an item's mark holds (the items' DESCRIPT column):
// the form takes no more, and a longer one posted is cut to it.
int ItemMarkWidth();

// The product types the item form offers, {text, code}.
const std::vector<std::pair<std::string, int>>& PortalProductTypes();

// SUBMITITEM: checks the form (the first failing check's message), creates
// the session's order with the first item, and saves the item (a stock
// item, or a made-up product through its construction), with its lineal
// edge service when one is chosen, all in one change.
PortalAnswer SubmitItem(PortalSession& session, const OrderHeaderForm& header, const ItemForm& item,
                        runtime::Date today = {});
// CANCELITEM: deletes one item of the session's order.
PortalAnswer CancelItem(PortalSession& session, int64_t itemRef);
// SUBMITORDER: hands the session's order over to the office (USERID
// "Internet"). Posted again once it was handed over (a reload, a double
// click), the order neither cancelled nor deleted since, it is answered as
// done and nothing changes. Under the order's lock the account is asked as
// it stands: stopped or closed (kAccountStoppedText), on Refer or at its
// credit limit (kOrderCreditRefusedText) it is refused and the order stays
// in entry.
PortalAnswer SubmitOrder(PortalSession& session);
// CANCELORDER: deletes the order's items and marks it cancelled; the
// session has no order afterwards. Refused whole, nothing written, for an
// invoiced order ("Order Invoiced - Cannot Delete", as Cancel Item) and for
// one with a deposit paid on it (kDepositPaidText).
PortalAnswer CancelOrder(PortalSession& session);

struct SiteOrderForm {
  std::string required;  // "Required", date text
  std::string street1, street2, suburb, country, postcode;
  std::string custOrdNo, instructions, refer;
  int jobType = 0, jobLevel = 0, frameType = 0, glassType = 0, thickness = 0;
  std::string refused;  // the page's text of a code that could not be read; nothing is saved
};
// ADDSITEORDER then SUBMITORDER: an order header without items, submitted
// at once. Refused, nothing written, for an account that SUBMITORDER would
// refuse.
PortalAnswer AddSiteOrder(PortalSession& session, const SiteOrderForm& form, runtime::Date today = {});

struct ClientAddressForm {
  std::string postal1, postal2, postalSuburb, postalState, postalPostcode;
  std::string delivery1, delivery2, deliverySuburb, deliveryState, deliveryPostcode;
  std::string phone1, phone2, fax, abn, email, contact1, contact2;
};
// The client address form as the client record holds it (the e-mail: the
// address on file).
ClientAddressForm ClientAddressOf(double clientRef);
// SUBMITDETAILS: writes the address into the client record; a changed
// e-mail address waits for the office (portal_email.h). A record held
// elsewhere writes nothing and answers kHeldClientText (the page keeps
// what was typed).
PortalAnswer SubmitDetails(PortalSession& session, const ClientAddressForm& form);

// The edge service arithmetic of the item form.
struct LinearUnits {
  int lengthAllowance = 0, widthAllowance = 0;
  double quantity = 0;
};
// GETLINEARSERVICEUNITS for a service of pricing method `pricing`.
LinearUnits GetLinearServiceUnits(int edge, int pricing, int length, int width, int allowance);
// GETSERVICECHARGE.
double GetServiceCharge(double units, double rate, int pieces, int pricing, double itemDebit, double orderCost);

}  // namespace didodevo::web
