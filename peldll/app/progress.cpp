#include "peldll/app/progress.h"

#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "peldll/app/palette.h"
#include "peldll/app/random_source.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

Progress::Progress(QWidget* owner, int first, int last, const std::string& title)
    : gui::ProgressDialog(owner), colour_(static_cast<int>(std::floor(std::fmod(AppRandom() * 30303, 410) + 1))) {
  setObjectName("Progress");
  bar()->setObjectName("PBar");
  abortButton()->setObjectName("CancelButton");
  setFixedSize(424, 126);
  bar()->setRange(first, last);
  bar()->setValue(1);
  QPalette pal = bar()->palette();
  pal.setColor(QPalette::Highlight, G4ToColor(colour_));
  bar()->setPalette(pal);
  const std::string trimmed = runtime::AllTrim(title);
  setWindowTitle(QString::fromStdString(trimmed.empty() ? "Collating Data....." : trimmed + " - Processing....."));
}

}  // namespace peldll
