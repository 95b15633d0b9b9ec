#include "peldll/app/memory_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/decision.h"
#include "peldll/app/start_up.h"
#include "peldll/tables/table_object.h"

namespace peldll {

namespace {
constexpr int kLargestPool = 10;
}

MemoryWindow::MemoryWindow(QWidget* owner, TableObject& settings)
    : AppDialog(owner), settings_(settings), box_(new QComboBox(this)) {
  setObjectName("MemoryWindow");
  SizeInUnits(198, 66);
  box_->setObjectName("nMem");
  box_->setEditable(true);
  for (const auto& [label, value] : aMemoryPool()) box_->addItem(QString::fromStdString(label), value);
  auto* text = new QLabel(tr("Maximum Memory Pool Size (mb):"), this);
  auto* save = new QPushButton(tr("Save"), this);
  save->setObjectName("SaveButton");
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("CancelButton");
  cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  cancel->setToolTip(kCancelTip);
  Place(box_, 119, 8, 67, 14);
  Place(text, 9, 8, 107, 12);
  Place(save, 20, 38, 54, 13);
  Place(cancel, 116, 39, 53, 12);
  // The label keeps its whole text in any font: the box and the window make
  // room when the text is wider than its place.
  if (const int spare = text->sizeHint().width() - text->width(); spare > 0) {
    text->resize(text->sizeHint().width(), text->height());
    box_->move(box_->x() + spare, box_->y());
    setFixedSize(width() + spare, height());
  }
  setWindowTitle(tr("Set Maximum Dynamic Memory Pool Size"));
  connect(save, &QPushButton::clicked, this, &MemoryWindow::SaveButton);
  connect(cancel, &QPushButton::clicked, this, &MemoryWindow::CancelButton);
  SetnMem(static_cast<int>(settings_.fieldGet("DYNMEMORY").number()));
}

int MemoryWindow::nMem() const {
  const QString text = box_->currentText().trimmed();
  int index = box_->findText(text);
  if (index >= 0) return box_->itemData(index).toInt();
  bool ok = false;
  int value = text.toInt(&ok);
  return ok && value >= 1 && value <= kLargestPool ? value : 0;
}

void MemoryWindow::SetnMem(int value) {
  int index = box_->findData(value);
  box_->setCurrentIndex(index);
  if (index < 0) box_->setEditText(QString());
}

void MemoryWindow::SaveButton() {
  const int value = nMem();
  if (value == 0) {
    pel2dll::WarningMessage("Memory Not Selected - Operation Ignored");
  } else {
    pel2dll::RecordEdit edit(settings_, pel2dll::EditMode::kLock, false);
    edit.put("DYNMEMORY", value);
    (void)edit.commit();  // a refusal is told; the session takes the value all the same
    SetDynamicMemory(static_cast<uint32_t>(value));
  }
  CancelButton();
}

void MemoryWindow::CancelButton() { done(0); }

}  // namespace peldll
