// plux: a report of a Corvane Pro echomail processor's configuration.
#include "app/plux_main.h"

int main(int argc, char** argv) { return plux::PluxMain(argc, argv); }
