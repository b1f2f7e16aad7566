// The report itself: the six sections in their fixed order with the section
// breaks between them, written to an open report target as the one walk of
// the configuration reads it.
#pragma once

#include "config/walk.h"
#include "console/report_target.h"
#include "platform/dos_names.h"

namespace plux {

// The report as a visitor of the walk: the System, Path and Archiver
// sections from corvane.dat, then for echos.dat, links.dat and forward.dat
// each its heading and a block per record, with a section break after each
// section but the last.
class ReportWriter final : public ConfigVisitor {
 public:
  // `files` names the inputs the target is checked against.
  ReportWriter(ReportTarget& report, const DosFileSystem& files) : report_(report), files_(files) {}

  void OnSystem(const SystemRecord& system) override;
  void OnConferences(const ConferenceNames& names) override { names_ = &names; }
  void BeginFile(ConfigFileId file) override;
  void OnArea(const EchoArea& area) override;
  void OnLink(const Link& link) override;
  void OnUplink(const Uplink& uplink) override;
  void EndFile(ConfigFileId file) override;

 private:
  ReportTarget& report_;
  const DosFileSystem& files_;
  const ConferenceNames* names_ = nullptr;
};

// The whole report of the configuration `files` reaches: the walk creates a
// missing configuration file empty, and any failure ends the run. With
// `redact`, every password shows as asterisks.
void RunReport(ReportTarget& report, const DosFileSystem& files, bool redact);

}  // namespace plux
