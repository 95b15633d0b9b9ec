/*
 * Builds a fixed-size dialog in font-based dialog units, then loads its RTF text into the
 * read-only area as the last step of construction.
 */
#include "peldll/game/csmg_help.h"

#include <QFile>
#include <QTextEdit>

#include "peldll/windows/standard_buttons.h"
#include "platform/gui/dialog_units.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/text_document.h"

// The built-in copy lives in a static library: its resource is brought in by hand.
static void InitHelpResource() { Q_INIT_RESOURCE(game_help); }

namespace peldll {

CSMGHelp::CSMGHelp(QWidget* owner) : QDialog(owner), text_(new QTextEdit(this)) {
  setObjectName("CSMGHELP");
  const gui::DialogUnits u = gui::UnitsOf(font());
  setFixedSize(gui::UnitsRect(u, 0, 0, 352, 276).size());
  text_->setObjectName("HELPTEXT");
  text_->setReadOnly(true);
  text_->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(255, 255, 128); }"));
  text_->setGeometry(gui::UnitsRect(u, 0, 0, 352, 259));
  auto* close = new ButtonBase(this, tr("Close"));
  close->setObjectName("CLOSEBUTTON");
  close->setGeometry(gui::UnitsRect(u, 152, 260, 50, 13));
  connect(close, &QPushButton::clicked, this, &CSMGHelp::CloseButton);
  setWindowTitle(tr("Code Breaker Help"));
  PostInit();
}

void CSMGHelp::PostInit() {
  // Registers the resource before the ":/" path below is opened. Q_INIT_RESOURCE cannot be used
  // inside a namespace, hence the helper outside peldll.
  InitHelpResource();
  QFile file(QStringLiteral("csmghelp.rtf"));
  // The choice rests on existence alone: a file in the current folder that exists but cannot be
  // opened does not fall back to the built-in copy.
  if (!file.exists()) file.setFileName(QStringLiteral(":/peldll/game/csmghelp.rtf"));
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray rtf = file.readAll();
  const richtext::ReadResult read = richtext::ReadRtf(std::string_view(rtf.constData(), rtf.size()));
  richtext::ToDocument(read.text, *text_->document());
}

void CSMGHelp::CloseButton() { close(); }

}  // namespace peldll
