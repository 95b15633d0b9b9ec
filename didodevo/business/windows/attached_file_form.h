#pragma once
// The attached-file form of a document list (a Files Attached page): the
// form lies in the program top, above the subsystems whose pages open it,
// so the settings offer it by name and the pages call OpenAttachedFileForm.
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/gui/services.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

// The records a document belongs to, each standing on its record; null
// where the page has none. The client is always given.
struct AttachedFileLinks {
  xbase::DataServer* client = nullptr;    // CLIENTREF
  xbase::DataServer* order = nullptr;     // ORDER
  xbase::DataServer* quote = nullptr;     // QORDER
  xbase::DataServer* purchase = nullptr;  // PREFNUM
  xbase::DataServer* contract = nullptr;  // JOBREF
  xbase::DataServer* item = nullptr;      // DELREF
};

// Opens the form over the document at record `recno` of the documents
// table (0: a new document for the links) and shows it; `refresh` runs
// after each save. The form reads the links when it opens, so they need
// not outlive it. Returns the form, or null when none opens.
inline constexpr gui::Service<QWidget*(uint32_t recno, const AttachedFileLinks& links, std::function<void()> refresh)>
    kAttachedFileForm{"AttachedFileForm"};
// Null when none is offered (a program without the form, or a test).
QWidget* OpenAttachedFileForm(uint32_t recno, const AttachedFileLinks& links, std::function<void()> refresh = {});

}  // namespace didodevo
