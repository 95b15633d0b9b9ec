#pragma once
// The rules that keep the users' rights, judged at every commit that writes
// EMPLOYEE or GLASS (pel3dll::SetCommitRule), so that every road meets them:
// the user pages (USERLOGON, USERMODULES), the list's Inactive cell and
// Delete (USERLIST), Set System Security, the log-on's upgrade of a hash,
// the Data Files browser (Replace, Delete For, Recall All, Append From and
// Copy From, Import, its Delete and Recall buttons and Empty) and any later
// writer through a RecordEdit or a ScopedChange.
// - EMPLOYEE: a change of a user's USERID, PASSWORD, INACTIVE, SECMODULE or
//   deleted mark is refused while the user holds a right the editor does
//   not (BeyondEditor), when it gives the user a right the editor does not
//   hold, and when it leaves the folder without a user of every right who
//   can log on (active, with a user id and a password).
// - GLASS: SECURITY switched off (or its record deleted) only by a user of
//   every right, since the next start then gives every session every right.
// The editor is the session's user (every right without an application
// object, as the setup tool), or the one a UsersEditor names.
#include <string>

#include "didodevo/data/settings/security_word.h"

namespace didodevo {

inline constexpr const char* kHoldsMoreText =
    "This Team Member Holds Rights You Do Not Hold - Their Log On, Inactive Flag, Code And Rights Cannot Be Changed";
inline constexpr const char* kNotYoursToGiveText = "Only A Right You Hold Yourself Can Be Given - Not Saved";
inline constexpr const char* kLastAdministratorText =
    "No Other Team Member Holding Every Right Could Then Log On - Not Saved";
inline constexpr const char* kSecurityOffText = "Only A Team Member Holding Every Right Can Switch System Security Off";

// A user's record as the rule reads it.
struct UserRow {
  bool present = false;  // false: the record is new
  bool deleted = false;
  std::string userId;
  std::string password;  // the stored hash
  bool inactive = false;
  double secmodule = 0;
};

// Whether the user holds every right and can log on.
bool KeepsTheSystem(const UserRow& row);

// The refusal of a change of a user's record from before to after made by
// an editor holding `editor`; empty when it stands. anotherKeeper: another
// user of the folder holds every right and can log on.
std::string UserChangeRefusal(const UserRow& before, const UserRow& after, SecurityWord editor, bool anotherKeeper);

// The editor the rules judge by while it lives: the log-on names the user
// whose password it has just verified, before the session holds his word.
class UsersEditor {
 public:
  explicit UsersEditor(SecurityWord word);
  ~UsersEditor();
  UsersEditor(const UsersEditor&) = delete;
  UsersEditor& operator=(const UsersEditor&) = delete;

 private:
  SecurityWord word_;
  const SecurityWord* outer_;
};

// The word of the editor the rules judge by now.
SecurityWord RulesEditor();

// Sets both rules (done once as the program loads; again by a test that
// took them away).
void SetRightsRules();

}  // namespace didodevo
