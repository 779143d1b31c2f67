// The game as a host sees it: its entry point, and nothing else. A host runs it on the machine
// it drives (src/pc); the game's globals and its own names stay in peli.h, the game's business.
#pragma once

namespace quellix {

// The whole program, from the title screen on. It ends by returning or by exit() on the machine
// (pc::ProgramEnd, which carries the status).
void main();

}  // namespace quellix
