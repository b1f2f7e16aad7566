// The built program on a pseudo-terminal: the help screen and its keys, the
// paged screen report, the last key after a fatal error, and the terminal
// left as it was found whatever ends the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/config_builder.h"
#include "support/fake_spooler.h"
#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ConfigDir;
using testing::ExitCode;
using testing::ProcessState;
using testing::PtyRun;
using testing::TermSignal;
using testing::TestDir;

// Started as a job-control shell starts it, so that Ctrl-Z can stop it.
const testing::PtyOptions kAsAJob{.job_control = true, .output_to_file = "", .error_to_file = ""};

void ExpectTerminalRestored(const PtyRun& run, bool coloured = true) {
  const struct termios mode = run.Mode();
  EXPECT_TRUE(mode.c_lflag & ICANON);
  EXPECT_TRUE(mode.c_lflag & ECHO);
  const std::string& out = run.output();
  if (coloured) {
    EXPECT_EQ(out.substr(out.rfind("\x1b[") == std::string::npos ? 0 : out.rfind("\x1b[")),
              "\x1b[0m")
        << "colours not reset last";
  }
}

// Whether plux comes to be in `state` within ten seconds.
bool WaitForState(PtyRun& run, char state) {
  for (int tries = 0; tries < 500; ++tries) {
    if (ProcessState(run.pid()) == state) return true;
    run.StillRunningAfter(std::chrono::milliseconds(20));
  }
  return false;
}

const std::string kCyan = "\x1b[96;40m";
const std::string kGreen = "\x1b[32;40m";
const std::string kLightGreen = "\x1b[92;40m";
const std::string kMagenta = "\x1b[95;40m";
const std::string kRed = "\x1b[91;40m";

TEST(TerminalTest, HelpScreenThenFileNameTyped) {
  ConfigDir config;
  PtyRun run(config.dir.path(), {});
  ASSERT_TRUE(run.WaitFor("[F]ile         "));
  const std::string screen = run.output();
  EXPECT_EQ(screen.find("\x1b[2J\x1b[H"), 0u);
  EXPECT_NE(screen.find(kCyan + std::string(25, ' ') + "Corvane Pro Data Dump 1.0\r\n"),
            std::string::npos);
  EXPECT_NE(screen.find(kCyan + std::string(22, ' ') + "Reports Corvane Pro setup files\r\n"),
            std::string::npos);
  EXPECT_NE(screen.find(kRed + "Syntax:  PLUX [[path\\]filename]\r\n"), std::string::npos);
  EXPECT_NE(screen.find(kMagenta + "         filename " + kLightGreen +
                        "can be any legal DOS filename including PRN or SCRN.\r\n"),
            std::string::npos);
  EXPECT_NE(screen.find("Output to [P]rinter\r\n" + kLightGreen + "          [S]creen\r\n" +
                        "          [F]ile         "),
            std::string::npos);

  // F1, F5 and End are keys without a character; they select nothing.
  run.Send("\x1bOP");
  run.Send("\x1b[15~");
  run.Send("\x1b[F");
  run.Send("f");
  ASSERT_TRUE(run.WaitFor("Filename: "));
  run.Send("out.txt\r");
  ASSERT_TRUE(run.WaitFor("Working..."));
  const int status = run.WaitForExit();
  EXPECT_EQ(ExitCode(status), 0) << run.output();
  EXPECT_NE(run.output().find("Filename: out.txt\r\n" + kGreen + kRed + "\r\nWorking...\r\n"),
            std::string::npos)
      << run.output();
  EXPECT_TRUE(std::filesystem::exists(config.dir / "out.txt"));
  ExpectTerminalRestored(run);
}

TEST(TerminalTest, PrinterChosenWithP) {
  ConfigDir config;
  testing::FakeSpooler spooler("cat > \"$LP_RECEIVED\"");
  PtyRun run(config.dir.path(), {}, spooler.environment());
  ASSERT_TRUE(run.WaitFor("[F]ile         "));
  run.Send("p");
  EXPECT_EQ(ExitCode(run.WaitForExit()), 0) << run.output();
  // "Working..." stands on the row right after the [F]ile row.
  EXPECT_NE(run.output().find("[F]ile         " + kGreen + kRed + "\r\nWorking...\r\n"),
            std::string::npos)
      << run.output();
  EXPECT_EQ(testing::ReadFile(spooler.bin / "received").substr(0, 22), "System Configuration\r\n");
}

