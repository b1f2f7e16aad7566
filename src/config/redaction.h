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
class PasswordRedactor final : public ConfigVisitor {
 public:
  explicit PasswordRedactor(ConfigVisitor& inner) : inner_(inner) {}

  void BeginFile(ConfigFileId file) override { inner_.BeginFile(file); }
  void EndFile(ConfigFileId file) override { inner_.EndFile(file); }
  void OnSystem(const SystemRecord& system) override { inner_.OnSystem(system); }
  void OnConferences(const ConferenceNames& names) override { inner_.OnConferences(names); }
  void OnArea(const EchoArea& area) override { inner_.OnArea(area); }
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
  void OnProblem(const FileProblem& problem) override { inner_.OnProblem(problem); }

 private:
  ConfigVisitor& inner_;
};

}  // namespace plux
