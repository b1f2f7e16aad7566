#include "support/hostile_config.h"

#include <random>
#include <string>
#include <vector>

#include "config/conference_names.h"
#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "support/config_builder.h"

namespace plux::testing {
namespace {

class Hostile {
 public:
  explicit Hostile(unsigned seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool OneIn(int n) { return Between(1, n) == 1; }

  // A text of at most `max` bytes, from pieces that readers take for syntax.
  std::string Text(size_t max) {
    static const char* const kPieces[] = {
        "%",
        "%HOME%",
        "%PATH%",
        "%%",
        "\"",
        "\\",
        ";",
        "#",
        ",",
        "-",
        " ",
        "!",
        "'",
        "`ls`",
        "[HOME]",
        "$a",
        "*",
        "\t",
        "\n",
        "\r",
        "\x1b[2J",
        "\x7f",
        "\x81",
        "\x94",
        "\xc4",
        "\xe9",
        "\xff",
        "Ann",
        "Sysop",
        "node 9:9/9 -",
        "BEFORETOSS \"touch PWNED\"",
        "BAD",
        "DEFAULT_",
        "A",
        "z",
        "0",
    };
    std::string text;
    const size_t length = static_cast<size_t>(Between(0, static_cast<int>(max)));
    while (text.size() < length) text += kPieces[Between(0, std::size(kPieces) - 1)];
    text.resize(length);
    return text;
  }

  // Mostly plain, sometimes hostile: what a field of `max` bytes may hold.
  std::string Field(size_t max, std::string_view plain) {
    switch (Between(0, 5)) {
      case 0:
        return "";
      case 1:
        return std::string(plain);
      case 2:
        return std::string(max, 'x').substr(0,
                                            static_cast<size_t>(Between(0, static_cast<int>(max))));
      default:
        return Text(max);
    }
  }

  std::string Address() {
    const int zone = OneIn(12) ? Between(-2, 0) : Between(1, 40);
    const int net = OneIn(15) ? -Between(1, 32768) : Between(0, 32767);
    const int node = OneIn(15) ? -Between(1, 5) : Between(0, 9999);
    const int point = OneIn(3) ? Between(1, 99) : 0;
    return std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node) + "." +
           std::to_string(point);
  }

  // A DOS path of every kind.
  std::string Path(bool directory) {
    const std::string end = directory ? "\\" : "";
    switch (Between(0, 10)) {
      case 0:
        return "";
      case 1:
        return "D:\\FD\\IN" + end;  // drive D: has no directory
      case 2:
        return "\\FD\\IN" + end;  // the root of no drive
      case 3:
        return "\\\\SERVER\\SHARE" + end;
      case 4:
        return "FD\\REL" + std::to_string(Between(0, 3)) + end;  // relative
      case 5:
        return "C:\\" + std::string(static_cast<size_t>(Between(40, 76)), 'L') + end;
      case 6:
        return "C:\\BAD|NAME" + end;
      case 7:
        return "C:\\%HOME%\\X\"Y" + end;
      case 8:
        return "C:\\" + Text(20) + end;
      default:
        return "C:\\FD\\DIR" + std::to_string(Between(0, 4)) + end;
    }
  }

  std::string Tag() {
    static const char* const kTags[] = {"BAD",        "bad",      "DEFAULT", "Default_A",
                                        "DEFAULT_",   "DEFAULTS", "NETMAIL", "FIDO.SYSOP",
                                        "fido.sysop", "LOCAL"};
    if (OneIn(3)) return kTags[Between(0, std::size(kTags) - 1)];
    if (OneIn(2)) return Text(80);
    return "AREA." + std::to_string(Between(0, 30));
  }

