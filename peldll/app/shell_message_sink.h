#pragma once
// The message helpers' boxes as modal Qt message boxes owned by the main
// window: the main window installs this sink when it is made and removes
// it when it goes (helpers/pel2dll/message_sink.h). A warning beeps and
// shows the exclamation mark, an information box the question mark, a
// success box the information mark without a beep; a question is the
// decision dialog.
#include "helpers/pel2dll/message_sink.h"

class QWidget;

namespace peldll {

class ShellMessageSink final : public pel2dll::MessageSink {
 public:
  explicit ShellMessageSink(QWidget* owner) : owner_(owner) {}
  int ShowMessage(pel2dll::MessageKind kind, std::string_view caption, std::string_view text) override;
  bool AskDecision(std::string_view caption, std::string_view text, std::string_view firstButton,
                   std::string_view secondButton) override;

 private:
  QWidget* owner_;
};

}  // namespace peldll