TEST(TerminalTest, ScreenReportPausesAtEachBreak) {
  TestDir dir;
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  PtyRun run(dir.path(), {});
  ASSERT_TRUE(run.WaitFor("[F]ile         "));
  run.Send("s");
  const std::string erase = std::string(28, '\b') + std::string(28, ' ') + std::string(28, '\b');
  for (int pause = 0; pause < 5; ++pause) {
    ASSERT_TRUE(run.WaitFor(std::string(74, '-') + "\r\n" + kCyan + "Press any key to continue..."))
        << "pause " << pause << run.output();
    run.Send(" ");
    ASSERT_TRUE(run.WaitFor(erase + kGreen)) << "pause " << pause;
  }
  const int status = run.WaitForExit();
  EXPECT_EQ(ExitCode(status), 0);
  const std::string& out = run.output();
  EXPECT_EQ(out.substr(out.rfind("Origin Address")), "Origin Address......: 21:1/100.0\r\n\x1b[0m");
  EXPECT_NE(out.find("Sysop Name..........: Ann J\u00F6rgensen\r\n"), std::string::npos);
  EXPECT_NE(out.find(kGreen + "\x1b[2J\x1b[HSystem Configuration\r\n"), std::string::npos);
  ExpectTerminalRestored(run);
}

TEST(TerminalTest, KeyTypedAheadPassesThePause) {
  ConfigDir config;
  PtyRun run(config.dir.path(), {"SCRN:"});
  run.Send("12345");  // typed before the pauses come
  const int status = run.WaitForExit();
  EXPECT_EQ(ExitCode(status), 0) << run.output();
}

TEST(TerminalTest, FatalErrorWaitsForAKeyAtTheTerminal) {
  // A key pressed at once, while plux still pauses after showing the
  // message, is thrown away with the keys already waiting. A loaded machine
  // may let the test see the message only after that pause: then it runs
  // plux again.
  bool pressed_in_the_pause = false;
  for (int attempt = 0; attempt < 5 && !pressed_in_the_pause; ++attempt) {
    ConfigDir config;
    PtyRun run(config.dir.path(), {});
    ASSERT_TRUE(run.WaitFor("[F]ile         "));
    run.Send("F");
    ASSERT_TRUE(run.WaitFor("Filename: "));
    run.Send("\r");
    ASSERT_TRUE(
        run.WaitFor("Working...\r\n\r\nBad file name or number in module PLXREP   at address "));
    ASSERT_TRUE(run.WaitFor("\r\n\r\nHit any key to return to system"));
    run.Send("x");
    const long call = run.Blocked().number;
    pressed_in_the_pause = call == SYS_clock_nanosleep || call == SYS_nanosleep;
    if (!pressed_in_the_pause) continue;
    ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(800)));
    const int status = run.WaitForExit(std::chrono::seconds(10), "k");
    EXPECT_EQ(ExitCode(status), 1);
    ExpectTerminalRestored(run);
  }
  EXPECT_TRUE(pressed_in_the_pause) << "the key never came while plux paused";
}

TEST(TerminalTest, QuietRunNeverWaitsForAKey) {
  // A loop over directories in a script at the terminal: each bad one says
  // why in one line and goes on at once.
  TestDir dir;  // no MWORK below the empty Node 1 path
  testing::WriteFile(dir / "corvane.dat", testing::ConfigDir::kSettings);
  PtyRun run(dir.path(), {"-q", "report.txt"});
  const int status = run.WaitForExit(std::chrono::seconds(5));
  EXPECT_EQ(ExitCode(status), 1);
  const std::string canonical = std::filesystem::canonical(dir.path()).string();
  EXPECT_EQ(run.output(), "plux: MWORK\\MCONF.DAT (" + canonical +
                              "/MWORK/MCONF.DAT): No such file or directory\r\n");
  ExpectTerminalRestored(run, /*coloured=*/false);
  // Nor between the sections of the screen.
  ConfigDir config;
  PtyRun screen(config.dir.path(), {"-q", "SCRN:"});
  EXPECT_EQ(ExitCode(screen.WaitForExit(std::chrono::seconds(5))), 0) << screen.output();
  EXPECT_EQ(screen.output().find("Press any key"), std::string::npos) << screen.output();
  EXPECT_NE(screen.output().find("Uplink Configuration"), std::string::npos) << screen.output();
}

