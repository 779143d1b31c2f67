// The look at whether the X server sent the window anything, on a virtual X server: it must say
// so for an event on the socket and for one Xlib has already read, and only then stay quiet.
#include <gtest/gtest.h>
#include <poll.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>

#include "desktop_process.h"
#include "x11_input_watch.h"

namespace quellix::sdl {
namespace {

using quellix::testing::eventually;
using quellix::testing::on_path;

class X11InputWatchOnBareX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb")) GTEST_SKIP() << "needs Xvfb (tools/deps.sh --test installs it)";
    ASSERT_TRUE(quellix::testing::start_virtual_display(640, 480, xvfb_)) << "Xvfb did not start";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("watch", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    display_ = info.info.x11.display;
    x_window_ = info.info.x11.window;
    watch_ = X11InputWatch::attach(window_);
    ASSERT_NE(watch_, nullptr);
  }

  void TearDown() override {
    watch_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    quellix::testing::stop(xvfb_);
  }

  // Everything the server made so far read and taken by SDL: a window that nobody touches.
  bool settled() {
    XSync(display_, False);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return !watch_->input_waiting();
  }

  // Another client sends the window an event, and the server has dealt with it by the time
  // this returns (closing a connection waits for the server's answer).
  void send_from_another_client() {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x_window_;
    event.xclient.message_type = XInternAtom(other, "QUELLIX_TEST", False);
    event.xclient.format = 32;
    ASSERT_NE(XSendEvent(other, x_window_, False, 0, &event), 0);
    XCloseDisplay(other);
  }

  bool socket_readable() const {
    pollfd socket{ConnectionNumber(display_), POLLIN, 0};
    return poll(&socket, 1, 0) > 0;
  }

  pid_t xvfb_ = -1;
  SDL_Window* window_ = nullptr;
  Display* display_ = nullptr;
  Window x_window_ = 0;
  std::unique_ptr<X11InputWatch> watch_;
};

TEST_F(X11InputWatchOnBareX, AWindowNobodyTouchesHasNothingWaiting) {
  EXPECT_TRUE(eventually([&] { return settled(); }));
  // And it stays so: looking reads nothing and makes nothing come.
  EXPECT_FALSE(watch_->input_waiting());
  EXPECT_FALSE(watch_->input_waiting());
}

TEST_F(X11InputWatchOnBareX, AnEventOnTheSocketIsWaitingUntilSDLHasReadIt) {
  ASSERT_TRUE(eventually([&] { return settled(); }));
  send_from_another_client();
  EXPECT_TRUE(eventually([&] { return watch_->input_waiting(); }));
  // Looking does not take it: it waits for SDL.
  EXPECT_TRUE(watch_->input_waiting());
  SDL_PumpEvents();
  EXPECT_FALSE(watch_->input_waiting());
}

TEST_F(X11InputWatchOnBareX, AnEventXlibHasAlreadyReadIsWaitingToo) {
  ASSERT_TRUE(eventually([&] { return settled(); }));
  send_from_another_client();
  // A round trip reads everything the server sent before its answer into Xlib's queue, as a
  // present's flush or a question to the server does: the socket is empty, the event is not
  // yet SDL's.
  XSync(display_, False);
  ASSERT_FALSE(socket_readable());
  ASSERT_GT(XEventsQueued(display_, QueuedAlready), 0);
  EXPECT_TRUE(watch_->input_waiting());
  SDL_PumpEvents();
  EXPECT_FALSE(watch_->input_waiting());
}

}  // namespace
}  // namespace quellix::sdl
