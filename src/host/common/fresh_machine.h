// One run of a program on a fresh machine: what every host does to start the game.
#pragma once

#include <functional>

#include "machine.h"
#include "time_of_day.h"

namespace quellix::common {

// Attaches host, resets the machine, sets its clock to start and runs program. Returns its exit
// status (0 when it returns); the machine is left with no host, however the program ends.
int run_on_fresh_machine(pc::Host& host, const TimeOfDay& start,
                         const std::function<void()>& program);

}  // namespace quellix::common
