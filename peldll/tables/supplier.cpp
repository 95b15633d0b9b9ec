#include "peldll/tables/supplier.h"

namespace peldll {

const TableDesc& Supplier::Description() {
  static const TableDesc desc{
      "Supplier", "Supplier.dbf", Folder::Data, true, 1,
      {
          Col("SREFNUM", Supplier_SREFNUM),
          Col("SUPPNAME", Supplier_SUPPNAME),
          Col("ABN", Supplier_ABN),
          Col("ADDRESS", Supplier_ADDRESS),
          Col("ATBDATE", Supplier_ATBDATE),
          Col("BALANCE", Supplier_BALANCE),
          Col("BOOKED", Supplier_BOOKED),
          Col("CHARTCODE", Supplier_CHARTCODE),
          Col("COUNTRY", Supplier_COUNTRY),
          Col("CURRENT", Supplier_CURRENT),
          Col("DAYS120", Supplier_DAYS120),
          Col("DAYS30", Supplier_DAYS30),
          Col("DAYS60", Supplier_DAYS60),
          Col("DAYS90", Supplier_DAYS90),
          Col("EMAIL", Supplier_EMAIL),
          Col("FAX", Supplier_FAX),
          Col("HOLD", Supplier_HOLD),
          Col("KEYCON", Supplier_KEYCON),
          Col("LASTPAY", Supplier_LASTPAY),
          Col("LPAYDATE", Supplier_LPAYDATE),
          Col("NOTES", Supplier_NOTES),
          Col("PAYREF", Supplier_PAYREF),
          Col("PHONE", Supplier_PHONE),
          Col("PORDER", Supplier_PORDER),
          Col("POST", Supplier_POST),
          Col("STATE", Supplier_STATE),
          Col("SUBURB", Supplier_SUBURB),
          Col("TERMS", Supplier_TERMS),
          Col("CURRENCY", Supplier_currency),
          Col("ORIGIN", Supplier_origin),
          Col("POFLAG", Supplier_POFLAG),
          Col("EXTREF", Supplier_EXTREF),
          Col("IPADDRESS", Supplier_IPADDRESS),
          Col("IPPORT", Supplier_IPPORT),
          Col("WEBID", Supplier_WEBID),
          Col("WEBPWORD", Supplier_WEBPWORD),
          Col("WEBEXE", Supplier_WEBEXE),
          Col("WEBLOGO", Supplier_WEBLOGO),
          Col("PRIORITY", Supplier_PRIORITY),
          Col("WEBURL", Supplier_WEBURL),
          Col("ORDERPC", Supplier_ORDERPC),
          Col("USEOPC", Supplier_USEOPC),
      },
      {{"SUPPLIER", "", {
          {"SSREFNUM", "SREFNUM", "", true},
          {"SNAME", "UPPER(SUPPNAME)", "", true},
          {"priority", "priority", "", false},
      }}},
  };
  return desc;
}

SecretResult Supplier::WebPassword() { return RevealSecret(fieldGet("WEBPWORD").text()); }

SecretResult Supplier::SetWebPassword(std::string_view password) {
  if (password.size() > static_cast<size_t>(kWebPasswordLength)) {
    return SecretResult{false, {}, "The web password is longer than 20 characters"};
  }
  SecretResult r = ProtectSecret(password);
  if (!r.ok) return r;
  // A protected form cut to an older file's narrower column is lost for good.
  const int pos = fieldPos("WEBPWORD");
  const int width = pos > 0 ? field(pos).length : 0;
  if (pos > 0 && width < static_cast<int>(r.text.size())) {
    return SecretResult{false, {}, NarrowSecretColumn(cName, "WEBPWORD", width, r.text.size(), cDBFPath)};
  }
  if (!fieldPut("WEBPWORD", r.text)) return SecretResult{false, {}, status().message()};
  return r;
}

}  // namespace peldll
