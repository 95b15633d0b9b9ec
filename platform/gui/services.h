#pragma once
// What the subsystems offer each other by name, beside the menu symbols of
// Commands: open an order on a page, print a docket, e-mail invoices. The
// subsystem that provides one offers it in its AddCommands; a caller asks
// for it by name when it needs it, so a library below never links the one
// above that answers it, and the program top wires nothing.
//
// A service is typed: its name travels with the std::function signature its
// provider and callers agree on (Service<Signature>, declared once in the
// header of the library that asks). The registry keeps the signature it was
// offered with and refuses a lookup with another one, so a name used with two
// signatures is told at the first call, never called with the wrong
// arguments. A service asked for and not offered is told (a log line) and
// the call answers "not done"; nothing throws.
//
// Names compare without regard to letter case and surrounding blanks. A name
// is offered once: offering it again is refused with a log line and the
// first offer stays (tests put a fake in its place with ScopedService).
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace gui {

// A service's name and its signature, e.g.
//   inline constexpr gui::Service<void(double order)> kOpenOrderOnItems{"OpenOrderOnItems"};
template <class Signature>
struct Service {
  const char* name;
};

class Services {
 public:
  // The registry the program's subsystems offer on.
  static Services& shell();

  // False (and logged) when the name is empty, the function is empty, or
  // the name is offered already.
  template <class Signature>
  bool offer(const Service<Signature>& service, std::type_identity_t<std::function<Signature>> function) {
    if (!function) return refuse(service.name, "nothing to offer");
    return add(service.name, typeid(Signature), std::any(std::move(function)));
  }

  // The function offered under the service's name; empty (and logged) when
  // none is offered or the one offered has another signature.
  template <class Signature>
  std::function<Signature> find(const Service<Signature>& service) const {
    const std::any* held = lookup(service.name, typeid(Signature));
    if (held == nullptr) return {};
    return std::any_cast<std::function<Signature>>(*held);
  }

  // The same for a caller with a way of its own when the service is not
  // offered: empty, and nothing told, when none is; another signature is
  // still told.
  template <class Signature>
  std::function<Signature> offered(const Service<Signature>& service) const {
    return offers(service.name) ? find(service) : std::function<Signature>();
  }

  // Calls the service: true when it was offered and called (a void
  // service), else false, told as find() tells.
  template <class... Params, class... Args>
  bool call(const Service<void(Params...)>& service, Args&&... args) const {
    auto function = find(service);
    if (!function) return false;
    function(std::forward<Args>(args)...);
    return true;
  }
  // The service's answer; nothing when it is not offered.
  template <class Result, class... Params, class... Args>
  requires(!std::is_void_v<Result>) std::optional<Result> ask(const Service<Result(Params...)>& service, Args&&... args)
  const {
    auto function = find(service);
    if (!function) return std::nullopt;
    return function(std::forward<Args>(args)...);
  }

  bool offers(const QString& name) const;
  // The offered names, upper case, sorted.
  QStringList names() const;
  // Forgets a name; false when it was not offered.
  bool withdraw(const QString& name);

 private:
  template <class Signature>
  friend class ScopedService;
  struct Entry {
    std::type_index type;
    std::any function;
  };
  bool add(const QString& name, std::type_index type, std::any function);
  const std::any* lookup(const QString& name, std::type_index type) const;
  // Puts entry in place of whatever the name held and returns that.
  std::optional<Entry> exchange(const QString& name, std::optional<Entry> entry);
  static bool refuse(const QString& name, const char* why);

  std::map<QString, Entry> entries_;
};

// A service offered for the life of the scope in place of whatever was
// offered under its name (a test's fake, or a provider's own stand-in);
// the earlier offer, or none, comes back when the scope ends.
template <class Signature>
class ScopedService {
 public:
  ScopedService(const Service<Signature>& service, std::type_identity_t<std::function<Signature>> function,
                Services& registry = Services::shell())
      : registry_(registry), name_(service.name) {
    std::optional<Services::Entry> entry;
    if (function) entry = Services::Entry{typeid(Signature), std::any(std::move(function))};
    before_ = registry_.exchange(name_, std::move(entry));
  }
  ~ScopedService() { registry_.exchange(name_, std::move(before_)); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Services& registry_;
  QString name_;
  std::optional<Services::Entry> before_;
};

}  // namespace gui
