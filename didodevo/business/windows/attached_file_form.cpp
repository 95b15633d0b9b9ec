#include "didodevo/business/windows/attached_file_form.h"

#include <utility>

namespace didodevo {

namespace {

AttachedFileFormHook& Hook() {
  static AttachedFileFormHook hook;
  return hook;
}

}  // namespace

void SetAttachedFileFormHook(AttachedFileFormHook hook) { Hook() = std::move(hook); }

QWidget* OpenAttachedFileForm(uint32_t recno, const AttachedFileLinks& links, std::function<void()> refresh) {
  if (!Hook()) return nullptr;
  return Hook()(recno, links, std::move(refresh));
}

}  // namespace didodevo
