#include "peldll/app/accelerator_keys.h"

#include <algorithm>

#include "platform/gui/virtual_keys.h"

namespace peldll {

PelAcceleratorKeys::PelAcceleratorKeys(const std::vector<AcceleratorKeyRow>& rows) {
  for (const auto& r : rows) AddAccelerator(r.key, r.id, r.shift, r.control, r.alt);
}

void PelAcceleratorKeys::AddAccelerator(unsigned key, int command, bool shift, bool control, bool alt) {
  if (static_cast<int>(entries_.size()) >= kAcceleratorCapacity) return;
  AcceleratorEntry e;
  e.key = static_cast<uint16_t>(key);
  e.command = command;
  e.flags = kAccelVirtKey | (shift ? kAccelShift : 0) | (control ? kAccelControl : 0) | (alt ? kAccelAlt : 0);
  entries_.push_back(e);
}

std::vector<PelAccelerator::Binding> PelAccelerator::Bindings() const {
  std::vector<Binding> out;
  for (const AcceleratorEntry& e : table_) {
    QKeyCombination keys =
        gui::KeyFromVirtualKey(e.key, e.flags & kAccelShift, e.flags & kAccelControl, e.flags & kAccelAlt);
    if (keys.key() == Qt::Key_unknown) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const Binding& b) { return b.keys == keys; });
    if (it == out.end()) {
      out.push_back(Binding{keys, {e.command}});
    } else {
      it->commands.push_back(e.command);
    }
  }
  return out;
}

}  // namespace peldll
