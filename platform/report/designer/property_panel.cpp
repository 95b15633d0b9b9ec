#include "platform/report/designer/property_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>

namespace report {

namespace {

QDoubleSpinBox* Length(QWidget* parent, double max = 2000) {
  auto* s = new QDoubleSpinBox(parent);
  s->setRange(0, max);
  s->setDecimals(1);
  s->setSingleStep(0.5);
  s->setSuffix(" mm");
  s->setKeyboardTracking(false);
  return s;
}

const char* ContentLabel(ElementKind k) {
  switch (k) {
    case ElementKind::kText:
      return "Text";
    case ElementKind::kPageNumber:
      return "Format";
    case ElementKind::kField:
      return "Field";
    case ElementKind::kVariable:
      return "Variable";
    case ElementKind::kTotal:
      return "Total";
    case ElementKind::kExpression:
    case ElementKind::kImage:
    case ElementKind::kBarcode:
      return "Expression";
    default:
      return "";
  }
}

std::string* Content(Element& e) {
  switch (e.kind) {
    case ElementKind::kText:
    case ElementKind::kPageNumber:
      return &e.text;
    case ElementKind::kField:
      return &e.field;
    case ElementKind::kVariable:
      return &e.variable;
    case ElementKind::kTotal:
      return &e.total;
    case ElementKind::kExpression:
    case ElementKind::kImage:
    case ElementKind::kBarcode:
      return &e.expression;
    default:
      return nullptr;
  }
}

}  // namespace

PropertyPanel::PropertyPanel(QWidget* parent) : QWidget(parent) {
  form_ = new QFormLayout(this);
  kind_ = new QLabel(this);
  name_ = new QLineEdit(this);
  content_ = new QLineEdit(this);
  picture_ = new QLineEdit(this);
  printWhen_ = new QLineEdit(this);
  caption_ = new QLineEdit(this);
  x_ = Length(this);
  y_ = Length(this);
  w_ = Length(this);
  h_ = Length(this);
  family_ = new QFontComboBox(this);
  fontSize_ = new QDoubleSpinBox(this);
  fontSize_->setRange(1, 144);
  fontSize_->setDecimals(1);
  fontSize_->setSuffix(" pt");
  fontSize_->setKeyboardTracking(false);
  bold_ = new QCheckBox("Bold", this);
  italic_ = new QCheckBox("Italic", this);
  underline_ = new QCheckBox("Underline", this);
  align_ = new QComboBox(this);
  align_->addItems({"left", "center", "right"});
  valign_ = new QComboBox(this);
  valign_->addItems({"top", "middle", "bottom"});
  wrap_ = new QCheckBox("Wrap lines", this);
  grow_ = new QCheckBox("Grow to fit", this);
  color_ = new QLineEdit(this);
  color_->setInputMask("\\#HHHHHH");
  bandHeight_ = Length(this);
  bandPrintWhen_ = new QLineEdit(this);
  pageBefore_ = new QCheckBox("New page before", this);
  pageAfter_ = new QCheckBox("New page after", this);
  fields_ = new QCompleter(this);
  fields_->setCaseSensitivity(Qt::CaseInsensitive);

  form_->addRow("Kind", kind_);
  form_->addRow("Name", name_);
  form_->addRow("Text", content_);
  form_->addRow("Picture", picture_);
  form_->addRow("Print when", printWhen_);
  form_->addRow("Column heading", caption_);
  form_->addRow("Left", x_);
  form_->addRow("Top", y_);
  form_->addRow("Width", w_);
  form_->addRow("Height", h_);
  form_->addRow("Font", family_);
  form_->addRow("Size", fontSize_);
  form_->addRow("", bold_);
  form_->addRow("", italic_);
  form_->addRow("", underline_);
  form_->addRow("Alignment", align_);
  form_->addRow("Vertical", valign_);
  form_->addRow("", wrap_);
  form_->addRow("", grow_);
  form_->addRow("Colour", color_);
  form_->addRow("Band height", bandHeight_);
  form_->addRow("Band print when", bandPrintWhen_);
  form_->addRow("", pageBefore_);
  form_->addRow("", pageAfter_);

  for (QLineEdit* e : {name_, content_, picture_, printWhen_, caption_, color_, bandPrintWhen_}) {
    connect(e, &QLineEdit::editingFinished, this, &PropertyPanel::apply);
  }
  for (QDoubleSpinBox* s : {x_, y_, w_, h_, fontSize_, bandHeight_}) {
    connect(s, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::apply);
  }
  for (QCheckBox* c : {bold_, italic_, underline_, wrap_, grow_, pageBefore_, pageAfter_}) {
    connect(c, &QCheckBox::toggled, this, &PropertyPanel::apply);
  }
  for (QComboBox* c : {align_, valign_}) {
    connect(c, &QComboBox::currentIndexChanged, this, &PropertyPanel::apply);
  }
  // The family is written only when chosen: the box shows the nearest
  // installed one, which must not replace a layout's family unasked.
  connect(family_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    if (loading_ || !element_) return;
    element_->font.family = font.family().toStdString();
    emit edited();
  });
  showRows();
}

