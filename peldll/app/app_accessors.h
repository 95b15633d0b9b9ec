#pragma once
// The framework's accessors of the running application: each reads the
// current application object (CurrentApp) or its main window, so that no
// library code depends on the program's own class. Called after start-up
// has made the main window; before that (and without an application
// object) every accessor answers the empty value of its type.
#include <cstdint>
#include <string>
#include <vector>

#include <QColor>

#include "platform/runtime/value.h"

namespace peldll {

// cUserName without leading and trailing blanks.
std::string SysUser();
int32_t SysDataDictHandle();
bool SysIsDataDict();
int32_t SysDataDict(int32_t handle);
std::string SysRemoteHost();
int32_t SysRemotePort();
std::string SysRemoteUser();
// For the mail sender's logon step only: never shown, logged or written.
std::string SysRemotePass();
bool SysRemoteSecure();
// The user's address when they have one, else the company's mail account.
std::string GetEmailAccount();
std::string GetEmailProduction();
std::string GetEmailReport();
std::string LicenceName();
std::string ApplicationName();
runtime::Array SysAuthorisationCodes();
std::vector<int> SysMenu();

// From the main window.
int32_t SysWidthGet();
int32_t SysBrowserFont();
uint32_t SysBrowserTextPitch();
bool SysBrowserTitleBold();
int32_t SysBrowserGridCaption();
int32_t SysBrowserGridData();
uint32_t SysBrowserRefreshInterval();
uint32_t SysHeadingTextPitch();
int32_t SysBranchN();
// Element SysBranchN of the code table "COMPANY BRANCH"; empty when there
// is no such element.
std::string SysBranchName();
void SysSetStatusBar();
// The text colour of the current module's scheme.
QColor SysCaptionTextColour();
// The main window's current scheme number (nSysColour).
void SysSetSystemColour(int32_t scheme);
int32_t SysGetSystemColour();

}  // namespace peldll
