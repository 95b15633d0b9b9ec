#pragma once
// The rack-slot lists the piece labels print from: SLOTR, a slot with its
// rack, and RACKSLOTI, a rack-slot line with its slot and that slot's rack.
// A line names its slot in SLOT (the slot's SLOTREF); the companions are
// positioned from it when asked, and stand at their end when nothing
// matches (blank name, slot number 0).
#include <memory>
#include <string>

#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/slots.h"

namespace didodevo {

class SLOTR : public SLOTS {
 public:
  explicit SLOTR(const peldll::OpenArgs& args = {}) : SLOTS(args), racks_(std::make_unique<RACKS>()) {
    (void)racks_->setOrder("rackref");
    (void)setOrder("slot");
  }
  // The name of the current slot's rack.
  std::string SHOWRACKNAME() {
    if (!isOpen() || eof() || !racks_->isOpen() || !racks_->seek(fieldGet("RACKREF"))) return std::string();
    return racks_->fieldGet("RACKNAME").text();
  }
  RACKS& racks() const { return *racks_; }

 private:
  std::unique_ptr<RACKS> racks_;
};

class RACKSLOTI : public RACKSLOT {
 public:
  explicit RACKSLOTI(const peldll::OpenArgs& args = {}) : RACKSLOT(args), slots_(std::make_unique<SLOTR>()) {
    (void)setOrder("delref");
  }
  // The position in its rack of the current line's slot; 0 when not found.
  int SHOWSLOTNUMBER() { return Slot() ? static_cast<int>(slots_->fieldGet("SLOTNUMBER").number()) : 0; }
  // The name of the rack of the current line's slot; blank when not found.
  std::string SHOWRACKNAME() { return Slot() ? slots_->SHOWRACKNAME() : std::string(); }
  SLOTR& slotList() const { return *slots_; }

 private:
  bool Slot() {
    return isOpen() && !eof() && slots_->isOpen() && fieldGet("SLOT").number() != 0 && slots_->seek(fieldGet("SLOT"));
  }
  std::unique_ptr<SLOTR> slots_;
};

}  // namespace didodevo
