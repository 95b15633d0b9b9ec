#pragma once
// The selection edition's small windows: the list of allowable glass types
// of a result (WIN1288BROWSER) and the edition's About dialog.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "peldll/windows/browse_data.h"

namespace xbase {
class MemTable;
}

namespace didodevo::glassselection {

// The grid caption of the glass list: each non-empty note, trimmed, ended
// by a carriage return and line feed.
std::string NotesCaption(const std::vector<std::string>& notes);
// The About dialog's notice: the report footer from the word "Copyright"
// on, or the whole footer when the word is not there.
std::string CopyrightPart(const std::string& footer);

// The About dialog's two settings, both empty unless set: the product's
// web address and a notice line, from "Key=Value" lines of the settings
// file (keys AboutWebAddress and AboutNotice; "#" starts a comment line).
struct AboutSettings {
  std::string webAddress, notice;
};
inline constexpr char kAboutSettingsFile[] = "vitrasel.ini";
// A missing or unreadable file gives the empty settings.
AboutSettings ReadAboutSettings(const std::string& path);

class WIN1288BROWSER : public peldll::BrowseData {
  Q_OBJECT

 public:
  // rows: {minimum thickness text, glass type} pairs.
  WIN1288BROWSER(QObject* owner, const std::vector<std::pair<std::string, std::string>>& rows,
                 const std::vector<std::string>& notes);
  ~WIN1288BROWSER() override;

 private:
  std::unique_ptr<xbase::MemTable> rows_;
};

// "About Vitrasel": the logo, the version, the footer's notice, and the
// web address (a link only when it is an http or https address) and the
// notice line of the settings file.
class _1288HELPABOUT : public QDialog {
  Q_OBJECT

 public:
  explicit _1288HELPABOUT(QWidget* owner, const std::string& settingsFile = kAboutSettingsFile);
  Q_INVOKABLE void CLOSEBUTTON() { close(); }
};

}  // namespace didodevo::glassselection
