// The dockets and labels the windows below the documents ask for by name:
// a name the documents windows do not offer, or offer with another
// signature than their callers', would leave the Items page's Print and
// Labels, the order list's and the client's Picked Up dockets, the batch
// print's labels and the station's tag-out label doing nothing.
#include <gtest/gtest.h>

#include <QApplication>

#include "didodevo/documents/windows/add_commands.h"
#include "didodevo/orders/document_services.h"
#include "platform/gui/commands.h"

namespace didodevo::documents {
namespace {

TEST(DocumentServices, TheDocumentsOfferWhatTheWindowsBelowAskFor) {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  gui::Commands commands;
  AddCommands(commands);
  const gui::Services& services = gui::Services::shell();
  const struct {
    const char* asker;
    bool found;
  } cases[] = {
      {"the Items page's Print", static_cast<bool>(services.find(orders::kPrintDocket))},
      {"the Items page's Into Production", static_cast<bool>(services.find(orders::kPutIntoProduction))},
      {"the despatch dockets of the order lists, Picked Up and the tag-out",
       static_cast<bool>(services.find(orders::kPrintDespatchDockets))},
      {"the Items page's Labels", static_cast<bool>(services.find(orders::kOpenLabelPrint))},
      {"the batch print's labels", static_cast<bool>(services.find(orders::kPrintItemLabels))},
      {"the station's tag-out label", static_cast<bool>(services.find(orders::kPrintTaggedLabel))},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.found) << c.asker;
}

}  // namespace
}  // namespace didodevo::documents
