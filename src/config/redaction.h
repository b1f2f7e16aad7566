// Passwords hidden for sharing a configuration (--redact): replaced in the
// decoded values before any renderer sees them, so that every output hides
// them alike. A missing password stays visible as one.
#pragma once

#include <string_view>

#include "config/read_field.h"
#include "config/walk.h"

namespace plux {

// What every password that is set shows as.
inline constexpr std::string_view kRedactedPassword = "********";

// `password` as a redacted output shows it: unchanged when it is empty (up
// to its first NUL), else kRedactedPassword.
inline std::string_view Redacted(std::string_view password) {
  return ApplyNulRule(password).empty() ? password : kRedactedPassword;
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
