/*
 * Gives the program under test a clock of its own, moved on by polls and waits, and runs the
 * actions queued with at() once their times have come.
 */
#include "fake_host.h"

#include <algorithm>

namespace quellix::testing {

FakeHost::FakeHost() {
  pc::attach_host(this);
  pc::reset_machine();
}

FakeHost::~FakeHost() { pc::attach_host(nullptr); }

void FakeHost::at(std::uint64_t at_us, std::function<void()> action) {
  actions_.emplace(std::make_pair(at_us, sequence_++), std::move(action));
}

void FakeHost::run_due() {
  while (!actions_.empty() && actions_.begin()->first.first <= now_) {
    // Moved out and erased before the call, so an action that queues another or throws is not run
    // twice.
    auto action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    action();
  }
  if (now_ > limit_us) throw pc::ProgramEnd{kRunaway};
}

void FakeHost::poll() {
  ++polls_;
  now_ += step_us;
  run_due();
}

void FakeHost::wait_until(std::uint64_t until_us) {
  run_due();
  while (now_ < until_us) {
    const std::uint64_t next = actions_.empty() ? until_us : actions_.begin()->first.first;
    now_ = std::max(now_, std::min(next, until_us));
    run_due();
  }
}

}  // namespace quellix::testing
