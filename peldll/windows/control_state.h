#pragma once
// What a control holds (a text, a number, a tick, a choice) and putting it
// back: what a refill keeps of the user's typing.
#include <QVariant>

class QWidget;

namespace peldll {

QVariant StateOf(const QWidget* control);
void PutState(QWidget* control, const QVariant& state);

}  // namespace peldll
