#include "didodevo/data/quotes/job.h"

namespace didodevo {

JOBLOOKUP::JOBLOOKUP(const peldll::OpenArgs& args) : JOB(peldll::DeferOpen{}) {
  Init(args);
  if (isOpen()) (void)setOrder("jobref");
}

}  // namespace didodevo
