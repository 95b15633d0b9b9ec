#pragma once
// Case-insensitive names, as the business code writes #NAME.
#include <string>
#include <string_view>

namespace runtime {

class Symbol {
 public:
  Symbol() = default;
  explicit Symbol(std::string_view name);
  // Upper-case spelling, the canonical form.
  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  friend bool operator==(const Symbol& a, const Symbol& b) { return a.name_ == b.name_; }
  friend auto operator<=>(const Symbol& a, const Symbol& b) { return a.name_ <=> b.name_; }

 private:
  std::string name_;
};

// Case-insensitive comparison of two names (ASCII).
bool SameName(std::string_view a, std::string_view b);

}  // namespace runtime
