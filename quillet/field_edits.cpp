#include "quillet/field_edits.h"

#include "quillet/date_edits.h"
#include "quillet/quillet_edit.h"

namespace quil {

quillet* NumberEdit(QWidget* parent, const char* column, int width, const char* name) {
  auto* e = new quillet(parent);
  e->SetFieldSpec({column, 'N', width, 0});
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

DateSle* DateEdit(QWidget* parent, const char* column, const char* name) {
  auto* e = new DateSle(parent);
  e->SetFieldSpec({column, 'D', 8, 0});
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace quil
