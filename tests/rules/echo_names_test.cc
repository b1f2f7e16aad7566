#include "rules/echo_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "config/echo_area.h"

namespace plux {
namespace {

// Earlier records' names from memory, counting how often one is read again.
class Names final : public RecordReader {
 public:
  void ReadAgain(uint64_t number, Field field, char* out) override {
    ++reads;
    EXPECT_EQ(field.offset, echo_record::kEchoName.offset);
    std::memset(out, 0, field.length);
    const std::string& name = by_record.at(number);
    std::memcpy(out, name.data(), std::min(name.size(), field.length));
  }
  uint64_t RecordCount() const override { return records_in_file; }
  // Offers `name` as record `record`'s; the earlier record found, or 0.
  uint64_t Add(EchoNames& names, uint64_t record, const std::string& name) {
    by_record[record] = name;
    return names.FirstWithName(name, record, *this);
  }

  std::map<uint64_t, std::string> by_record;
  uint64_t records_in_file = 0;  // as the file's length says
  int reads = 0;
};

TEST(EchoNamesTest, ARepeatNamesTheFirstRecordLetterCaseIgnored) {
  EchoNames names;
  Names file;
  EXPECT_EQ(file.Add(names, 1, "Fido.Net"), 0u);
  EXPECT_EQ(file.Add(names, 2, "OTHER"), 0u);
  EXPECT_EQ(file.reads, 0);  // no fingerprint met another
  EXPECT_EQ(file.Add(names, 3, "FIDO.NET"), 1u);
  EXPECT_EQ(file.Add(names, 4, "fido.net"), 1u);
  EXPECT_EQ(file.reads, 2);  // record 1 read again for each repeat
  // The upper half of the PC's characters has no letter case.
  EXPECT_EQ(file.Add(names, 5, "\x84"), 0u);
  EXPECT_EQ(file.Add(names, 6, "\x8e"), 0u);
}

TEST(EchoNamesTest, NamesThatShareAFingerprintAreToldApartByReadingAgain) {
  // These two names have the same fingerprint.
  EchoNames names;
  Names file;
  EXPECT_EQ(file.Add(names, 1, "ECHO.579599"), 0u);
  EXPECT_EQ(file.Add(names, 2, "ECHO.762382"), 0u);
  EXPECT_EQ(file.reads, 1);
  EXPECT_EQ(file.Add(names, 3, "echo.762382"), 2u);
  EXPECT_EQ(file.Add(names, 4, "Echo.579599"), 1u);
}

// Whether the table is made for the whole file at once, or grows from a file
// that said it was smaller (or empty) when opened.
TEST(EchoNamesTest, NamesStayFoundWhateverTheFileSaidItHeld) {
  constexpr uint64_t kCount = 100000;
  for (const uint64_t said : {kCount + 2, uint64_t{0}, uint64_t{1000}}) {
    EchoNames names;
    Names file;
    file.records_in_file = said;
    for (uint64_t record = 1; record <= kCount; ++record) {
      ASSERT_EQ(file.Add(names, record, "AREA.NUMBER." + std::to_string(record)), 0u)
          << record << " of a file said to hold " << said;
    }
    EXPECT_EQ(file.Add(names, kCount + 1, "area.number.1"), 1u) << said;
    EXPECT_EQ(file.Add(names, kCount + 2, "area.number.77777"), 77777u) << said;
    EXPECT_EQ(file.Add(names, kCount + 3, "area.number.100000"), kCount) << said;
  }
}

}  // namespace
}  // namespace plux
