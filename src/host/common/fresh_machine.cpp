#include "fresh_machine.h"

namespace quellix::common {

namespace {

// Leaves no machine pointing at a host that is gone, however the program ends.
class Attached {
 public:
  explicit Attached(pc::Host& host) { pc::attach_host(&host); }
  ~Attached() { pc::attach_host(nullptr); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
};

}  // namespace

int run_on_fresh_machine(pc::Host& host, const TimeOfDay& start,
                         const std::function<void()>& program) {
  const Attached attached(host);
  pc::reset_machine();
  pc::set_time_of_day(start.hour, start.minute, start.second, start.hundredth);
  try {
    program();
  } catch (const pc::ProgramEnd& end) {
    return end.status;
  }
  return 0;
}

}  // namespace quellix::common
