/*
 * Runs a program with a host attached only for the call, turning a ProgramEnd exception into the
 * returned status.
 */
#include "run.h"

namespace quellix::replay {

int run_machine(pc::Host& host, const StartTime& start, const std::function<void()>& program) {
  pc::attach_host(&host);
  pc::reset_machine();
  pc::set_time_of_day(start.hour, start.minute, start.second, start.hundredth);
  int status = 0;
  try {
    program();
  } catch (const pc::ProgramEnd& end) {
    status = end.status;
  } catch (...) {
    // Detached before rethrowing, so the machine keeps no pointer to a host the caller may
    // destroy.
    pc::attach_host(nullptr);
    throw;
  }
  pc::attach_host(nullptr);
  return status;
}

}  // namespace quellix::replay
