#pragma once
// An e-mail address a client changes on the portal takes effect only once
// the office confirms it: the portal keeps the typed address in WEBEMAIL
// with a client history line, documents keep going to the address on file,
// and the client window confirms or refuses it, each with a history line.
#include <optional>
#include <string>

namespace pel3dll {
class ScopedChange;
}

namespace didodevo {

struct EmailChange {
  bool ok = false;
  std::string message;  // why not, when not ok
};

// Keeps address as the client's pending address (replacing one pending
// before) and writes the history line "Portal - Email Change Requested : "
// with the address and the contact. An address holding a control character
// (a line break would end a mail header) is refused.
EmailChange RequestEmailChange(double clientRef, const std::string& address, const std::string& contact);
// The address waiting for the office, if any.
std::optional<std::string> PendingEmail(double clientRef);
// The office's answer: accepted writes the pending address into the
// client's EMAIL; either way the pending row goes and a history line says
// what was decided ("Portal Email Change Confirmed : " or "Portal Email
// Change Refused : " with the address). False, nothing changed, when
// nothing is pending, a record is held elsewhere, or (accepted) the pending
// address holds a control character.
EmailChange ConfirmEmailChange(double clientRef, bool accepted);
// The end of a change whose answer the client window has written itself
// (the office saved the address, or refused it): the pending row goes and
// the history line says what was decided; the client record is not
// touched.
EmailChange CloseEmailChange(double clientRef, bool accepted);
// The office saved address as the client's EMAIL in within, the change of
// the client window's save: when the client's pending address is address
// (read under its lock), the pending row goes and the confirmation's
// history line is written in that change, so both are on file with the
// save or not at all. Not ok when no such address waits (a request for
// another one made since stays waiting), or when the change ended (told as
// the change tells).
EmailChange CloseSavedEmailChange(double clientRef, const std::string& address, pel3dll::ScopedChange& within);

}  // namespace didodevo
