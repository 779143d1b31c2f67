// One run of a program on a fresh machine, for the hosts that record and replay.
#pragma once

#include <functional>

#include "header.h"
#include "machine.h"

namespace quellix::replay {

// Attaches host, resets the machine, sets its clock to start and runs program. Returns its exit
// status (0 when it returns); the machine is left with no host.
int run_machine(pc::Host& host, const StartTime& start, const std::function<void()>& program);

}  // namespace quellix::replay
