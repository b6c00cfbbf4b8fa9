// What the chat client reports, on its own thread: the service is ready, an invitation came,
// and someone joined, left or is typing.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace chat {
struct Event;
}

// Stands in for the sender of a message that came without one.
struct fake_user {
  std::string name = "System";
};

// Marks the chat ready for the ready timer.
void good_to_go();
// Said on whatever screen is up; the channel list is not refreshed.
void invited(const chat::Event& event);
// Each posts its whole handling onto the GUI thread, where it touches only the conversation of
// the event's channel, if that one is on screen.
void user_joined(const chat::Event& event);
void user_left(const chat::Event& event);
void user_typing(const chat::Event& event);
// A message: the chat sound at once, then on the GUI thread a row at the top of the conversation
// of its channel, if that one is on screen, or else only its sender named.
void new_messagee(const chat::Event& event);

// Called on the GUI thread once a message's row is shown, with the time its line was read
// (benchmarks).
extern std::function<void(std::chrono::steady_clock::time_point)> chat_row_shown;