TEST(TerminalTest, TheScreenKeepsItsColoursHoweverItIsChosen) {
  // Exactly SCRN: clears the screen and draws the report in green; a screen
  // spelled otherwise follows the notice, in its light red. -q leaves out the
  // notice's text and the pauses, never the colours.
  const std::string cleared = kGreen + "\x1b[2J\x1b[HSystem Configuration\r\n";
  const std::string after_notice = kGreen + kRed + "\r\nWorking...\r\nSystem Configuration\r\n";
  const struct {
    std::vector<std::string> args;
    std::string keys;  // at the help screen, when no target is given
    std::string drawn;
    bool pauses;
  } cases[] = {
      {{"SCRN:"}, "", cleared, true},
      {{"scrn:"}, "", cleared, true},
      {{}, "s", "[F]ile         " + cleared, true},
      {{}, "fSCRN:\r", "Filename: SCRN:\r\n" + cleared, true},
      {{"-q", "SCRN:"}, "", cleared, false},
      {{"SCRN: "}, "", after_notice, false},
      {{}, "fScrn:\r", "Filename: Scrn:\r\n" + after_notice, false},
      {{"-q", "SCRN: "}, "", kGreen + kRed + "System Configuration\r\n", false},
  };
  for (const auto& c : cases) {
    const std::string context = c.args.empty() ? c.keys : c.args.back();
    ConfigDir config;
    PtyRun run(config.dir.path(), c.args);
    if (!c.keys.empty()) {
      ASSERT_TRUE(run.WaitFor("[F]ile         ")) << context;
      run.Send(c.keys);
    }
    EXPECT_EQ(ExitCode(run.WaitForExit(std::chrono::seconds(10), " ")), 0) << context;
    const std::string& out = run.output();
    const size_t drawn = out.find(c.drawn);
    ASSERT_NE(drawn, std::string::npos) << context << ": " << out;
    EXPECT_EQ(out.find("Working...") != std::string::npos,
              c.drawn.find("Working...") != std::string::npos)
        << context;
    // Past its start the report sets no colour of its own; only the pauses
    // do, and the terminal's colours come back at the end.
    const std::string report = out.substr(drawn + c.drawn.size());
    const std::string pause = kCyan + "Press any key to continue..." + std::string(28, '\b') +
                              std::string(28, ' ') + std::string(28, '\b') + kGreen;
    std::string rest = report;
    for (size_t at; (at = rest.find(pause)) != std::string::npos;) rest.erase(at, pause.size());
    EXPECT_EQ(rest.find("\x1b["), rest.size() - 4) << context << ": " << report;
    EXPECT_EQ(report.size() - rest.size(), c.pauses ? 5 * pause.size() : 0) << context;
    ExpectTerminalRestored(run);
  }
}

TEST(TerminalTest, ATargetRefusedAfterTheHelpScreenStandsOnARowOfItsOwn) {
  // The row the help screen left the cursor on is ended, and its colours
  // with it, before the refusal.
  const std::string hint = "\r\nTry 'plux --help'.\r\n";
  const struct {
    std::string option;
    std::string keys;
    std::string tail;
  } cases[] = {
      {"--utf8", "s",
       "[F]ile         \x1b[0m\r\nplux: --utf8 cannot be used with the screen" + hint},
      {"--utf8", "fNUL\r", "Filename: NUL\r\n\x1b[0mplux: --utf8 cannot be used with NUL" + hint},
      {"--cp437", "p",
       "[F]ile         \x1b[0m\r\nplux: --cp437 cannot be used with the printer" + hint},
  };
  for (const auto& c : cases) {
    ConfigDir config;
    PtyRun run(config.dir.path(), {c.option});
    ASSERT_TRUE(run.WaitFor("[F]ile         ")) << c.keys;
    run.Send(c.keys);
    EXPECT_EQ(ExitCode(run.WaitForExit()), 2) << c.keys;
    const std::string& out = run.output();
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.tail.size())), c.tail) << c.keys;
    ExpectTerminalRestored(run, /*coloured=*/false);  // the reset is in the tail
  }
  // On a pipe, with no colours to end.
  ConfigDir config;
  const auto piped = testing::RunPlux(config.dir.path(), {"--utf8"}, "S");
  EXPECT_EQ(piped.exit_code, 2);
  const std::string tail = "[F]ile         \nplux: --utf8 cannot be used with the screen\n";
  EXPECT_NE(piped.output.find(tail), std::string::npos) << piped.output;
}

