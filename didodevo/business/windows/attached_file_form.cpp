/*
 * Passes the request to the form the shell offers by name, giving null when none answers.
 */
#include "didodevo/business/windows/attached_file_form.h"

#include <utility>

namespace didodevo {

QWidget* OpenAttachedFileForm(uint32_t recno, const AttachedFileLinks& links, std::function<void()> refresh) {
  return gui::Services::shell().ask(kAttachedFileForm, recno, links, std::move(refresh)).value_or(nullptr);
}

}  // namespace didodevo
