// Shortcut keys from virtual-key codes.
#include <gtest/gtest.h>

#include <QKeySequence>

#include "platform/gui/virtual_keys.h"

namespace {

struct KeyCase {
  unsigned code;
  bool shift, control, alt;
  const char* keys;  // QKeySequence portable text
};

class VirtualKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeysTest, GivesTheKeysTheCodeNames) {
  const KeyCase& c = GetParam();
  QKeySequence keys(gui::KeyFromVirtualKey(c.code, c.shift, c.control, c.alt));
  EXPECT_EQ(keys.toString(QKeySequence::PortableText).toStdString(), c.keys);
}

namespace vk = gui::vk;
INSTANTIATE_TEST_SUITE_P(
    Codes, VirtualKeysTest,
    ::testing::Values(
        KeyCase{'A', false, true, false, "Ctrl+A"}, KeyCase{'Z', false, true, false, "Ctrl+Z"},
        KeyCase{'0', false, true, false, "Ctrl+0"}, KeyCase{vk::kF3, false, false, false, "F3"},
        KeyCase{vk::kF10, false, true, true, "Ctrl+Alt+F10"}, KeyCase{vk::kDelete, false, false, false, "Del"},
        KeyCase{vk::kOemPlus, false, true, false, "Ctrl++"}, KeyCase{vk::kOemMinus, false, true, false, "Ctrl+-"},
        KeyCase{vk::kOemPeriod, false, true, false, "Ctrl+."}, KeyCase{vk::kOem2, true, true, false, "Ctrl+?"},
        KeyCase{vk::kOem2, false, true, false, "Ctrl+/"}, KeyCase{'D', true, true, true, "Ctrl+Alt+Shift+D"}));

TEST(VirtualKeys, UnknownCodesGiveNoKey) {
  EXPECT_EQ(gui::KeyFromVirtualKey(0xFF, false, true, false).key(), Qt::Key_unknown);
  // The character codes of "+" and "?" are no key codes of their own.
  EXPECT_EQ(gui::KeyFromVirtualKey(63, false, true, false).key(), Qt::Key_unknown);
}

}  // namespace