TEST(TerminalTest, FatalErrorWaitsForAKeyWhereTheMessageIsSeen) {
  // The streams split between the terminal and files: the key is asked for
  // when the console, wherever it went, is the terminal, on which TERM
  // has no say.
  const struct {
    std::vector<std::string> args;
    testing::PtyOptions streams;
    testing::Environment environment;
    bool asks_for_a_key;
  } cases[] = {
      // plux report.txt 2>err.txt: the console is standard output.
      {{"report.txt"},
       {.job_control = false, .output_to_file = "", .error_to_file = "err.txt"},
       {},
       true},
      // plux - >out.txt: the console is standard error, the terminal.
      {{"-"}, {.job_control = false, .output_to_file = "out.txt", .error_to_file = ""}, {}, true},
      {{"-"},
       {.job_control = false, .output_to_file = "out.txt", .error_to_file = ""},
       {{"TERM", "dumb"}},
       true},
      // plux - >out.txt 2>err.txt: nobody sees the message.
      {{"-"},
       {.job_control = false, .output_to_file = "out.txt", .error_to_file = "err.txt"},
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " >" + c.streams.output_to_file + " 2>" + c.streams.error_to_file +
                 (c.environment.empty() ? "" : " TERM=dumb"));
    ConfigDir config;
    std::filesystem::create_directory(config.dir / "echos.dat");  // cannot be read
    PtyRun run(config.dir.path(), c.args, c.environment, c.streams);
    if (c.asks_for_a_key) {
      ASSERT_TRUE(run.WaitFor("Path/File access error in module PLXREP"));
      ASSERT_TRUE(run.WaitFor("Hit any key to return to system"));
      ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(300)));
    }
    EXPECT_EQ(ExitCode(run.WaitForExit(std::chrono::seconds(10), c.asks_for_a_key ? "k" : "")), 1);
    if (!c.asks_for_a_key) {
      EXPECT_EQ(run.output(), "");
      EXPECT_NE(testing::ReadFile(config.dir / "err.txt").find("Path/File access error"),
                std::string::npos);
    }
    if (!c.streams.error_to_file.empty()) {
      EXPECT_NE(testing::ReadFile(config.dir / "err.txt").find("plux: echos.dat ("),
                std::string::npos);
    }
  }
}

TEST(TerminalTest, StopSignalsRestoreTheTerminal) {
  const struct {
    int signal_number;
    std::vector<std::string> args;
    std::string waiting_at;
  } cases[] = {
      {SIGINT, {}, "[F]ile         "},  // Ctrl-C at the target question
      {SIGINT, {"SCRN:"}, "Press any key to continue..."},
      {SIGTERM, {"SCRN:"}, "Press any key to continue..."},
      {SIGHUP, {"SCRN:"}, "Press any key to continue..."},
      {SIGQUIT, {"SCRN:"}, "Press any key to continue..."},  // Ctrl-\ dies of it too
  };
  for (const auto& c : cases) {
    ConfigDir config;
    PtyRun run(config.dir.path(), c.args);
    ASSERT_TRUE(run.WaitFor(c.waiting_at));
    if (c.signal_number == SIGINT) {
      run.Send("\x03");  // Ctrl-C still works in key mode
    } else if (c.signal_number == SIGQUIT) {
      run.Send("\x1c");
    } else {
      run.SendSignal(c.signal_number);
    }
    const int status = run.WaitForExit();
    EXPECT_EQ(TermSignal(status), c.signal_number) << c.waiting_at;
    ExpectTerminalRestored(run);
  }
}

TEST(TerminalTest, NoColourSettingsLeaveColoursOut) {
  // NO_COLOR turns the colours off alone; a terminal of unknown vocabulary
  // gets no escape sequence at all, not even to clear the screen.
  const struct {
    testing::Environment environment;
    bool cleared;
  } cases[] = {
      {{{"NO_COLOR", "1"}}, true},
      {{{"TERM", "dumb"}}, false},
      {{{"TERM", ""}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.begin()->first + "=" + c.environment.begin()->second);
    ConfigDir config;
    PtyRun run(config.dir.path(), {}, c.environment);
    ASSERT_TRUE(run.WaitFor("[F]ile         "));
    run.Send("s");
    EXPECT_EQ(ExitCode(run.WaitForExit(std::chrono::seconds(10), " ")), 0);
    const std::string& out = run.output();
    ASSERT_NE(out.find("Uplink Configuration\r\n"), std::string::npos) << out;
    for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
      const size_t end = out.find_first_not_of("0123456789;", at + 2);
      EXPECT_NE(out[end], 'm') << "a colour code at " << at;
    }
    EXPECT_EQ(out.find("\x1b[2J") != std::string::npos, c.cleared);
    if (!c.cleared) {
      EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    }
  }
}

