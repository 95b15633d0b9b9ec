/*
 * Fills two small windows from plain values. The glass list copies its rows into an in-memory
 * table that the window owns, and the grid only points at that table, so the two must be parted
 * before the table goes. The About dialog reads its settings file each time it is constructed and
 * places its labels in dialog units, so the layout follows the font. The text helpers are free
 * functions that need no window.
 */
#include "didodevo/glassselection/windows/tool_windows.h"

#include <QLabel>
#include <QPushButton>
#include <fstream>

#include "didodevo/glassselection/windows/logo.h"

#include "peldll/app/app_state.h"
#include "platform/gui/dialog_units.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::glassselection {

std::string NotesCaption(const std::vector<std::string>& notes) {
  std::string caption;
  for (const std::string& n : notes) {
    const std::string t = runtime::AllTrim(n);
    // Notes of " a ", "" and "b" give "a\r\nb\r\n": the blank one leaves no empty line.
    if (!t.empty()) caption += t + "\r\n";
  }
  return caption;
}

std::string CopyrightPart(const std::string& footer) {
  const size_t at = footer.find("Copyright");
  return at == std::string::npos ? footer : footer.substr(at);
}

// Lines without "=" and unknown keys are skipped, and a key given twice keeps its last value.
AboutSettings ReadAboutSettings(const std::string& path) {
  AboutSettings settings;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed, so a file with CR LF line ends would leave the carriage
    // return behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = runtime::AllTrim(line);
    if (t.empty() || t[0] == '#') continue;
    // The split is at the first "=", so a value may contain further ones: "AboutNotice=a=b" gives
    // "a=b".
    const size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = runtime::AllTrim(t.substr(0, eq)), value = runtime::AllTrim(t.substr(eq + 1));
    if (key == "AboutWebAddress") settings.webAddress = value;
    if (key == "AboutNotice") settings.notice = value;
  }
  return settings;
}

WIN1288BROWSER::WIN1288BROWSER(QObject* owner, const std::vector<std::pair<std::string, std::string>>& rows,
                               const std::vector<std::string>& notes)
    : BrowseData(owner),
      rows_(std::make_unique<xbase::MemTable>(
          std::vector<xbase::FieldSpec>{{"THICK", 'C', 8, 0}, {"GLASS", 'C', 60, 0}})) {
  setObjectName("WIN1288BROWSER");
  setWindowTitle("List of Allowable Glass Types");
  for (const auto& [thick, glass] : rows) (void)rows_->appendRow({runtime::Value(thick), runtime::Value(glass)});
  (void)rows_->goTop();
  // The grid gets a plain pointer; rows_ keeps the ownership.
  oGrid->use(rows_.get());
  if (grid::GridColumn* c = oGrid->getColumn("THICK")) {
    c->setCaption("Minimum thickness");
    c->setWidth(100);
  }
  // Trimming here drops the line end that NotesCaption puts after the last note.
  oGrid->setTitle(QString::fromStdString(NotesCaption(notes)).trimmed());
  oGrid->refresh();
  setAMenu({4});
}

// The rows_ member is destroyed before the base class, so the grid must let go of the table first
// or it would be left pointing at freed memory.
WIN1288BROWSER::~WIN1288BROWSER() { oGrid->use(nullptr); }

_1288HELPABOUT::_1288HELPABOUT(QWidget* owner, const std::string& settingsFile) : QDialog(owner) {
  setObjectName("_1288HELPABOUT");
  setWindowTitle("About Vitrasel");
  const gui::DialogUnits u = gui::UnitsOf(font());
  setFixedSize(gui::UnitsRect(u, 0, 0, 332, 141).size());
  auto text = [&](const char* name, const QString& t, double x, double y, double w, double h, int size) {
    auto* l = new QLabel(t, this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFont(QFont("Microsoft Sans Serif", size, QFont::Bold));
    l->setStyleSheet("color: rgb(0, 0, 128);");
    l->setGeometry(gui::UnitsRect(u, x, y, w, h));
    return l;
  };
  const AboutSettings settings = ReadAboutSettings(settingsFile);
  auto* logo = new QLabel(this);
  logo->setObjectName("BLOGO");
  logo->setGeometry(gui::UnitsRect(u, 6, 5, 93, 86));
  logo->setPixmap(VitraselLogo(logo->size()));
  text("CORVANWEB1", "Vitrasel", 106, 17, 220, 13, 16);
  text("CORVANWEB2", "Version : V1.0 B17 - 01/01/2024", 106, 36, 220, 12, 12);
  text("CORVANWEB3", QString::fromStdString(CopyrightPart(peldll::SetPelFooter())), 126, 54, 180, 25, 10);
  QLabel* web = text("CORVANWEB", QString(), 106, 82, 220, 12, 10);
  const QString address = QString::fromStdString(settings.webAddress);
  if (address.startsWith("http://", Qt::CaseInsensitive) || address.startsWith("https://", Qt::CaseInsensitive)) {
    // Only a web address opens, in the browser.
    web->setTextFormat(Qt::RichText);
    // The address is escaped in both places, since a quote or "<" in the setting would otherwise
    // become part of the markup.
    web->setText(QString("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
    web->setOpenExternalLinks(true);
  } else {
    web->setTextFormat(Qt::PlainText);
    web->setText(address);
  }
  QLabel* notice = text("CORVANWEB4", QString::fromStdString(settings.notice), 106, 97, 220, 13, 10);
  // Plain text shows any tags in the setting as typed instead of letting the label interpret them.
  notice->setTextFormat(Qt::PlainText);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("CLOSEBUTTON");
  close->setGeometry(gui::UnitsRect(u, 139, 116, 53, 12));
  connect(close, &QPushButton::clicked, this, [this] { CLOSEBUTTON(); });
}

}  // namespace didodevo::glassselection
