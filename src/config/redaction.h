// Passwords hidden for sharing a configuration (--redact): replaced in the
// decoded values before any renderer sees them, so that every output hides
// them alike. A missing password stays visible as one.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "config/link.h"
#include "config/password.h"
#include "config/read_field.h"
#include "config/uplink.h"
#include "config/walk.h"

namespace plux {

// What every password that is set shows as.
inline constexpr std::string_view kRedactedPassword = "********";

// The longest password field; every one fits.
inline constexpr size_t kLongestPassword = 31;
static_assert(link_record::kAreafixPassword.length <= kLongestPassword &&
              link_record::kPktPassword.length <= kLongestPassword &&
              uplink_record::kAreafixPassword.length <= kLongestPassword);

// `password` as a redacted output shows it: kRedactedPassword when it is set;
// else its blanks up to its first NUL and NULs for the rest of the field, so
// that no byte stored behind that NUL (which the report would show) is seen.
inline std::string_view Redacted(std::string_view password) {
  if (PasswordIsSet(password) || password.size() > kLongestPassword) return kRedactedPassword;
  // kLongestPassword blanks, then as many NULs: any run of blanks followed
  // by NULs is a view of it.
  static constexpr auto kBlanksThenNuls = [] {
    std::array<char, 2 * kLongestPassword> text{};
    for (size_t i = 0; i < kLongestPassword; ++i) text[i] = ' ';
    return text;
  }();
  const size_t blanks = ApplyNulRule(password).size();
  return std::string_view(kBlanksThenNuls.data() + kLongestPassword - blanks, password.size());
}

// Hands every value of the walk on to `inner`, the passwords of the links
// and the uplinks redacted.
class PasswordRedactor final : public ForwardingVisitor {
 public:
  using ForwardingVisitor::ForwardingVisitor;

  void OnLink(const Link& link) override {
    Link redacted = link;
    redacted.areafix_password = Redacted(link.areafix_password);
    redacted.pkt_password = Redacted(link.pkt_password);
    inner_.OnLink(redacted);
  }
  void OnUplink(const Uplink& uplink) override {
    Uplink redacted = uplink;
    redacted.areafix_password = Redacted(uplink.areafix_password);
    inner_.OnUplink(redacted);
  }
};

}  // namespace plux
