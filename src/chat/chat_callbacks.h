// What the chat client reports, on its own thread: the service is ready, an invitation came,
// and someone joined, left or is typing.
#pragma once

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
