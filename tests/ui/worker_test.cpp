/*
 * Sends background work through ui::run_worker and checks what arrives back on the GUI thread:
 * posted results in order, and exceptions whatever their type. The fixture's failure handler turns
 * an exception into a "where: what" string in failures_, and the test bodies wait with
 * harness::wait_until until the expected results or strings are there. A ScreenGuard ties posted
 * results to a window, so a result that comes after the window is destroyed does not run.
 */
#include "core/ui/worker.h"

#include <gmock/gmock.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "harness/harness.h"

using testing::ElementsAre;

namespace {

// Collects failures and puts the default handler back afterwards.
class Worker : public testing::Test {
 protected:
  void SetUp() override {
    ui::set_worker_failure_handler([this](std::exception_ptr e, std::string where) {
      EXPECT_TRUE(wxThread::IsMain());
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        failures_.push_back(where + ": " + ex.what());
      } catch (...) {
        // A thrown value that is no std::exception has no text to show: `throw 42` in "odd" is
        // recorded as "odd: ?".
        failures_.push_back(where + ": ?");
      }
    });
  }
  void TearDown() override { ui::set_worker_failure_handler(nullptr); }
  std::vector<std::string> failures_;
};

TEST_F(Worker, ResultsComeBackOnTheGuiThread) {
  std::vector<int> got;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Worker");
  ui::ScreenGuard guard(frame);
  ui::run_worker("counter", [guard, &got] {
    for (int i = 0; i < 3; ++i) {
      // `got` has no lock: the worker thread only posts, and the push happens on the main thread,
      // where the wait below reads the size. `i` is captured by value because the loop has moved
      // on by the time the closure runs.
      guard.post([i, &got] {
        EXPECT_TRUE(wxThread::IsMain());
        got.push_back(i);
      });
    }
  });
  ASSERT_TRUE(harness::wait_until([&] { return got.size() == 3; }));
  EXPECT_THAT(got, ElementsAre(0, 1, 2));
  EXPECT_TRUE(failures_.empty());
}

TEST_F(Worker, EveryExceptionReachesTheHandler) {
  ui::run_worker("loader", [] { throw std::runtime_error("network down"); });
  ui::run_worker("odd", [] { throw 42; });
  ui::post_to_gui("result", [] { throw std::logic_error("bad row"); });
  ASSERT_TRUE(harness::wait_until([&] { return failures_.size() == 3; }));
  // The two workers and the posted closure finish in no fixed order, so the strings are sorted
  // before they are compared.
  std::sort(failures_.begin(), failures_.end());
  EXPECT_THAT(failures_, ElementsAre("loader: network down", "odd: ?", "result: bad row"));
}

TEST_F(Worker, ResultsForAClosedScreenAreDropped) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Worker");
  auto* screen = new wxPanel(frame);
  ui::ScreenGuard guard(screen);
  ui::ScreenGuard again(screen);  // guarding twice shares one state
  std::atomic<bool> go{false};
  std::atomic<bool> posted{false};
  bool touched = false;
  ui::run_worker("late", [&, guard] {
    while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    guard.post([&] { touched = true; });
    posted = true;
  });
  EXPECT_TRUE(again.alive());
  // A child window is deleted at once by Destroy(), unlike a frame, so both guards can be checked
  // on the next lines without pumping events.
  screen->Destroy();  // the user left the screen before the result arrived
  EXPECT_FALSE(guard.alive());
  EXPECT_EQ(again.window(), nullptr);
  go = true;
  ASSERT_TRUE(harness::wait_until([&] { return posted.load(); }));
  // `posted` says only that the worker has called post. Pumping gives a closure that was queued by
  // mistake the time to run and set `touched`.
  harness::pump(50);
  EXPECT_FALSE(touched);
  EXPECT_TRUE(failures_.empty());
}

}  // namespace
