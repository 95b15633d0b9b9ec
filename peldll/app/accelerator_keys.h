#pragma once
// The shortcut keys of a menu. PelAcceleratorKeys collects the key rows of
// a finished menu into a table of at most 150 entries, each a virtual-key
// code, the command (the menu item's id) and the Windows accelerator flags
// (0x01 virtual key, always; 0x04 Shift; 0x08 Control; 0x10 Alt).
// PelAccelerator is the table a menu carries; the shell window binds it to
// its keys when the menu is installed (shell_window.h), so that a key runs
// the same command as choosing the item.
//
// One binding per key: when several entries have the same key and
// modifiers (the framework's Add and Delete items exist twice, in two
// command groups), the key runs the first of those items that is enabled
// when it is pressed, and only that one.
#include <QKeyCombination>
#include <cstdint>
#include <vector>

namespace peldll {

struct AcceleratorEntry {
  uint8_t flags = 0;
  uint16_t key = 0;
  int command = 0;
};

inline constexpr uint8_t kAccelVirtKey = 0x01;
inline constexpr uint8_t kAccelShift = 0x04;
inline constexpr uint8_t kAccelControl = 0x08;
inline constexpr uint8_t kAccelAlt = 0x10;
inline constexpr int kAcceleratorCapacity = 150;

// A menu's key row: key code, item id and the three modifiers.
struct AcceleratorKeyRow {
  unsigned key = 0;
  int id = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
};

class PelAcceleratorKeys {
 public:
  // AddAccelerator for each row in order.
  explicit PelAcceleratorKeys(const std::vector<AcceleratorKeyRow>& rows);
  // Appends one entry; rows beyond the 150th are dropped.
  void AddAccelerator(unsigned key, int command, bool shift, bool control, bool alt);
  // The entries in use, in order.
  const std::vector<AcceleratorEntry>& entries() const { return entries_; }

 private:
  std::vector<AcceleratorEntry> entries_;
};

class PelAccelerator {
 public:
  PelAccelerator(int resourceId, std::vector<AcceleratorEntry> table)
      : resourceId_(resourceId), table_(std::move(table)) {}
  int resourceId() const { return resourceId_; }
  const std::vector<AcceleratorEntry>& table() const { return table_; }

  // The key combinations of the table, each with the commands bound to it
  // in table order; combinations in the order of their first entry.
  struct Binding {
    QKeyCombination keys;
    std::vector<int> commands;
  };
  std::vector<Binding> Bindings() const;

 private:
  int resourceId_;
  std::vector<AcceleratorEntry> table_;
};

}  // namespace peldll