TEST(TerminalTest, FilenamePromptDiscardsCursorKeysAndKeepsBackspace) {
  ConfigDir config;
  PtyRun run(config.dir.path(), {});
  ASSERT_TRUE(run.WaitFor("[F]ile         "));
  run.Send("f");
  ASSERT_TRUE(run.WaitFor("Filename: "));
  // Up, Left, F1, F5 and Delete amid the name; two backspaces take "bc" back.
  run.Send("ab\x1b[A\x1b[Dc\x1bOP\x7f\x7f");
  run.Send("\x1b[15~out\x1b[3~.txt\r");
  ASSERT_TRUE(run.WaitFor("Working..."));
  EXPECT_EQ(ExitCode(run.WaitForExit()), 0) << run.output();
  const std::string& out = run.output();
  const size_t prompt = out.find("Filename: ") + 10;
  EXPECT_EQ(out.substr(prompt, out.find("\r\n", prompt) + 2 - prompt), "abc\b \b\b \bout.txt\r\n");
  EXPECT_TRUE(std::filesystem::exists(config.dir / "aout.txt"));
  ExpectTerminalRestored(run);
}

TEST(TerminalTest, TerminalNamedAsFileGetsNoRawBytes) {
  ConfigDir config;
  testing::ConfigBytes(1351)
      .Text(648, "\x1b]0;EVIL\x07\x1b[2J")
      .WriteTo(config.dir / "corvane.dat");
  PtyRun run(config.dir.path(), {"/dev/tty"});
  const int status = run.WaitForExit();
  EXPECT_EQ(ExitCode(status), 0) << run.output();
  const std::string& out = run.output();
  EXPECT_NE(out.find("Sysop Name..........: \u2190]0;EVIL\u2190[2J"), std::string::npos) << out;
  EXPECT_EQ(out.find("\x1b]"), std::string::npos);
}

TEST(TerminalTest, ATerminalAsTheOutputMovesItsCursorAsTheScreenDoes) {
  // Codes 28 and 30 (cursor right, cursor up) in a text act as they do on
  // the screen, through the terminal's own cursor codes.
  for (const char* target : {"/dev/tty", "-"}) {
    ConfigDir config;
    testing::ConfigBytes(1351)
        .Text(648,
              "A\x1c\x1c"
              "B\x1e")
        .WriteTo(config.dir / "corvane.dat");
    PtyRun run(config.dir.path(), {target});
    EXPECT_EQ(ExitCode(run.WaitForExit()), 0) << run.output();
    EXPECT_NE(run.output().find("Sysop Name..........: A\x1b[C\x1b[CB\x1b[A\r\n"),
              std::string::npos)
        << target << ": " << run.output();
  }
}

TEST(TerminalTest, StandardOutputOnATerminalIsDrawnInItsDefaultColours) {
  // The notice in light red, its colour ended, then the report with no colour
  // of its own and nothing of the configuration raw. Standard output named
  // at the help screen first ends the help screen's colour there, whether
  // the notice follows on the same terminal or goes to a file.
  const std::string notice = kGreen + kRed + "\r\nWorking...\r\n\x1b[0m";
  const std::string typed = "Filename: -\r\n\x1b[0m";
  const struct {
    std::vector<std::string> args;
    std::string keys;
    std::string error_file;  // standard error's, when not the terminal
    std::string before_report;
  } cases[] = {
      {{"-"}, "", "", notice},
      {{}, "F-\r", "", typed + notice},
      {{}, "F-\r", "err.txt", typed},
  };
  for (const auto& c : cases) {
    const std::string context = c.keys + " " + c.error_file;
    ConfigDir config;
    testing::ConfigBytes(1351).Text(648, "\x1b[31mRED").WriteTo(config.dir / "corvane.dat");
    PtyRun run(config.dir.path(), c.args, {},
               {.job_control = false, .output_to_file = "", .error_to_file = c.error_file});
    if (!c.keys.empty()) {
      ASSERT_TRUE(run.WaitFor("[F]ile         ")) << context;
      run.Send(c.keys);
    }
    EXPECT_EQ(ExitCode(run.WaitForExit()), 0) << run.output();
    const std::string& out = run.output();
    const size_t at = out.find(c.before_report + "System Configuration\r\n");
    ASSERT_NE(at, std::string::npos) << context << ": " << out;
    if (!c.args.empty()) {
      EXPECT_EQ(at, 0u) << out;  // nothing before the notice
    }
    const std::string report = out.substr(at + c.before_report.size());
    EXPECT_EQ(report.find("\x1b["), std::string::npos) << context << ": " << report;
    EXPECT_NE(report.find("Sysop Name..........: \u2190[31mRED\r\n"), std::string::npos) << report;
    if (!c.error_file.empty()) {
      EXPECT_EQ(testing::ReadFile(config.dir / c.error_file), "\nWorking...\n");
    }
  }
}

