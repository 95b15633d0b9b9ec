#pragma once
// Where the message helpers' boxes go. The main window installs itself as
// the sink at start-up and shows each box modally, owned by itself; until
// then (and in programs without a window, such as the CGI program) the boxes
// become lines of the log file. Tests install a sink that records them.
#include <string_view>

namespace pel2dll {

enum class MessageKind {
  kWarning,  // exclamation mark
  kInfo,     // question mark
  kSuccess,  // information mark
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows a box with an OK button; returns the button pressed (1 for OK).
  virtual int ShowMessage(MessageKind kind, std::string_view caption, std::string_view text) = 0;
  // Asks a question with two buttons; true only for the first.
  virtual bool AskDecision(std::string_view caption, std::string_view text, std::string_view firstButton,
                           std::string_view secondButton) = 0;
};

// Boxes as log lines "<caption> <text>"; a question is answered with the
// second button (the one that changes nothing).
class LogSink final : public MessageSink {
 public:
  int ShowMessage(MessageKind kind, std::string_view caption, std::string_view text) override;
  bool AskDecision(std::string_view caption, std::string_view text, std::string_view firstButton,
                   std::string_view secondButton) override;
};

// Makes sink the one the helpers use (the caller keeps it alive while it is
// installed); nullptr restores the log sink.
void SetMessageSink(MessageSink* sink);
MessageSink& CurrentMessageSink();

inline constexpr std::string_view kWarningCaption = "Warning.....";
inline constexpr std::string_view kInfoCaption = "F.Y.I.....";

// The warning box "Warning....." with the text, also when it is empty;
// returns the button pressed.
int WarningMessage(std::string_view text);
// The information box "F.Y.I....." with the text; returns the button pressed.
int InfoMessage(std::string_view text);

}  // namespace pel2dll
