#include "helpers/pel2dll/message_sink.h"

#include <atomic>
#include <string>

#include "helpers/pel3dll/log_file.h"

namespace pel2dll {

namespace {
LogSink g_logSink;
std::atomic<MessageSink*> g_sink{nullptr};
}  // namespace

int LogSink::ShowMessage(MessageKind, std::string_view caption, std::string_view text) {
  pel3dll::LogMessage(std::string(caption) + " " + std::string(text));
  return 1;
}

bool LogSink::AskDecision(std::string_view caption, std::string_view text, std::string_view,
                          std::string_view secondButton) {
  pel3dll::LogMessage(std::string(caption) + " " + std::string(text) + " - " + std::string(secondButton));
  return false;
}

void SetMessageSink(MessageSink* sink) { g_sink = sink; }

MessageSink& CurrentMessageSink() {
  MessageSink* sink = g_sink;
  return sink ? *sink : g_logSink;
}

int WarningMessage(std::string_view text) {
  return CurrentMessageSink().ShowMessage(MessageKind::kWarning, kWarningCaption, text);
}

int InfoMessage(std::string_view text) {
  return CurrentMessageSink().ShowMessage(MessageKind::kInfo, kInfoCaption, text);
}

}  // namespace pel2dll
