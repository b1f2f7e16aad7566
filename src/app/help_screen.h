// The interactive start: the coloured help screen and the one-key question
// where the report goes (P printer, S screen, F a file name typed after it).
#pragma once

#include <string>

#include "console/console.h"

namespace plux {

// Clears the screen and shows the help rows; the cursor stays after "[F]ile".
void ShowHelpScreen(Screen& screen);

// Waits for P, S or F (any other key is ignored) and returns the target name:
// "PRN:", "SCRN:" or the typed line exactly as typed. Ends the run with
// "Input past end of file" when input ends first, or gives 4096 bytes
// without a choice.
std::string AskForTarget(Console& console);

}  // namespace plux