TEST(TerminalTest, StopSignalDuringAFileReportKeepsAPrefix) {
  ConfigDir config;
  testing::ManyEchoAreas(1000).WriteTo(config.dir / "echos.dat");
  ASSERT_EQ(testing::RunPlux(config.dir.path(), {"full.txt"}).exit_code, 0);
  const std::string complete = testing::ReadFile(config.dir / "FULL.TXT");

  // The report goes into a FIFO that is read slowly, so the signals find
  // plux in the middle of writing it.
  ASSERT_EQ(mkfifo((config.dir / "REPORT.TXT").c_str(), 0600), 0);
  PtyRun run(config.dir.path(), {"report.txt"}, {}, kAsAJob);
  const int fifo = open((config.dir / "REPORT.TXT").c_str(), O_RDONLY);
  ASSERT_GE(fifo, 0);
  std::string received;
  char buffer[4096];
  while (received.size() < 100000) {
    const ssize_t n = read(fifo, buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    received.append(buffer, static_cast<size_t>(n));
  }
  // Stopped and continued first: a run that reads no key leaves the
  // terminal's settings alone then too.
  run.Send("\x1a");
  ASSERT_TRUE(WaitForState(run, 'T'));
  run.SendSignal(SIGCONT);
  ASSERT_TRUE(WaitForState(run, 'S'));
  ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(100)));
  EXPECT_TRUE(run.Mode().c_lflag & ICANON);
  EXPECT_TRUE(run.Mode().c_lflag & ECHO);
  run.SendSignal(SIGTERM);
  // It ends without the reader taking more: a write the signal cut short is
  // not followed by another that would wait for the reader.
  EXPECT_EQ(TermSignal(run.WaitForExit()), SIGTERM);
  for (ssize_t n; (n = read(fifo, buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<size_t>(n));
  close(fifo);
  EXPECT_LT(received.size(), complete.size());
  EXPECT_EQ(received, complete.substr(0, received.size()));
  ExpectTerminalRestored(run);
}

// How long a run takes to end after `send` (a signal or a key) is done.
template <typename Send>
std::chrono::milliseconds TimeToEnd(PtyRun& run, Send send, int& status) {
  const auto start = std::chrono::steady_clock::now();
  send();
  status = run.WaitForExit();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

TEST(TerminalTest, CtrlCWhileTheScreenIsDrawnEndsTheRunAtOnce) {
  ConfigDir config;
  testing::ManyEchoAreas(3000).WriteTo(config.dir / "echos.dat");
  PtyRun run(config.dir.path(), {});
  ASSERT_TRUE(run.WaitFor("[F]ile         "));
  run.Send("F");
  ASSERT_TRUE(run.WaitFor("Filename: "));
  run.Send("Scrn:\r");  // the screen without pauses
  ASSERT_TRUE(run.WaitFor("Echo Name"));
  int status = 0;
  EXPECT_LT(TimeToEnd(
                run, [&] { run.Send("\x03"); }, status),
            std::chrono::seconds(1));
  EXPECT_EQ(TermSignal(status), SIGINT);
  EXPECT_EQ(run.output().find("Uplink Configuration"), std::string::npos);
  ExpectTerminalRestored(run);
}

TEST(TerminalTest, StopSignalWhileWaitingForTheSpoolerEndsTheSpoolerToo) {
  // The spooler takes the report, then takes its time; the second one also
  // ignores SIGTERM and is killed when its grace time of half a second is
  // over, not before. The third
  // ignores Ctrl-C, and leaves a sentinel in plux's process group (which
  // ignores Ctrl-C and the hang-up): the spooler alone is ended, never the
  // whole group.
  const struct {
    const char* spooler;
    bool ctrl_c;  // the stop is Ctrl-C at the terminal, else SIGTERM to plux
    std::chrono::milliseconds ends_after;
    std::chrono::milliseconds ends_within;
  } cases[] = {
      {"echo $$ > \"$LP_RECEIVED\"; cat > /dev/null; exec sleep 30", false,
       std::chrono::milliseconds(0), std::chrono::seconds(1)},
      {"trap '' TERM; echo $$ > \"$LP_RECEIVED\"; cat > /dev/null; exec sleep 30", false,
       std::chrono::milliseconds(500), std::chrono::seconds(5)},
      {"trap '' INT; (trap '' HUP; exec sleep 30) & echo $! > \"$LP_RECEIVED.sentinel\"; "
       "echo $$ > \"$LP_RECEIVED\"; cat > /dev/null; exec sleep 30",
       true, std::chrono::milliseconds(0), std::chrono::seconds(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spooler);
    ConfigDir config;
    testing::FakeSpooler spooler(c.spooler);
    PtyRun run(config.dir.path(), {"PRN"}, spooler.environment());
    ASSERT_TRUE(run.WaitFor("Working..."));
    const pid_t spooler_pid = spooler.WaitForPid();
    ASSERT_GT(spooler_pid, 0);
    ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(300)));  // waiting for lp
    int status = 0;
    const std::chrono::milliseconds took = TimeToEnd(
        run,
        [&] {
          if (c.ctrl_c) {
            run.Send("\x03");
          } else {
            run.SendSignal(SIGTERM);
          }
        },
        status);
    EXPECT_GE(took, c.ends_after);
    EXPECT_LT(took, c.ends_within);
    EXPECT_EQ(TermSignal(status), c.ctrl_c ? SIGINT : SIGTERM);
    EXPECT_EQ(run.output().find("Device I/O error"), std::string::npos) << run.output();
    // Ended and reaped: there is no such process any more.
    EXPECT_EQ(kill(spooler_pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    if (std::filesystem::exists(spooler.bin / "received.sentinel")) {
      const pid_t sentinel = std::stoi(testing::ReadFile(spooler.bin / "received.sentinel"));
      const char state = ProcessState(sentinel);
      EXPECT_TRUE(state == 'S' || state == 'R') << "sentinel in state " << state;
      kill(sentinel, SIGKILL);
    }
    ExpectTerminalRestored(run);
  }
}

TEST(TerminalTest, StopSignalWhileWritingToTheSpoolerPrintsNothing) {
  // The report is larger than the pipe, and the spooler reads only later:
  // plux is stopped in the middle of the job, which must not be printed. (The
  // spooler ignores the hangup the terminal sends when plux has gone.)
  ConfigDir config;
  testing::ManyEchoAreas(1000).WriteTo(config.dir / "echos.dat");
  testing::FakeSpooler spooler(
      "trap '' HUP; echo $$ > \"$LP_RECEIVED\"; sleep 2; cat > /dev/null && echo printed > "
      "\"$LP_RECEIVED.done\"");
  PtyRun run(config.dir.path(), {"PRN"}, spooler.environment());
  ASSERT_TRUE(run.WaitFor("Working..."));
  const pid_t spooler_pid = spooler.WaitForPid();
  ASSERT_GT(spooler_pid, 0);
  ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(300)));  // the pipe is full
  run.SendSignal(SIGTERM);
  EXPECT_EQ(TermSignal(run.WaitForExit()), SIGTERM);
  // The spooler is gone, and it never saw the end of a job.
  for (int tries = 0; tries < 500 && kill(spooler_pid, 0) == 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(kill(spooler_pid, 0), -1);
  EXPECT_FALSE(std::filesystem::exists(spooler.bin / "received.done"));
  ExpectTerminalRestored(run);
}

TEST(TerminalTest, CtrlZAtAPauseHandsTheTerminalBackUntilTheJobGoesOn) {
  // The colour is reset for the shell and set again afterwards; without
  // colours no colour code is written at all.
  for (const bool colours : {true, false}) {
    SCOPED_TRACE(colours ? "colours" : "NO_COLOR");
    ConfigDir config;
    testing::Environment environment;
    if (!colours) environment["NO_COLOR"] = "1";
    PtyRun run(config.dir.path(), {"SCRN:"}, environment, kAsAJob);
    ASSERT_TRUE(run.WaitFor("Press any key to continue..."));
    EXPECT_FALSE(run.Mode().c_lflag & ICANON) << "key mode at the pause";
    // A SIGCONT that follows no stop (kill -CONT of a running job) has
    // nothing to set again.
    const size_t prompted = run.output().size();
    run.SendSignal(SIGCONT);
    ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(200)));
    EXPECT_EQ(run.output().substr(prompted), "");
    const size_t shown = run.output().size();
    run.Send("\x1a");
    ASSERT_TRUE(WaitForState(run, 'T'));
    ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(100)));
    EXPECT_EQ(run.output().substr(shown), colours ? "\x1b[0m" : "");
    run.Send(" ");  // not read while stopped
    ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(300)));
    EXPECT_TRUE(run.Mode().c_lflag & ICANON);
    EXPECT_TRUE(run.Mode().c_lflag & ECHO);
    run.SendSignal(SIGCONT);
    // The pause prompt's colour again, nothing redrawn; then the key typed
    // meanwhile is read.
    if (colours) {
      ASSERT_TRUE(run.WaitFor(kCyan));
    }
    ASSERT_TRUE(run.WaitFor("Path Configuration"));
    EXPECT_FALSE(run.Mode().c_lflag & ICANON);
    EXPECT_FALSE(run.Mode().c_lflag & ECHO);
    EXPECT_EQ(ExitCode(run.WaitForExit(std::chrono::seconds(10), " ")), 0);
    ExpectTerminalRestored(run, colours);
  }
}

