/*
 * Decides, from plain values passed in, what the client windows offer, log and colour. None of
 * these functions keeps state or depends on another having run, so they can be called in any
 * order. The tab list is built by module and user options and then sorted. The two history
 * functions compare stored with shown values and return text for the caller to write, and the row
 * state is a chain of tests in which the first match wins.
 */
#include "didodevo/clients/client_rules.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

// Builds the list in code order and leaves the display order to the sort at the end, so where a
// push_back stands matters only between equal captions. Address, History and the other
// unconditional tabs appear in any module. The pending tabs need both the accounts module and the
// pending right.
std::vector<ClientTabSpec> ClientTabList(int module, bool pendingRight, bool docStore) {
  const bool accounts = module == kModuleAccounts;
  const bool ordersCaption = module == kModuleOrderEntry || module == kModuleQuotes;
  std::vector<ClientTabSpec> tabs;
  tabs.push_back({"Address", kTabAddress, "CLIENTFORM", true, {}});
  if (accounts) {
    tabs.push_back({"Account", kTabAccount, "CLIENTFORMACC", true, {}});
    tabs.push_back({"Payments", kTabPayments, "CLIENTPAYMENT", false, {4, 2, 1, 16}});
    tabs.push_back({"Check List", kTabCheckList, "CLIENTCHECKLIST", true, {}});
    tabs.push_back({"Stock Mark Ups", kTabMarkups, "CLIENTMARKUP", true, {}});
    tabs.push_back({"Special Prices - Stock", kTabSpecialStock, "SPECIALSTOCK", false, {4, 2, 1, 18}});
    tabs.push_back({"Special Prices - Services", kTabSpecialService, "SPECIALSERVICELIST", false, {4, 2, 1, 315}});
    tabs.push_back({"Sales Analysis", kTabSalesAnalysis, "CLIENTSALESANALYSIS", false, {4}});
    tabs.push_back({"Stock Codes", kTabStockCodes, "CLIENTSTOCKCODE", false, {4, 2, 1}});
    tabs.push_back({"Service Codes", kTabServiceCodes, "CLIENTSERVICECODE", false, {4, 2, 1}});
    if (pendingRight) {
      tabs.push_back({"Special Prices - Stock - Pending", kTabPendingStock, "SPECIALSTOCKPEND", false, {4, 2, 1, 316}});
      tabs.push_back(
          {"Special Prices - Services - Pending", kTabPendingService, "SPECIALSERVICEPEND", false, {4, 2, 1, 317}});
    }
  }
  if (accounts || module == kModuleOrderEntry)
    tabs.push_back({"Contracts", kTabContracts, "CLIENTCONTRACT", false, {4, 2, 1, 19}});
  tabs.push_back({"History", kTabHistory, "CLIENTHISTORY", false, {4, 2, 1}});
  tabs.push_back({"NCRs", kTabNcrs, "CLIENTNCR", false, {4, 2, 14}});
  // The caption depends on the module, but the id and page class do not, so code must recognise
  // this tab by kTabOrders. The caption also moves the tab: "Invoices" sorts right after
  // "History", "Orders" just before "Orders Ready For Delivery".
  tabs.push_back({ordersCaption ? "Orders" : "Invoices", kTabOrders, "CLIENTORDER", false, {4, 2, 1, 12, 992}});
  tabs.push_back({"Orders Ready For Delivery", kTabOrdersReady, "CLIENTORDERREADY", false, {4, 2, 1, 12}});
  tabs.push_back({"Stock Items", kTabStockItems, "CLIENTSTOCK", false, {4, 2, 1}});
  tabs.push_back({"Quotes", kTabQuotes, "CLIENTQUOTELIST", false, {4, 2, 1, 27}});
  tabs.push_back({"Notes", kTabNotes, "CLIENTNOTES", true, {}});
  tabs.push_back({"Files Attached", kTabFiles, "CLIENTSCAN", false, {4, 1, 2, 996}});
  if (docStore) tabs.push_back({"Documents", kTabDocuments, "DOCUMENTTREEGLASS", false, {990}});
  if (accounts || module == kModuleUtilities) {
    tabs.push_back({"Contacts", kTabContacts, "CLIENTCONTACT", false, {4, 1, 2}});
    tabs.push_back({"Price List Departments", kTabDepartments, "ASSMOBILITY", true, {}});
  }
  // Captions compare by character code, so capitals come before small letters: "NCRs" stands
  // before "Notes".
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](const ClientTabSpec& a, const ClientTabSpec& b) { return a.caption < b.caption; });
  return tabs;
}

std::vector<std::string> AccountHistoryLines(const AccountValues& stored, const AccountValues& shown,
                                             const std::string& termsText) {
  std::vector<std::string> lines;
  // The picture has no decimals, so a change of cents alone still gives a line, but the cents do
  // not show in it.
  const auto whole = [](double v) { return runtime::Transform(runtime::Value(v), "$999,999,999"); };
  if (stored.terms != shown.terms && stored.terms != 0) lines.push_back("Credit Terms Altered to : " + termsText);
  if (stored.limit != shown.limit) lines.push_back("Credit Limit Altered to : " + whole(shown.limit));
  if (stored.mlimit != shown.mlimit) lines.push_back("Monthly Credit Limit Altered To : " + whole(shown.mlimit));
  if (stored.priority != shown.priority)
    lines.push_back("Production Priority Altered To : " + runtime::NTrim(shown.priority));
  if (stored.minOrdVal != shown.minOrdVal)
    lines.push_back("Minimum Invoice Value Altered To : " + whole(shown.minOrdVal));
  return lines;
}

std::string AddressHistoryLine(const std::string& storedStreet, const std::string& shownStreet,
                               const std::string& storedSuburb, const std::string& shownSuburb) {
  if (runtime::Trim(storedStreet) != runtime::Trim(shownStreet)) return "Address (Street) Altered";
  if (runtime::Trim(storedSuburb) != runtime::Trim(shownSuburb)) return "Address (Suburb) Altered";
  return {};
}

// The limit doubles as a status code, so the codes are matched exactly before it is read as money.
// With a limit of 5000, an exposure of 5000 gives kNone and 5000.01 gives kLimitExceeded. A
// negative limit other than the two codes also gives kNone.
RowState ClientRowState(double limit, double exposure) {
  if (limit == -2) return RowState::kClosed;
  if (limit == -1) return RowState::kStopCredit;
  if (limit == 0) return RowState::kRefer;
  if (limit > 0 && limit < exposure) return RowState::kLimitExceeded;
  return RowState::kNone;
}

}  // namespace didodevo::clients
