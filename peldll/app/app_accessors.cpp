#include "peldll/app/app_accessors.h"

#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/app/small_functions.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
const CorvanAppBase* App() { return CurrentApp(); }
const PelShellWindow* Shell() { return App() != nullptr ? App()->oGWin : nullptr; }

template <class T, class F>
T FromApp(F read) {
  return App() != nullptr ? read(*App()) : T{};
}
template <class T, class F>
T FromShell(F read) {
  return Shell() != nullptr ? read(*Shell()) : T{};
}
}  // namespace

std::string SysUser() {
  return FromApp<std::string>([](const CorvanAppBase& a) { return runtime::AllTrim(a.cUserName); });
}
int32_t SysDataDictHandle() {
  return FromApp<int32_t>([](const CorvanAppBase& a) { return a.nDataDict; });
}
bool SysIsDataDict() { return SysDataDictHandle() != 0; }
int32_t SysDataDict(int32_t handle) {
  if (CorvanAppBase* a = CurrentApp()) a->nDataDict = handle;
  return handle;
}
std::string SysRemoteHost() {
  return FromApp<std::string>([](const CorvanAppBase& a) { return runtime::AllTrim(a.cREmoteHost); });
}
int32_t SysRemotePort() {
  return FromApp<int32_t>([](const CorvanAppBase& a) { return a.nREmotePort; });
}
std::string SysRemoteUser() {
  return FromApp<std::string>([](const CorvanAppBase& a) { return runtime::AllTrim(a.cREmoteUser); });
}
std::string SysRemotePass() {
  return FromApp<std::string>([](const CorvanAppBase& a) { return runtime::AllTrim(a.cREmotePass); });
}
bool SysRemoteSecure() {
  return FromApp<bool>([](const CorvanAppBase& a) { return a.lREmoteSecure; });
}
std::string GetEmailAccount() {
  return FromApp<std::string>(
      [](const CorvanAppBase& a) { return a.cEmailUser.empty() ? a.cEmailAccount : a.cEmailUser; });
}
std::string GetEmailProduction() {
  return FromApp<std::string>([](const CorvanAppBase& a) { return a.cEmailAddress; });
}
std::string GetEmailReport() {
  return FromApp<std::string>([](const CorvanAppBase& a) { return a.cEmailReport; });
}
std::string LicenceName() {
  return FromApp<std::string>([](const CorvanAppBase& a) { return a.cLicenceName; });
}
std::string ApplicationName() {
  return FromApp<std::string>([](const CorvanAppBase& a) { return a.cApplication; });
}
runtime::Array SysAuthorisationCodes() {
  return FromApp<runtime::Array>([](const CorvanAppBase& a) { return a.aAuthCode; });
}
std::vector<int> SysMenu() {
  return FromApp<std::vector<int>>([](const CorvanAppBase& a) { return a.aMenu; });
}

int32_t SysWidthGet() {
  return FromShell<int32_t>([](const PelShellWindow& s) { return s.WidthGet(); });
}
int32_t SysBrowserFont() {
  return FromShell<int32_t>([](const PelShellWindow& s) { return s.nFont; });
}
uint32_t SysBrowserTextPitch() {
  return FromShell<uint32_t>([](const PelShellWindow& s) { return static_cast<uint32_t>(s.nTextPitchSize); });
}
bool SysBrowserTitleBold() {
  return FromShell<bool>([](const PelShellWindow& s) { return s.lTitleBold; });
}
int32_t SysBrowserGridCaption() {
  return FromShell<int32_t>([](const PelShellWindow& s) { return s.nGridCaption; });
}
int32_t SysBrowserGridData() {
  return FromShell<int32_t>([](const PelShellWindow& s) { return s.nGridData; });
}
uint32_t SysBrowserRefreshInterval() {
  return FromShell<uint32_t>([](const PelShellWindow& s) { return static_cast<uint32_t>(s.nBrowserRefresh); });
}
uint32_t SysHeadingTextPitch() {
  return FromShell<uint32_t>([](const PelShellWindow& s) { return static_cast<uint32_t>(s.nHTextPitchSize); });
}
int32_t SysBranchN() {
  return FromShell<int32_t>([](const PelShellWindow& s) { return s.nBranch; });
}
std::string SysBranchName() { return pel3dll::TableGet(ABranch(), SysBranchN()); }
void SysSetStatusBar() {
  if (CorvanAppBase* a = CurrentApp(); a != nullptr && a->oGWin != nullptr) a->oGWin->SetStatusBar();
}
QColor SysCaptionTextColour() { return G4ToColor(SysModuleColour().text); }
void SysSetSystemColour(int32_t scheme) {
  if (CorvanAppBase* a = CurrentApp(); a != nullptr && a->oGWin != nullptr) a->oGWin->nSysColour = scheme;
}
int32_t SysGetSystemColour() {
  return FromShell<int32_t>([](const PelShellWindow& s) { return s.nSysColour; });
}

}  // namespace peldll