TEST(TerminalTest, CtrlZWithNoJobControlShellAboveIsIgnored) {
  // plux leads the terminal's session itself, as under `script -c` or
  // `ssh -t host plux`: nothing would ever continue a stopped plux, so, as
  // the kernel does, the stop is not made, and the pause still takes a key.
  ConfigDir config;
  PtyRun run(config.dir.path(), {"SCRN:"});
  ASSERT_TRUE(run.WaitFor("Press any key to continue..."));
  run.Send("\x1a");
  ASSERT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(300)));
  EXPECT_NE(ProcessState(run.pid()), 'T');
  EXPECT_FALSE(run.Mode().c_lflag & ICANON) << "key mode kept";
  run.Send(" ");
  ASSERT_TRUE(run.WaitFor("Path Configuration"));
  EXPECT_EQ(ExitCode(run.WaitForExit(std::chrono::seconds(10), " ")), 0);
  ExpectTerminalRestored(run);
}

// plux ARGS started as `plux ARGS &` from a shell with job control: in a
// process group of its own, not the terminal's foreground. Returns its exit
// code, or -2 when it was stopped instead of ending.
int RunInTheBackground(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  int master = -1;
  const pid_t shell = forkpty(&master, nullptr, nullptr, nullptr);
  if (shell < 0) return -3;
  if (shell == 0) {
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      if (chdir(dir.c_str()) != 0) _exit(126);
      std::vector<const char*> argv{PLUX_BINARY};
      for (const std::string& arg : args) argv.push_back(arg.c_str());
      argv.push_back(nullptr);
      execv(PLUX_BINARY, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    setpgid(job, job);
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(job, SIGKILL);
      _exit(2);
    }
    _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
  }
  // Read what it writes to the terminal until it is done.
  int status = 0;
  char buffer[4096];
  for (int waited = 0; waited < 1000; ++waited) {
    if (waitpid(shell, &status, WNOHANG) == shell) break;
    while (read(master, buffer, sizeof buffer) > 0) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(master);
  if (!WIFEXITED(status)) return -3;
  return WEXITSTATUS(status) == 2 ? -2 : WEXITSTATUS(status);
}

TEST(TerminalTest, AReportToAFileRunsToTheEndInTheBackground) {
  for (const char* target : {"report.txt", "NUL"}) {
    ConfigDir config;
    EXPECT_EQ(RunInTheBackground(config.dir.path(), {target}), 0) << target;
  }
}

}  // namespace
}  // namespace plux
