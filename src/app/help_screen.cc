/*
 * Draws the help screen row by row from tables of coloured text, then turns one key into a report
 * target. The screen is drawn first because its unfinished last row is the prompt for that key,
 * and for F the file name prompt follows on the same row.
 */
#include "app/help_screen.h"

#include <string_view>

#include "platform/ascii.h"
#include "platform/fatal_error.h"

namespace plux {
namespace {

// One row of the help screen, in its colour; the last row has no line end.
struct HelpRow {
  Colour colour;
  std::string_view text;
};

constexpr HelpRow kRows[] = {
    {Colour::kLightCyan, "                         Corvane Pro Data Dump 1.0"},
    {Colour::kLightCyan, "                      Reports Corvane Pro setup files"},
    {Colour::kLightCyan, ""},
    {Colour::kLightGreen, "PLUX reads the Corvane Pro configuration files and will"},
    {Colour::kLightGreen, "output the complete configuration to the printer or a file."},
    {Colour::kLightGreen, ""},
    {Colour::kLightRed, "Syntax:  PLUX [[path\\]filename]"},
    {Colour::kLightRed, ""},
};

constexpr HelpRow kRowsAfterFilename[] = {
    {Colour::kLightGreen, ""},
    {Colour::kLightGreen,
     "         If no filename is specified on the command line, PLUX will run in"},
    {Colour::kLightGreen, "         interactive mode."},
    {Colour::kLightGreen, ""},
    {Colour::kLightGreen, "Output to [P]rinter"},
    {Colour::kLightGreen, "          [S]creen"},
};

// Kept out of the tables because WriteRow would end the line. It is written in the light green
// that the row before it set.
constexpr std::string_view kLastRow = "          [F]ile         ";

void WriteRow(Screen& screen, const HelpRow& row) {
  screen.SetColour(row.colour, Colour::kBlack);
  screen.Write(row.text);
  screen.EndLine();
}

}  // namespace

void ShowHelpScreen(Screen& screen) {
  screen.Clear();
  for (const HelpRow& row : kRows) WriteRow(screen, row);
  // This row has two colours, which a HelpRow cannot hold, so it is written by hand between the
  // two tables.
  screen.SetColour(Colour::kLightMagenta, Colour::kBlack);
  screen.Write("         filename ");
  screen.SetColour(Colour::kLightGreen, Colour::kBlack);
  screen.Write("can be any legal DOS filename including PRN or SCRN.");
  screen.EndLine();
  for (const HelpRow& row : kRowsAfterFilename) WriteRow(screen, row);
  screen.Write(kLastRow);
}

std::string AskForTarget(Console& console) {
  ShowHelpScreen(console.screen());
  switch (console.WaitForLetter("PSF")) {
    case 'P':
      return "PRN:";
    case 'S':
      return "SCRN:";
    case 'F':
      console.screen().Write("Filename: ");
      return console.ReadLine();
    default:
      // Reached when the wait ends without one of the three letters. RaiseFatal must not return,
      // as no value is returned after it.
      RaiseFatal(ErrorCode::kInputPastEndOfFile);
  }
}

}  // namespace plux
