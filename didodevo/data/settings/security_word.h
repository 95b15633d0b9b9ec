#pragma once
// A user's module and rights word (USERS column SECMODULE): the plain sum of
// its bits. A right is held when the word AND its bit is not 0.
#include <cstdint>

namespace didodevo {

using SecurityWord = uint32_t;

// The rights by name, as didodevo::rights::kStock.
struct rights {
  static constexpr SecurityWord kAlterInvoicePostPrinting = 0x1;
  static constexpr SecurityWord kAccountsReceivable = 0x2;
  static constexpr SecurityWord kContracts = 0x8;  // shown disabled on the page
  static constexpr SecurityWord kOptimisingAssistant = 0x10;
  static constexpr SecurityWord kOrderEntry = 0x20;
  static constexpr SecurityWord kPurchaseOrders = 0x40;
  static constexpr SecurityWord kDespatch = 0x80;  // shown disabled on the page
  static constexpr SecurityWord kStock = 0x100;
  static constexpr SecurityWord kUtilities = 0x200;
  static constexpr SecurityWord kProduction = 0x400;
  static constexpr SecurityWord kSelectionEdition = 0x800;  // the selection edition's logon mask; no box
  static constexpr SecurityWord kDeleteItemsPostProcessing = 0x1000;
  static constexpr SecurityWord kQuoting = 0x2000;
  static constexpr SecurityWord kStore = 0x4000;  // shown disabled on the page
  static constexpr SecurityWord kChangeProductionPriority = 0x8000;
  static constexpr SecurityWord kOverrideMaximumVariance = 0x10000;
  static constexpr SecurityWord kUpdateEmployeeDetails = 0x20000;
  static constexpr SecurityWord kSuppressDuplicateInvoice = 0x80000;
  static constexpr SecurityWord kInternetLogOn = 0x100000;
  static constexpr SecurityWord kAllPurchaseOrders = 0x400000;
  static constexpr SecurityWord kAlterPurchaseOrdersPostPrinting = 0x1000000;
  static constexpr SecurityWord kAdmitEveryUser = 0x2000000;  // never set; as a logon mask it admits all
  static constexpr SecurityWord kBypassMonthlyCreditLimit = 0x4000000;
  static constexpr SecurityWord kBypassTotalCreditLimit = 0x8000000;
  static constexpr SecurityWord kSpecialPricePendingTabs = 0x10000000;
  static constexpr SecurityWord kDisableOrderPricing = 0x20000000;
  static constexpr SecurityWord kAlterItemsInProduction = 0x40000000;
  // Money operations of Accounts Receivable (the word's last free bits; a
  // word of every right, as the first administrator's, holds them).
  static constexpr SecurityWord kAlterPayments = 0x4;
  static constexpr SecurityWord kChangeAllocations = 0x40000;  // change or delete allocations
  static constexpr SecurityWord kDishonourPayments = 0x200000;
  static constexpr SecurityWord kPostReceivables = 0x800000;  // speed payments, trial balance, everyone's invoice date
  // The word of a session without logon: bits 0 to 30, every right.
  static constexpr SecurityWord kAllRights = 0x7FFFFFFF;
};

// The boxes of the "Modules And Security" page that the user can tick. The
// page also shows Contracts, Despatch and Store, disabled: their bits, and
// every bit the page has no box for (the selection edition's among them),
// are not the page's to change.
inline constexpr SecurityWord kModulesAndSecurityPageBits =
    rights::kAlterInvoicePostPrinting | rights::kAccountsReceivable | rights::kOptimisingAssistant |
    rights::kOrderEntry | rights::kPurchaseOrders | rights::kStock | rights::kUtilities | rights::kProduction |
    rights::kDeleteItemsPostProcessing | rights::kQuoting | rights::kChangeProductionPriority |
    rights::kOverrideMaximumVariance | rights::kUpdateEmployeeDetails | rights::kSuppressDuplicateInvoice |
    rights::kInternetLogOn | rights::kAllPurchaseOrders | rights::kAlterPurchaseOrdersPostPrinting |
    rights::kBypassMonthlyCreditLimit | rights::kBypassTotalCreditLimit | rights::kSpecialPricePendingTabs |
    rights::kDisableOrderPricing | rights::kAlterItemsInProduction | rights::kAlterPayments |
    rights::kChangeAllocations | rights::kDishonourPayments | rights::kPostReceivables;

// The word after a page that edits the bits `pageBits` saves its ticked
// boxes: those bits as ticked, every other bit as stored.
constexpr SecurityWord ApplyPageBits(SecurityWord stored, SecurityWord pageBits, SecurityWord ticked) {
  return (stored & ~pageBits) | (ticked & pageBits);
}

// The page bits that a user holding `word` may change for another user:
// nobody grants a module or a right they do not hold. The restriction
// "Disable Order Pricing" works the other way: a user it restricts cannot
// lift it. A session without logon (every right) changes them all.
constexpr SecurityWord GrantableBits(SecurityWord word) {
  if (word == rights::kAllRights) return kModulesAndSecurityPageBits;
  SecurityWord bits = word & kModulesAndSecurityPageBits & ~rights::kDisableOrderPricing;
  if ((word & rights::kDisableOrderPricing) == 0) bits |= rights::kDisableOrderPricing;
  return bits;
}

// The rights and modules a user holding `target` has that an editor holding
// `editor` does not: while any remain, the editor changes none of the
// user's password, user id, Inactive flag, supervisor code or rights, since
// whoever sets them takes the user's rights or shuts the user out. "Disable
// Order Pricing" restricts rather than grants and is not counted. A session
// without logon (every right) holds them all.
constexpr SecurityWord BeyondEditor(SecurityWord target, SecurityWord editor) {
  if (editor == rights::kAllRights) return 0;
  return target & ~editor & ~rights::kDisableOrderPricing;
}

// The word a SECMODULE value holds; a value outside 0 to 2^32 - 1 or with a
// fraction holds no bit.
SecurityWord SecurityWordFromValue(double value);

// Whether a user with this word may log on to an edition with this logon
// module mask: a bit in common, or the mask that admits everyone.
constexpr bool AdmitsEdition(SecurityWord word, SecurityWord logonMask) {
  return logonMask == rights::kAdmitEveryUser || (word & logonMask) != 0;
}

}  // namespace didodevo
