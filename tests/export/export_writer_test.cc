#include "export/export_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/shown_text.h"
#include "support/export_capture.h"

namespace plux {
namespace {

using ::testing::ElementsAre;
using testing::ExportCapture;
using ::testing::HasSubstr;

// Whether `text` is whole UTF-8: no character cut at either end.
bool IsWholeUtf8(std::string_view text) { return LinuxTextAsUtf8(text) == text; }

TEST(ExportWriterTest, QuotingIsTheReadersOwn) {
  const struct {
    const ReaderLimits& limits;
    std::string value;
    std::string quoted;
  } cases[] = {
      // binkd expands %NAME% in every word, quoted or not; %% is a "%".
      {kBinkdLimits, "AB%CD", R"("AB%%CD")"},
      {kBinkdLimits, "%HOME%", R"("%%HOME%%")"},
      {kBinkdLimits, "100% Sysop %PATH% x", R"("100%% Sysop %%PATH%% x")"},
      {kBinkdLimits, R"(a"b\c)", R"("a\"b\\c")"},
      {kCrashMailLimits, "AB%CD", R"("AB%CD")"},
      {kCrashMailLimits, R"(a"b\c)", R"("a\"b\\c")"},
      {kCrashMailLimits, "", R"("")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ExportCapture capture;
    ExportWriter out(capture.writer(), c.limits);
    out.Put("x ");
    out.PutQuoted(c.value);
    EXPECT_TRUE(out.EndLine());
    EXPECT_EQ(capture.Text(), "x " + c.quoted + "\n");
  }
}

TEST(ExportWriterTest, ALineTooLongForItsReaderBecomesANote) {
  for (const ReaderLimits* limits : {&kBinkdLimits, &kCrashMailLimits}) {
    SCOPED_TRACE(limits->reader);
    const size_t limit = limits->line_bytes;
    ExportCapture capture;
    ExportWriter out(capture.writer(), *limits);
    EXPECT_TRUE(out.Line("fits " + std::string(limit - 5, 'a')));
    out.Put("long ");
    out.Put(std::string(limit - 5, 'b'));
    out.Put('c');
    EXPECT_FALSE(out.EndLine("echos.dat", 12));
    const std::string note = std::string(limits->comment) + " echos.dat:12: a long line would be " +
                             std::to_string(limit + 1) + " bytes, longer than the " +
                             std::to_string(limit) + " that " + std::string(limits->reader) +
                             " reads whole; not written";
    EXPECT_THAT(capture.Lines(), ElementsAre("fits " + std::string(limit - 5, 'a'), note));
    EXPECT_EQ(out.notes(), 1u);
    EXPECT_EQ(out.first_note(), note.substr(limits->comment.size() + 1));
  }
}

TEST(ExportWriterTest, ACommentIsShortenedToTheLineBetweenCharacters) {
  // "é" is two bytes: a cut at an odd byte would split one.
  for (const size_t size : {size_t{1019}, size_t{1020}, size_t{1021}, size_t{4000}}) {
    SCOPED_TRACE(size);
    ExportCapture capture;
    ExportWriter out(capture.writer(), kBinkdLimits);
    std::string text;
    while (text.size() < size) text += "\xc3\xa9";
    text.resize(size - size % 2);
    out.Comment("x" + text);
    out.Note("links.dat", 2, text);
    const std::string whole[] = {"# x" + text, "# links.dat:2: " + text};
    ASSERT_EQ(capture.Lines().size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const std::string line = capture.Lines()[i];
      EXPECT_TRUE(IsWholeUtf8(line));
      if (whole[i].size() <= kBinkdLimits.line_bytes) {
        EXPECT_EQ(line, whole[i]);
      } else {
        // As much as fits, less at most a byte of a character, and "...".
        EXPECT_TRUE(line.ends_with("...")) << line;
        EXPECT_LE(line.size(), kBinkdLimits.line_bytes);
        EXPECT_GE(line.size(), kBinkdLimits.line_bytes - 1);
        EXPECT_TRUE(whole[i].starts_with(line.substr(0, line.size() - 3)));
      }
    }
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(out.notes(), 1u);
  }
}

TEST(ExportWriterTest, NoLineHoldsALineEndOrAControl) {
  ExportCapture capture;
  ExportWriter out(capture.writer(), kCrashMailLimits);
  EXPECT_FALSE(out.Line("SYSOP \"a\nLOGFILE \"/etc/x\""));
  EXPECT_FALSE(out.Line(std::string("TAB\there")));
  out.Comment("a\nLOGFILE x");
  out.Note("corvane.dat", 1, "b\rc\x7f");
  EXPECT_THAT(capture.Lines(),
              ElementsAre("; a SYSOP line would hold a control character, which CrashMail II "
                          "cannot read; not written",
                          "; a TAB?here line would hold a control character, which CrashMail "
                          "II cannot read; not written",
                          "; a?LOGFILE x", "; corvane.dat:1: b?c?"));
}

TEST(ExportWriterTest, TheHeaderNamesNoDirectoryItCouldNotName) {
  for (const std::string_view directory : {std::string_view("/srv/fido"), std::string_view()}) {
    ExportCapture capture;
    ExportWriter out(capture.writer(), kCrashMailLimits);
    out.Header("A file.", ExportSource{"plux 1.0.0", directory});
    EXPECT_THAT(
        capture.Text(),
        HasSubstr(directory.empty() ? "configuration in a directory that could not be named.\n"
                                    : "configuration in /srv/fido.\n"));
    EXPECT_EQ(out.notes(), 0u);
  }
}

}  // namespace
}  // namespace plux
