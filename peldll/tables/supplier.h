#pragma once
// Supplier: the suppliers (creditors) of the business ("Supplier.dbf" with
// its memo file in the data folder): reference, name, address and contacts,
// terms, the aged balance of the account with the supplier, purchase-order
// settings and the access data of the supplier's web program. Opens in
// order "SSREFNUM".
//
// The web password is kept protected with the installation key; only
// WebPassword() gives it in the clear, for the request that sends it.
#include <string>
#include <string_view>

#include "peldll/tables/db_server.h"
#include "peldll/tables/secret_box.h"

namespace peldll {

inline constexpr ColumnFormat Supplier_SREFNUM = OwnFormat("SREFNUM", "Srefnum", "Supplier_SREFNUM", 'N', 6);
inline constexpr ColumnFormat Supplier_SUPPNAME = Character50;
inline constexpr ColumnFormat Supplier_ABN = OwnFormat("ABN", "Abn", "Supplier_ABN", 'C', 14);
inline constexpr ColumnFormat Supplier_ADDRESS = OwnFormat("ADDRESS", "Address", "Supplier_ADDRESS", 'C', 40);
inline constexpr ColumnFormat Supplier_ATBDATE = OwnFormat("ATBDATE", "Atbdate", "Supplier_ATBDATE", 'D', 8);
inline constexpr ColumnFormat Supplier_BALANCE = OwnFormat("BALANCE", "Balance", "Supplier_BALANCE", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_BOOKED = OwnFormat("BOOKED", "Booked", "Supplier_BOOKED", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_CHARTCODE = OwnFormat("CHARTCODE", "Chartcode", "Supplier_CHARTCODE", 'N', 7);
inline constexpr ColumnFormat Supplier_COUNTRY = OwnFormat("COUNTRY", "Country", "Supplier_COUNTRY", 'C', 40);
inline constexpr ColumnFormat Supplier_CURRENT = OwnFormat("CURRENT", "Current", "Supplier_CURRENT", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_DAYS120 = OwnFormat("DAYS120", "Days120", "Supplier_DAYS120", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_DAYS30 = OwnFormat("DAYS30", "Days30", "Supplier_DAYS30", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_DAYS60 = OwnFormat("DAYS60", "Days60", "Supplier_DAYS60", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_DAYS90 = OwnFormat("DAYS90", "Days90", "Supplier_DAYS90", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_EMAIL = OwnFormat("EMAIL", "Email", "Supplier_EMAIL", 'C', 40);
inline constexpr ColumnFormat Supplier_FAX = OwnFormat("FAX", "Fax", "Supplier_FAX", 'C', 15);
inline constexpr ColumnFormat Supplier_HOLD = OwnFormat("HOLD", "Hold", "Supplier_HOLD", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_KEYCON = OwnFormat("KEYCON", "Keycon", "Supplier_KEYCON", 'C', 40);
inline constexpr ColumnFormat Supplier_LASTPAY = OwnFormat("LASTPAY", "Lastpay", "Supplier_LASTPAY", 'N', 12, 2);
inline constexpr ColumnFormat Supplier_LPAYDATE = OwnFormat("LPAYDATE", "Lpaydate", "Supplier_LPAYDATE", 'D', 8);
inline constexpr ColumnFormat Supplier_NOTES = OwnFormat("NOTES", "Notes", "Supplier_NOTES", 'M', 10);
inline constexpr ColumnFormat Supplier_PAYREF = OwnFormat("PAYREF", "Payref", "Supplier_PAYREF", 'N', 8);
inline constexpr ColumnFormat Supplier_PHONE = OwnFormat("PHONE", "Phone", "Supplier_PHONE", 'C', 15);
inline constexpr ColumnFormat Supplier_PORDER = OwnFormat("PORDER", "Porder", "Supplier_PORDER", 'L', 1);
inline constexpr ColumnFormat Supplier_POST = OwnFormat("POST", "Post", "Supplier_POST", 'N', 6);
inline constexpr ColumnFormat Supplier_STATE = OwnFormat("STATE", "State", "Supplier_STATE", 'C', 5);
inline constexpr ColumnFormat Supplier_SUBURB = OwnFormat("SUBURB", "Suburb", "Supplier_SUBURB", 'C', 40);
inline constexpr ColumnFormat Supplier_TERMS = OwnFormat("TERMS", "Terms", "Supplier_TERMS", 'N', 2);
inline constexpr ColumnFormat Supplier_currency = OwnFormat("CURRENCY", "Currency", "Supplier_currency", 'N', 2);
inline constexpr ColumnFormat Supplier_origin = OwnFormat("ORIGIN", "Origin", "Supplier_origin", 'N', 2);
inline constexpr ColumnFormat Supplier_POFLAG = OwnFormat("POFLAG", "Poflag", "Supplier_POFLAG", 'L', 1);
inline constexpr ColumnFormat Supplier_EXTREF = OwnFormat("EXTREF", "Extref", "Supplier_EXTREF", 'N', 8);
inline constexpr ColumnFormat Supplier_IPADDRESS = OwnFormat("IPADDRESS", "Ipaddress", "Supplier_IPADDRESS", 'C', 32);
inline constexpr ColumnFormat Supplier_IPPORT = OwnFormat("IPPORT", "Ipport", "Supplier_IPPORT", 'N', 5);
inline constexpr ColumnFormat Supplier_WEBID = OwnFormat("WEBID", "Webid", "Supplier_WEBID", 'C', 20);
// Holds the password in its protected form (secret_box.h), so it is wider
// than the 20 characters of the password itself.
inline constexpr ColumnFormat Supplier_WEBPWORD = OwnFormat("WEBPWORD", "Webpword", "Supplier_WEBPWORD", 'C', kProtectedWidth);
inline constexpr ColumnFormat Supplier_WEBEXE = OwnFormat("WEBEXE", "Webexe", "Supplier_WEBEXE", 'C', 30);
inline constexpr ColumnFormat Supplier_WEBLOGO = OwnFormat("WEBLOGO", "Weblogo", "Supplier_WEBLOGO", 'C', 50);
inline constexpr ColumnFormat Supplier_PRIORITY = Numeric8;
inline constexpr ColumnFormat Supplier_WEBURL = OwnFormat("WEBURL", "Weburl", "Supplier_WEBURL", 'C', 50);
inline constexpr ColumnFormat Supplier_ORDERPC = Percent52;
inline constexpr ColumnFormat Supplier_USEOPC = OwnFormat("USEOPC", "Useopc", "Supplier_USEOPC", 'L', 1);

// The longest web password the supplier form takes.
inline constexpr int kWebPasswordLength = 20;

class Supplier : public dbServerCommon {
 public:
  explicit Supplier(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();

  // The current row's web password in the clear (a password an older data
  // folder kept in the clear is returned as it is).
  SecretResult WebPassword();
  // Stores a web password of at most 20 characters, protected, in the
  // current row; the caller holds the row's lock. False with nothing
  // written when it is too long or cannot be protected, or when the file's
  // column is too narrow for the protected form (an older data folder's
  // C 20: the message names the column and the repair that widens it).
  SecretResult SetWebPassword(std::string_view password);
};

}  // namespace peldll
