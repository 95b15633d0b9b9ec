#include "peldll/windows/styled_labels.h"

#include <QVBoxLayout>
#include <algorithm>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/windows/window_protocol.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
int SchemeNumber(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* c = dynamic_cast<ColourOwner*>(w)) return c->OwnerColour();
  }
  return 0;
}
QFont Heading(bool bold = false) {
  const BrowserSettings s = CurrentBrowserSettings();
  return SettingsFont(s.font, s.headingPitch, bold);
}
}  // namespace

int PelFixedText::CaptionColourOf(QWidget* owner) { return SysOwnerColour(SchemeNumber(owner)).text; }

void PelFixedText::SetTextColour(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, c);
  setPalette(p);
}

void PelFixedText::SetBackgroundColour(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
  setAutoFillBackground(true);
}

PelFixedText::PelFixedText(QWidget* owner, const QString& text) : QLabel(text, owner) {
  setFont(Heading());
  SetTextColour(G4ToColor(CaptionColourOf(owner)));
  setAlignment(alignment() | Qt::AlignVCenter);
}

PelFixedTextB::PelFixedTextB(QWidget* owner, const QString& text) : PelFixedText(owner, text) {
  QFont f = font();
  f.setBold(true);
  setFont(f);
}
PelFixedTextI::PelFixedTextI(QWidget* owner, const QString& text) : PelFixedText(owner, text) {
  QFont f = font();
  f.setItalic(true);
  setFont(f);
}
PelFixedTextBox::PelFixedTextBox(QWidget* owner, const QString& text) : PelFixedTextB(owner, text) {
  setFont(Heading(true));
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFrameShape(QFrame::Box);
}
PelFixedTextL::PelFixedTextL(QWidget* owner, const QString& text) : PelFixedText(owner, text) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
PelFixedTextC::PelFixedTextC(QWidget* owner, const QString& text) : PelFixedText(owner, text) {
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
PelFixedTextR::PelFixedTextR(QWidget* owner, const QString& text) : PelFixedText(owner, text) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
PelFixedTextBL::PelFixedTextBL(QWidget* owner, const QString& text) : PelFixedTextB(owner, text) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
PelFixedTextBC::PelFixedTextBC(QWidget* owner, const QString& text) : PelFixedTextB(owner, text) {
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
PelFixedTextBR::PelFixedTextBR(QWidget* owner, const QString& text) : PelFixedTextB(owner, text) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
PelFixedTextWhite::PelFixedTextWhite(QWidget* owner, const QString& text) : PelFixedText(owner, text) {
  setFont(Heading(false));
  SetTextColour(G4ToColor(15));
  SetBackgroundColour(G4ToColor(CaptionColourOf(owner)));
  setWordWrap(false);
}
PelFixedTextWhiteB::PelFixedTextWhiteB(QWidget* owner, const QString& text) : PelFixedTextWhite(owner, text) {
  QFont f = font();
  f.setBold(true);
  setFont(f);
}
PelFixedTextWhiteC::PelFixedTextWhiteC(QWidget* owner, const QString& text) : PelFixedTextWhite(owner, text) {
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
PelFixedTextWhiteL::PelFixedTextWhiteL(QWidget* owner, const QString& text) : PelFixedTextWhite(owner, text) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
PelFixedTextWhiteR::PelFixedTextWhiteR(QWidget* owner, const QString& text) : PelFixedTextWhite(owner, text) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
PelFixedTextWhiteBC::PelFixedTextWhiteBC(QWidget* owner, const QString& text) : PelFixedTextWhiteB(owner, text) {
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
PelFixedTextWhiteBL::PelFixedTextWhiteBL(QWidget* owner, const QString& text) : PelFixedTextWhiteB(owner, text) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
PelFixedTextWhiteBR::PelFixedTextWhiteBR(QWidget* owner, const QString& text) : PelFixedTextWhiteB(owner, text) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

PelFTBlack::PelFTBlack(QWidget* owner, const QString& text) : QLabel(text, owner) {
  const BrowserSettings s = CurrentBrowserSettings();
  if (s.font != 0 && s.textPitch != 0) setFont(SettingsFont(s.font, s.textPitch));
  QPalette p = palette();
  p.setColor(QPalette::WindowText, G4ToColor(16));
  setPalette(p);
}
PelFTBlackOnWhite::PelFTBlackOnWhite(QWidget* owner, const QString& text) : PelFTBlack(owner, text) {
  QPalette p = palette();
  p.setColor(QPalette::Window, G4ToColor(15));
  setPalette(p);
  setAutoFillBackground(true);
}
PelFTBlackOnWhiteL::PelFTBlackOnWhiteL(QWidget* owner, const QString& text) : PelFTBlackOnWhite(owner, text) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
PelFTBlackOnWhiteC::PelFTBlackOnWhiteC(QWidget* owner, const QString& text) : PelFTBlackOnWhite(owner, text) {
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
PelFTBlackOnWhiteR::PelFTBlackOnWhiteR(QWidget* owner, const QString& text) : PelFTBlackOnWhite(owner, text) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool PelcomboBox::FillUsing(xbase::DataServer& table, const std::string& textField, const std::string& valueField) {
  clear();
  const int text = table.fieldPos(textField), value = table.fieldPos(valueField);
  if (text <= 0) return false;
  const uint32_t limit = std::min<uint32_t>(32767, table.recCount());
  uint32_t n = 0;
  for (table.goTop(); !table.eof() && n < limit; table.skip(1), ++n) {
    const runtime::Value v = value > 0 ? table.fieldGet(value) : runtime::Value(static_cast<double>(n + 1));
    addItem(QString::fromStdString(runtime::Trim(table.fieldGet(text).text())), static_cast<int>(v.number()));
  }
  return true;
}

bool PelcomboBox::FillUsing(runtime::Array& list, const std::string& field) {
  if (!field.empty() && !list.empty()) return false;
  for (const runtime::Value& e : list) {
    if (!(e.isText() || e.isNumber() || (e.isArray() && !e.array().empty()))) return false;
  }
  if (!list.empty() && list.front().isArray()) {
    std::stable_sort(list.begin(), list.end(), [](const runtime::Value& a, const runtime::Value& b) {
      return runtime::Compare(a.array()[0], b.array()[0]) < 0;
    });
  } else {
    std::stable_sort(list.begin(), list.end(),
                     [](const runtime::Value& a, const runtime::Value& b) { return runtime::Compare(a, b) < 0; });
  }
  clear();
  int i = 0;
  for (const runtime::Value& e : list) {
    ++i;
    const runtime::Value text = e.isArray() ? e.array()[0] : e;
    const int value = e.isArray() && e.array().size() > 1 ? static_cast<int>(e.array()[1].number()) : i;
    const std::string shown = text.isText() ? text.text() : runtime::NTrim(text.number());
    addItem(QString::fromStdString(shown), value);
  }
  return true;
}

PelRadioButtonGroup::PelRadioButtonGroup(QWidget* owner, const QString& title) : QGroupBox(title, owner) {
  new QVBoxLayout(this);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, G4ToColor(SysOwnerColour(SchemeNumber(owner)).text));
  setPalette(p);
  setFont(Heading(true));
}

QRadioButton* PelRadioButtonGroup::addButton(const QString& caption) {
  auto* b = new QRadioButton(caption, this);
  layout()->addWidget(b);
  buttons_.push_back(b);
  values_.emplace_back(static_cast<double>(buttons_.size()));
  return b;
}

void PelRadioButtonGroup::ButtonPopulate(const std::vector<std::pair<QString, runtime::Value>>& pairs) {
  const size_t n = std::min(pairs.size(), buttons_.size());
  for (size_t i = 0; i < n; ++i) {
    buttons_[i]->setText(pairs[i].first);
    values_[i] = pairs[i].second;
  }
}

runtime::Value PelRadioButtonGroup::valueOf(int button) const {
  if (button < 0 || button >= static_cast<int>(values_.size())) return {};
  return values_[static_cast<size_t>(button)];
}

PelCheckBox::PelCheckBox(QWidget* owner, const QString& text) : QCheckBox(text, owner) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, G4ToColor(SysOwnerColour(SchemeNumber(owner)).text));
  setPalette(p);
  QFont f = font();
  f.setBold(true);
  setFont(f);
}

OpenAFile::OpenAFile(QWidget* owner, const QString& pattern, const QString& folder) : QFileDialog(owner) {
  setDirectory(folder);
  selectFile(pattern);
}

}  // namespace peldll
