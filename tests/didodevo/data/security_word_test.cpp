#include "didodevo/data/settings/security_word.h"

#include <gtest/gtest.h>

namespace didodevo {
namespace {

// The bits whose boxes the "Modules And Security" page lets the user tick.
constexpr SecurityWord kTickable[] = {
    0x1,
    0x2,
    0x10,
    0x20,
    0x40,
    0x100,
    0x200,
    0x400,
    0x1000,
    0x2000,
    0x8000,
    0x10000,
    0x20000,
    0x80000,
    0x100000,
    0x400000,
    0x1000000,
    0x4000000,
    0x8000000,
    0x10000000,
    0x20000000,
    0x40000000,
    // The money operations of Accounts Receivable.
    0x4,
    0x40000,
    0x200000,
    0x800000,
};

TEST(ModulesAndSecurityPage, EditsExactlyItsTickableBoxes) {
  SecurityWord expected = 0;
  for (SecurityWord bit : kTickable) expected |= bit;
  EXPECT_EQ(kModulesAndSecurityPageBits, expected);
}

TEST(ModulesAndSecurityPage, SavingKeepsTheBitsThePageDoesNotOffer) {
  const SecurityWord others = didodevo::rights::kSelectionEdition | didodevo::rights::kContracts |
                              didodevo::rights::kDespatch | didodevo::rights::kStore | 0x80000000;
  struct Case {
    const char* name;
    SecurityWord stored, ticked, saved;
  } cases[] = {
      {"selection edition user keeps 2048", didodevo::rights::kSelectionEdition | didodevo::rights::kStock,
       didodevo::rights::kStock, didodevo::rights::kSelectionEdition | didodevo::rights::kStock},
      {"unticking clears the box's bit", didodevo::rights::kStock | didodevo::rights::kQuoting,
       didodevo::rights::kQuoting, didodevo::rights::kQuoting},
      {"ticking sets it", 0, didodevo::rights::kUtilities | didodevo::rights::kProduction,
       didodevo::rights::kUtilities | didodevo::rights::kProduction},
      {"disabled boxes keep their stored state", didodevo::rights::kContracts | didodevo::rights::kStore, 0,
       didodevo::rights::kContracts | didodevo::rights::kStore},
      {"a disabled box cannot be ticked on", 0, didodevo::rights::kDespatch, 0},
      {"every other bit stays", others, 0, others},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyPageBits(c.stored, kModulesAndSecurityPageBits, c.ticked), c.saved) << c.name;
  }
}

TEST(SecurityWord, FromTheStoredNumber) {
  EXPECT_EQ(SecurityWordFromValue(2048), 0x800u);
  EXPECT_EQ(SecurityWordFromValue(2147483648.0), 0x80000000u);
  EXPECT_EQ(SecurityWordFromValue(4294967295.0), 0xFFFFFFFFu);
  for (double bad : {-1.0, 4294967296.0, 1.5}) EXPECT_EQ(SecurityWordFromValue(bad), 0u) << bad;
}

TEST(SecurityWord, EditionAdmitsUsersWithItsModuleBit) {
  EXPECT_TRUE(AdmitsEdition(didodevo::rights::kSelectionEdition | didodevo::rights::kStock,
                            didodevo::rights::kSelectionEdition));
  EXPECT_FALSE(AdmitsEdition(didodevo::rights::kStock, didodevo::rights::kSelectionEdition));
  EXPECT_TRUE(AdmitsEdition(0, didodevo::rights::kAdmitEveryUser));
  EXPECT_TRUE(AdmitsEdition(didodevo::rights::kAllRights, didodevo::rights::kSelectionEdition));
}

TEST(ModulesAndSecurityPage, NobodyGrantsWhatTheyDoNotHold) {
  using rights = didodevo::rights;
  struct Case {
    const char* name;
    SecurityWord holder;
    SecurityWord grantable;
  } cases[] = {
      {"a session without logon changes every box", rights::kAllRights, kModulesAndSecurityPageBits},
      {"the employee right alone", rights::kUpdateEmployeeDetails,
       rights::kUpdateEmployeeDetails | rights::kDisableOrderPricing},
      {"modules held", rights::kUtilities | rights::kStock | rights::kUpdateEmployeeDetails,
       rights::kUtilities | rights::kStock | rights::kUpdateEmployeeDetails | rights::kDisableOrderPricing},
      {"a holder without pricing cannot lift the restriction",
       rights::kUpdateEmployeeDetails | rights::kDisableOrderPricing, rights::kUpdateEmployeeDetails},
      {"bits without a box are no box's",
       rights::kSelectionEdition | rights::kContracts | rights::kUpdateEmployeeDetails,
       rights::kUpdateEmployeeDetails | rights::kDisableOrderPricing},
      {"every box ticked is not every right", kModulesAndSecurityPageBits,
       kModulesAndSecurityPageBits & ~rights::kDisableOrderPricing},
  };
  for (const Case& c : cases) EXPECT_EQ(GrantableBits(c.holder), c.grantable) << c.name;
}

}  // namespace
}  // namespace didodevo