void PropertyPanel::setFieldNames(const QStringList& names) { fields_->setModel(new QStringListModel(names, fields_)); }

void PropertyPanel::setTarget(Band* band, Element* element) {
  band_ = band;
  element_ = element;
  refresh();
}

void PropertyPanel::showRows() {
  const bool element = element_ != nullptr;
  const bool text = element && element_->isText();
  const bool content = element && Content(*element_) != nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{kind_, name_, picture_, printWhen_, x_, y_, w_, h_, color_}) {
    form_->setRowVisible(w, element);
  }
  form_->setRowVisible(content_, content);
  for (QWidget* w : std::initializer_list<QWidget*>{caption_, family_, fontSize_, bold_, italic_, underline_, align_,
                                                    valign_, wrap_, grow_}) {
    form_->setRowVisible(w, text || (element && element_->kind == ElementKind::kBarcode && w != caption_));
  }
  const bool band = band_ != nullptr && !element;
  for (QWidget* w : std::initializer_list<QWidget*>{bandHeight_, bandPrintWhen_, pageBefore_, pageAfter_}) {
    form_->setRowVisible(w, band);
  }
}

void PropertyPanel::refresh() {
  loading_ = true;
  showRows();
  if (element_) {
    const Element& e = *element_;
    kind_->setText(KindName(e.kind));
    name_->setText(QString::fromStdString(e.name));
    if (std::string* c = Content(*element_)) {
      content_->setText(QString::fromStdString(*c));
      if (auto* label = qobject_cast<QLabel*>(form_->labelForField(content_))) label->setText(ContentLabel(e.kind));
    }
    content_->setCompleter(e.kind == ElementKind::kField ? fields_ : nullptr);
    picture_->setText(QString::fromStdString(e.picture));
    printWhen_->setText(QString::fromStdString(e.printWhen));
    caption_->setText(QString::fromStdString(e.caption));
    x_->setValue(e.x);
    y_->setValue(e.y);
    w_->setValue(e.w);
    h_->setValue(e.h);
    family_->setCurrentFont(QFont(QString::fromStdString(e.font.family)));
    fontSize_->setValue(e.font.size);
    bold_->setChecked(e.font.bold);
    italic_->setChecked(e.font.italic);
    underline_->setChecked(e.font.underline);
    align_->setCurrentIndex(static_cast<int>(e.align));
    valign_->setCurrentIndex(static_cast<int>(e.valign));
    wrap_->setChecked(e.wrap);
    grow_->setChecked(e.grow);
    color_->setText(QString::fromStdString(e.color));
  } else if (band_) {
    bandHeight_->setValue(band_->height);
    bandPrintWhen_->setText(QString::fromStdString(band_->printWhen));
    pageBefore_->setChecked(band_->newPageBefore);
    pageAfter_->setChecked(band_->newPageAfter);
  }
  loading_ = false;
}

void PropertyPanel::apply() {
  if (loading_) return;
  if (element_) {
    Element& e = *element_;
    e.name = name_->text().trimmed().toStdString();
    if (std::string* c = Content(e)) *c = content_->text().toStdString();
    e.picture = picture_->text().toStdString();
    e.printWhen = printWhen_->text().trimmed().toStdString();
    e.caption = caption_->text().toStdString();
    e.x = x_->value();
    e.y = y_->value();
    e.w = w_->value();
    e.h = h_->value();
    e.font.size = fontSize_->value();
    e.font.bold = bold_->isChecked();
    e.font.italic = italic_->isChecked();
    e.font.underline = underline_->isChecked();
    e.align = static_cast<HAlign>(align_->currentIndex());
    e.valign = static_cast<VAlign>(valign_->currentIndex());
    e.wrap = wrap_->isChecked();
    e.grow = grow_->isChecked();
    if (color_->hasAcceptableInput()) e.color = color_->text().toStdString();
  } else if (band_) {
    band_->height = bandHeight_->value();
    band_->printWhen = bandPrintWhen_->text().trimmed().toStdString();
    band_->newPageBefore = pageBefore_->isChecked();
    band_->newPageAfter = pageAfter_->isChecked();
  } else {
    return;
  }
  emit edited();
}

}  // namespace report
