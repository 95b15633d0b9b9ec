#include "peldll/app/shell_message_sink.h"

#include "peldll/app/decision.h"
#include "platform/gui/message_box.h"

namespace peldll {

int ShellMessageSink::ShowMessage(pel2dll::MessageKind kind, std::string_view caption, std::string_view text) {
  const QString c = QString::fromUtf8(caption.data(), static_cast<int>(caption.size()));
  const QString t = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  switch (kind) {
    case pel2dll::MessageKind::kWarning:
      return gui::ShowMessageBox(owner_, gui::BoxIcon::kWarning, c, t, true);
    case pel2dll::MessageKind::kInfo:
      return gui::ShowMessageBox(owner_, gui::BoxIcon::kQuestion, c, t, true);
    case pel2dll::MessageKind::kSuccess:
      return gui::ShowMessageBox(owner_, gui::BoxIcon::kInformation, c, t, false);
  }
  return 1;
}

bool ShellMessageSink::AskDecision(std::string_view caption, std::string_view text, std::string_view firstButton,
                                   std::string_view secondButton) {
  // The question Escape asks of a changed window takes Enter for its first
  // button, as the exit confirmation does; the delete question takes it on
  // the button the focus is on (Cancel as it opens); any other needs the
  // button.
  if (caption == kChangesNotSaved) {
    return IfDecisionEnterFirst(std::string(caption), std::string(text),
                                {std::string(firstButton), std::string(secondButton)});
  }
  if (caption == kDeleteRecordsTitle)
    return IfDeleteRecordsAs(std::string(text), {std::string(firstButton), std::string(secondButton)});
  return IfDecisionButton(std::string(caption), std::string(text),
                          {std::string(firstButton), std::string(secondButton)}, {});
}

}  // namespace peldll
