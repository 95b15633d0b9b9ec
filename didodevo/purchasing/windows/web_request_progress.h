#pragma once
// While one of these lives, the supplier web link's exchanges run on a
// thread of their own; the window's thread shows a progress bar over the
// owner and keeps its events going, and Abort stops waiting at once (the
// exchange still ends by its own time limit, its answer dropped).
#include "didodevo/purchasing/supplier_web.h"

class QWidget;

namespace didodevo::purchasing {

class WebRequestProgress {
 public:
  explicit WebRequestProgress(QWidget* owner);
  ~WebRequestProgress();
  WebRequestProgress(const WebRequestProgress&) = delete;
  WebRequestProgress& operator=(const WebRequestProgress&) = delete;

 private:
  SupplierWebRunner before_;
};

// One exchange off the thread behind the progress bar.
SupplierWebResponse SendWithProgress(QWidget* owner, const net::HttpRequest& request);

}  // namespace didodevo::purchasing
