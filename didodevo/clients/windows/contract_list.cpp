/*
 * Opens the contract window from two lists, the list of all contracts and a client's Contracts
 * page. Each menu command is one call of DISPLAYTAB with its page number, and DISPLAYTAB passes
 * the record number of the highlighted contract to OpenContract, with the calling grid. The two
 * lists differ in the client number they pass: 0 from the full list, the current client's from the
 * client's page.
 */
#include "didodevo/clients/windows/contract_list.h"

#include "didodevo/clients/windows/client_quotes.h"
#include "didodevo/clients/windows/contract_details.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/window_services.h"

namespace didodevo::clients {

namespace {

// Gives 0 at end of file or when CLIENTREF holds no number, the same value the full list passes
// for no client.
double ClientOf(didodevo::CLIENTPARENT& client) {
  const runtime::Value v = client.eof() ? runtime::Value() : client.fieldGet("CLIENTREF");
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

CONTRACTLIST::CONTRACTLIST(QObject* owner) : BrowseData(owner) {
  setObjectName("CONTRACTLIST");
  setWindowTitle("List of Contracts");
  (void)contracts_.setOrder("jobref");
  CONTRACTBROWSER(*oGrid, contracts_, true, {}, {19});
  contracts_.goTop();
  oGrid->goTop();
  setAMenu({3, 4, 19});
  PostInit();
}

// contracts_ is destroyed before the base class, so the grid has to let go of the table first.
CONTRACTLIST::~CONTRACTLIST() { oGrid->use(nullptr); }

JOBDETAILS* CONTRACTLIST::DISPLAYTAB(bool newContract, int page) {
  return OpenContract(peldll::WindowOwner(owner()), peldll::RecordOf(&contracts_), newContract, page, 0, oGrid);
}

void CONTRACTLIST::ViewForm() { DISPLAYTAB(false, kContractDetails); }
void CONTRACTLIST::CONTRACTCOSTINGS() { DISPLAYTAB(false, kContractCostings); }
void CONTRACTLIST::CONTRACTHISTORY() { DISPLAYTAB(false, kContractHistory); }
void CONTRACTLIST::CONTRACTITEMS() { DISPLAYTAB(false, kContractItems); }
void CONTRACTLIST::CONTRACTNOTES() { DISPLAYTAB(false, kContractNotes); }
void CONTRACTLIST::CONTRACTORDERS() { DISPLAYTAB(false, kContractOrders); }
void CONTRACTLIST::CONTRACTORDERITEMS() { DISPLAYTAB(false, kContractOrderItems); }
void CONTRACTLIST::CONTRACTPAYMENT() { DISPLAYTAB(false, kContractPayments); }
void CONTRACTLIST::CONTRACTSTATISTICS() { DISPLAYTAB(false, kContractStatistics); }
void CONTRACTLIST::CONTRACTFILES() { DISPLAYTAB(false, kContractFiles); }
void CONTRACTLIST::CONTRACTPO() { DISPLAYTAB(false, kContractPurchases); }

// The client's Contracts page opens the same window, with the client.
JOBDETAILS* CLIENTCONTRACT::DISPLAYTAB(bool newContract, int page) {
  // Nothing opens without a current client, so a caller must be ready for nullptr here.
  if (client_.eof()) return nullptr;
  return OpenContract(peldll::WindowOwner(owner()), peldll::RecordOf(&contracts_), newContract, page, ClientOf(client_),
                      oGrid);
}

// Adding is the one command that passes true; the others open the highlighted contract.
void CLIENTCONTRACT::ADDRECORD() { DISPLAYTAB(true, kContractDetails); }
void CLIENTCONTRACT::ViewForm() { DISPLAYTAB(false, kContractDetails); }
void CLIENTCONTRACT::CONTRACTCOSTINGS() { DISPLAYTAB(false, kContractCostings); }
void CLIENTCONTRACT::CONTRACTHISTORY() { DISPLAYTAB(false, kContractHistory); }
void CLIENTCONTRACT::CONTRACTITEMS() { DISPLAYTAB(false, kContractItems); }
void CLIENTCONTRACT::CONTRACTNOTES() { DISPLAYTAB(false, kContractNotes); }
void CLIENTCONTRACT::CONTRACTORDERS() { DISPLAYTAB(false, kContractOrders); }
void CLIENTCONTRACT::CONTRACTORDERITEMS() { DISPLAYTAB(false, kContractOrderItems); }
void CLIENTCONTRACT::CONTRACTPAYMENT() { DISPLAYTAB(false, kContractPayments); }
void CLIENTCONTRACT::CONTRACTSTATISTICS() { DISPLAYTAB(false, kContractStatistics); }
void CLIENTCONTRACT::CONTRACTFILES() { DISPLAYTAB(false, kContractFiles); }
void CLIENTCONTRACT::CONTRACTPO() { DISPLAYTAB(false, kContractPurchases); }

}  // namespace didodevo::clients
