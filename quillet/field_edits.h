#pragma once
// The edits a form places for one column: a whole-number edit of a width
// and a date edit with its calendar button, each named for the form's
// lookup by name.
class QWidget;

namespace quil {

class quillet;
class DateSle;

quillet* NumberEdit(QWidget* parent, const char* column, int width, const char* name);
DateSle* DateEdit(QWidget* parent, const char* column, const char* name);

}  // namespace quil
