/*
 * Checks the rules for reading, saving and granting the 32-bit word that holds a user's rights.
 * SecurityWordFromValue turns the stored number into a word, ApplyPageBits merges the page's ticks
 * into the stored word, AdmitsEdition tests a user's word against an edition's bit, and
 * GrantableBits limits what one user may change for another. The mask kModulesAndSecurityPageBits
 * ties the page tests together: the first pins it to kTickable, and the saving and granting tests
 * build on it.
 */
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
  // Equality fails both ways: on a listed box that the mask lacks and on a mask bit that has no
  // box.
  EXPECT_EQ(kModulesAndSecurityPageBits, expected);
}

TEST(ModulesAndSecurityPage, SavingKeepsTheBitsThePageDoesNotOffer) {
  // Bits outside the page's mask, so the last case shows that saving with no box ticked leaves
  // them standing.
  const SecurityWord others =
      rights::kSelectionEdition | rights::kContracts | rights::kDespatch | rights::kStore | 0x80000000;
  struct Case {
    const char* name;
    SecurityWord stored, ticked, saved;
  } cases[] = {
      {"selection edition user keeps 2048", rights::kSelectionEdition | rights::kStock, rights::kStock,
       rights::kSelectionEdition | rights::kStock},
      {"unticking clears the box's bit", rights::kStock | rights::kQuoting, rights::kQuoting, rights::kQuoting},
      {"ticking sets it", 0, rights::kUtilities | rights::kProduction, rights::kUtilities | rights::kProduction},
      {"disabled boxes keep their stored state", rights::kContracts | rights::kStore, 0,
       rights::kContracts | rights::kStore},
      {"a disabled box cannot be ticked on", 0, rights::kDespatch, 0},
      {"every other bit stays", others, 0, others},
  };
  for (const Case& c : cases) {
    // The result expected is (stored & ~page) | (ticked & page). With kStock | kQuoting stored and
    // kQuoting ticked, kStock goes; a ticked kDespatch lies outside the mask and is dropped.
    EXPECT_EQ(ApplyPageBits(c.stored, kModulesAndSecurityPageBits, c.ticked), c.saved) << c.name;
  }
}

TEST(SecurityWord, FromTheStoredNumber) {
  EXPECT_EQ(SecurityWordFromValue(2048), 0x800u);
  EXPECT_EQ(SecurityWordFromValue(2147483648.0), 0x80000000u);
  EXPECT_EQ(SecurityWordFromValue(4294967295.0), 0xFFFFFFFFu);
  // A negative, a number one past the 32-bit top and a fraction give no rights at all, not a
  // wrapped or rounded word.
  for (double bad : {-1.0, 4294967296.0, 1.5}) EXPECT_EQ(SecurityWordFromValue(bad), 0u) << bad;
}

TEST(SecurityWord, EditionAdmitsUsersWithItsModuleBit) {
  EXPECT_TRUE(AdmitsEdition(rights::kSelectionEdition | rights::kStock, rights::kSelectionEdition));
  EXPECT_FALSE(AdmitsEdition(rights::kStock, rights::kSelectionEdition));
  EXPECT_TRUE(AdmitsEdition(0, rights::kAdmitEveryUser));
  EXPECT_TRUE(AdmitsEdition(rights::kAllRights, rights::kSelectionEdition));
}

// kDisableOrderPricing runs against the other boxes: it restricts, so a holder who lacks it may
// change it and one who has it may not. kAllRights still yields every box, that one included.
TEST(ModulesAndSecurityPage, NobodyGrantsWhatTheyDoNotHold) {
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