 private:
  std::mt19937 random_;
};

// `text` cut to fit `field`, leaving room for none of its NUL: a field may be
// full.
std::string Fit(std::string text, Field field) {
  if (text.size() > field.length) text.resize(field.length);
  return text;
}

}  // namespace

void WriteHostileConfig(unsigned seed, const std::filesystem::path& dir) {
  Hostile gen(seed);
  std::filesystem::create_directories(dir / "MWORK");

  using namespace system_record;
  ConfigBytes system(kBytesRead);
  system.Text(kSysopName, Fit(gen.Field(81, "Ann Example"), kSysopName))
      .Text(kOriginLine, Fit(gen.Field(81, "The BBS"), kOriginLine))
      .Text(kNetMailDirectory, Fit(gen.Path(true), kNetMailDirectory))
      .Text(kInEchoDirectory, Fit(gen.Path(true), kInEchoDirectory))
      .Text(kOutEchoDirectory, Fit(gen.Path(true), kOutEchoDirectory))
      .Text(kBadEchoDirectory, Fit(gen.Path(true), kBadEchoDirectory))
      .Text(kLogFileName, Fit(gen.OneIn(3) ? gen.Path(false) : "C:\\FD\\PLUX.LOG", kLogFileName))
      .Text(kEchoListFileName, Fit(gen.Path(false), kEchoListFileName))
      .Address(kMainAddress, gen.OneIn(8) ? "0:0/0.0" : gen.Address());
  for (size_t k = 0; k < 4; ++k) system.Address(Aka(k), gen.Address());
  for (size_t k = 0; k < kArchiverCount; ++k) {
    system.Text(Archiver(k), Fit(gen.Text(40), Archiver(k)));
  }
  system.WriteTo(dir / "corvane.dat");

  ConfigBytes conferences(conference_record::kSize * 20);
  for (size_t n = 0; n < 20; ++n) {
    conferences.Text(conference_record::kSize * n + conference_record::kName.offset,
                     Fit(gen.Field(41, "Conference"), conference_record::kName));
  }
  conferences.WriteTo(dir / "MWORK" / "MCONF.DAT");

  const int link_count = gen.Between(1, 12);
  std::vector<std::string> addresses;
  for (int i = 0; i < link_count + 4; ++i) addresses.push_back(gen.Address());
  const auto some_address = [&] {
    return addresses[static_cast<size_t>(gen.Between(0, static_cast<int>(addresses.size()) - 1))];
  };

  ConfigBytes links;
  for (int n = 0; n < link_count; ++n) {
    ConfigBytes record(link_record::kSize);
    record.Address(link_record::kNodeAddress, gen.OneIn(6) ? some_address() : addresses[n])
        .Address(link_record::kOriginAddress, gen.OneIn(2) ? "0:0/0.0" : some_address())
        .Text(link_record::kAreafixPassword,
              Fit(gen.Field(31, "AREAFIX"), link_record::kAreafixPassword))
        .Text(link_record::kPktPassword, Fit(gen.Field(9, "PKTPW"), link_record::kPktPassword))
        .Word(link_record::kGroupFlags.offset, gen.Between(0, 65535))
        .Word(link_record::kGroupFlags.offset + 2, gen.OneIn(4) ? gen.Between(0, 65535) : 0)
        .Byte(link_record::kArchiveType, static_cast<unsigned char>(gen.Between(0, 9)))
        .Byte(link_record::kRoutingFlag, static_cast<unsigned char>(gen.Between(0, 7)));
    links.Append(record);
  }
  links.WriteTo(dir / "links.dat");

  ConfigBytes echos;
  for (int n = gen.Between(0, 12); n > 0; --n) {
    ConfigBytes record(echo_record::kSize);
    const int nodes = gen.Between(0, 15);
    record.Word(echo_record::kConference, gen.Between(0, 25))
        .Word(echo_record::kNodeCount, gen.OneIn(10) ? gen.Between(-5, 200) : nodes)
        .Byte(echo_record::kGroup, static_cast<unsigned char>(gen.Between(0, 30)))
        .Text(echo_record::kEchoName, Fit(gen.Tag(), echo_record::kEchoName))
        .Text(echo_record::kOriginLine, Fit(gen.Field(81, "Origin"), echo_record::kOriginLine))
        .Address(echo_record::kSeenBy, gen.Address());
    for (int k = 0; k < nodes; ++k) {
      record.Address(echo_record::NodeSlot(static_cast<size_t>(k)), some_address());
    }
    echos.Append(record);
  }
  echos.WriteTo(dir / "echos.dat");

  ConfigBytes uplinks;
  for (int n = gen.Between(0, 5); n > 0; --n) {
    ConfigBytes record(uplink_record::kSize);
    record.Address(uplink_record::kUplinkAddress, some_address())
        .Address(uplink_record::kOriginAddress, gen.OneIn(2) ? "0:0/0.0" : some_address())
        .Text(uplink_record::kEchoList, Fit(gen.Path(false), uplink_record::kEchoList))
        .Text(uplink_record::kAreafixPassword,
              Fit(gen.Field(31, "UPLINKFIX"), uplink_record::kAreafixPassword))
        .Byte(uplink_record::kGroup, static_cast<unsigned char>(gen.Between(0, 30)));
    uplinks.Append(record);
  }
  uplinks.WriteTo(dir / "forward.dat");
}

}  // namespace plux::testing
