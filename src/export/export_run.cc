#include "export/export_run.h"

#include <functional>

#include "config/file_names.h"
#include "config/redaction.h"
#include "config/walk.h"
#include "export/areas_bbs_export.h"
#include "export/binkd_export.h"
#include "export/crashmail_export.h"
#include "export/fidoconfig_export.h"

namespace plux {
namespace {

// A missing file is noted and read as empty, as is a partial record at the
// end of a file; nothing is created.
constexpr WalkPolicy kExportPolicy = WalkPolicy::Document();

// Claims the output before the first byte, when corvane.dat has been read,
// so that it is known to be none of the configuration files.
class OutputClaim final : public ConfigVisitor {
 public:
  OutputClaim(OutputFile& output, const DosFileSystem& files) : output_(output), files_(files) {}
  void OnSystem(const SystemRecord& system) override {
    output_.Claim(ConfigurationInputs(system.node1_path(), files_), "the export");
  }

 private:
  OutputFile& output_;
  const DosFileSystem& files_;
};

// A pass of links.dat or forward.dat for what a format needs before the walk.
class LinkPass final : public ConfigVisitor {
 public:
  explicit LinkPass(std::function<void(const Link&)> visit) : visit_(std::move(visit)) {}
  void OnLink(const Link& link) override { visit_(link); }

 private:
  std::function<void(const Link&)> visit_;
};

class AreaPass final : public ConfigVisitor {
 public:
  explicit AreaPass(std::function<void(const EchoArea&)> visit) : visit_(std::move(visit)) {}
  void OnArea(const EchoArea& area) override { visit_(area); }

 private:
  std::function<void(const EchoArea&)> visit_;
};

// Runs `check` on the system record before the output is claimed, so that a
// refusal leaves a named file as it was.
class BeforeClaim final : public ConfigVisitor {
 public:
  explicit BeforeClaim(std::function<void(const SystemRecord&)> check) : check_(std::move(check)) {}
  void OnSystem(const SystemRecord& system) override { check_(system); }

 private:
  std::function<void(const SystemRecord&)> check_;
};

class UplinkPass final : public ConfigVisitor {
 public:
  explicit UplinkPass(std::function<void(const Uplink&)> visit) : visit_(std::move(visit)) {}
  void OnUplink(const Uplink& uplink) override { visit_(uplink); }

 private:
  std::function<void(const Uplink&)> visit_;
};

// Runs `before` when the walk is about to open echos.dat.
class BeforeAreas final : public ConfigVisitor {
 public:
  explicit BeforeAreas(std::function<void()> before) : before_(std::move(before)) {}
  void BeginFile(ConfigFileId file) override {
    if (file == ConfigFileId::kEchoAreas) before_();
  }

 private:
  std::function<void()> before_;
};

// The walks of one export: every value a format sees passes the redactor
// first when the passwords are to be hidden.
class Walks {
 public:
  Walks(OutputFile& output, const DosFileSystem& files, bool redact)
      : output_(output), files_(files), redact_(redact) {}

  // A pass of one file before the walk, or within it.
  void Pass(ConfigFileId file, ConfigVisitor& visitor) const {
    PasswordRedactor redacted(visitor);
    WalkFile(file, files_, kExportPolicy, redact_ ? redacted : visitor);
  }

  // The walk, with the claim first, then `format`.
  void Whole(ConfigVisitor& format) const {
    ConfigVisitor nothing;
    Whole(nothing, format);
  }
  // The same with `gate` before the claim.
  void Whole(ConfigVisitor& gate, ConfigVisitor& format) const {
    OutputClaim claim(output_, files_);
    VisitorPair claimed(gate, claim);
    PasswordRedactor redacted(format);
    VisitorPair both(claimed, redact_ ? static_cast<ConfigVisitor&>(redacted) : format);
    WalkConfiguration(files_, kExportPolicy, both);
  }

 private:
  OutputFile& output_;
  const DosFileSystem& files_;
  bool redact_;
};

}  // namespace

ExportNotes ExportConfiguration(ExportFormat format, OutputFile& output,
                                const DosFileSystem& files, const ExportSource& source,
                                bool redact) {
  BufferedWriter& out = output.writer();
  const Walks walks(output, files, redact);
  const auto notes = [](const ExportWriter& writer) {
    return ExportNotes{writer.notes(), std::string(writer.first_note())};
  };
  switch (format) {
    case ExportFormat::kBinkd: {
      // Its node lines come from links.dat and forward.dat in file order.
      BinkdExport binkd(out, files, source);
      walks.Whole(binkd);
      return notes(binkd.writer());
    }
    case ExportFormat::kAreasBbs: {
      // An area's node list needs to know which nodes have a link record.
      AreasBbsExport areas(out, source);
      LinkPass index([&](const Link& link) { areas.IndexLink(link); });
      walks.Pass(ConfigFileId::kLinks, index);
      walks.Whole(areas);
      return notes(areas.writer());
    }
    case ExportFormat::kCrashMail: {
      // CrashMail reads a name only after its definition: the packers the
      // links use and the uplinks' Areafix passwords are gathered first, and
      // the NODE blocks written from links.dat before the echo areas.
      CrashMailExport crashmail(out, files, source);
      LinkPass index_links([&](const Link& link) { crashmail.IndexLink(link); });
      walks.Pass(ConfigFileId::kLinks, index_links);
      UplinkPass index_uplinks([&](const Uplink& uplink) { crashmail.IndexUplink(uplink); });
      walks.Pass(ConfigFileId::kUplinks, index_uplinks);
      LinkPass nodes([&](const Link& link) { crashmail.OnNode(link); });
      BeforeAreas node_blocks([&] { walks.Pass(ConfigFileId::kLinks, nodes); });
      VisitorPair walk(node_blocks, crashmail);
      walks.Whole(walk);
      return notes(crashmail.writer());
    }
    case ExportFormat::kFidoconfig: {
      // Husky's parser, too, reads a packer and a link only after their
      // definition, and a link's AccessGrp needs the groups of the areas
      // that list it: once the system is written, links.dat, forward.dat and
      // echos.dat are indexed, then the Link blocks written before the areas.
      FidoconfigExport fidoconfig(out, files, source);
      LinkPass index_links([&](const Link& link) { fidoconfig.IndexLink(link); });
      UplinkPass index_uplinks([&](const Uplink& uplink) { fidoconfig.IndexUplink(uplink); });
      AreaPass index_areas([&](const EchoArea& area) { fidoconfig.IndexArea(area); });
      LinkPass nodes([&](const Link& link) { fidoconfig.OnNode(link); });
      BeforeAreas link_blocks([&] {
        walks.Pass(ConfigFileId::kLinks, index_links);
        walks.Pass(ConfigFileId::kUplinks, index_uplinks);
        walks.Pass(ConfigFileId::kEchoAreas, index_areas);
        fidoconfig.BeforeLinks();
        walks.Pass(ConfigFileId::kLinks, nodes);
      });
      BeforeClaim gate(&FidoconfigExport::RefuseWithoutAddress);
      VisitorPair walk(link_blocks, fidoconfig);
      walks.Whole(gate, walk);
      return notes(fidoconfig.writer());
    }
  }
  return {};
}

}  // namespace plux
