// The services list's Add with the head-office flag on and off: through the
// head office's add, or a new service.
#include "didodevo/pricing/windows/services_list.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "didodevo/headoffice/windows/head_office_add.h"
#include "didodevo/pricing/windows/service_details.h"
#include "peldll/app/decision.h"
#include "tests/didodevo/headoffice/head_office_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo {
namespace {

using namespace headoffice_testing;

// Through the head office with the flag on (the service's details filled
// in from it, or nothing after Cancel), a new service with it off.
TEST_F(HeadOffice, TheServicesListsAdd) {
  Answer(Reply(ServiceAnswer("Polish", "70", "6")));
  for (bool flag : {false, true}) {
    for (bool save : {true, false}) {
      SCOPED_TRACE(std::string(flag ? "flag on" : "flag off") + (save ? ", saved" : ", cancelled"));
      app_.settings.LHEADOFFICE = flag;
      pricing::SERVICESLIST list(nullptr);
      guitest::GuiScript script;
      if (flag) {
        script.On<headoffice::SERVICEHEADOFFICE>([save](headoffice::SERVICEHEADOFFICE* d) {
          d->mTYPE->setText("Polish");
          d->mPRICING->setCurrentIndex(d->mPRICING->findData(2));
          guitest::ClickButton(d, save ? "SAVEBUTTON" : "CANCELBUTTON");
        });
        if (save) script.On<peldll::Decision>([](peldll::Decision* q) { q->done(1); });
      }
      list.AddRecord();
      EXPECT_TRUE(script.Done()) << script.failure();
      if (flag && !save) {
        EXPECT_EQ(list.lastDetails(), nullptr) << "nothing opens";
        continue;
      }
      ASSERT_NE(list.lastDetails(), nullptr);
      EXPECT_EQ(list.lastDetails()->ACTION, !flag) << "a new service only without the head office";
      if (flag) {
        EXPECT_EQ(list.lastDetails()->mTYPE->text(), "Polish");
      }
      list.lastDetails()->close();
      if (!flag) break;
    }
  }
}

}  // namespace
}  // namespace didodevo
