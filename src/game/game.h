// The game as a host sees it: its entry point and a fresh load, and nothing else. A host runs it on
// the machine it drives (src/pc); the game's globals and its own names stay in peli.h, the game's
// business.
#pragma once

namespace quellix {

// The whole program, from the title screen on. It ends by returning or by exit() on the machine
// (pc::ProgramEnd, which carries the status).
void main();

// Every global of the program back as loading it leaves them, the picture buffers freed: what a
// host calls before it runs main() again in the same process.
void fresh_load();

}  // namespace quellix
