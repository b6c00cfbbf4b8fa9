// What the chat client reports, on its own thread: the service is ready, an invitation came,
// and someone joined, left or is typing.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace chat {
class ChatClient;
struct Event;
}  // namespace chat

// Stands in for the sender of a message that came without one.
struct fake_user {
  std::string name = "System";
};

// Marks the chat ready for the ready timer.
void good_to_go();
// The stream is back after a break: the chat's lists are read again, off the GUI thread.
void chat_reconnected();
// The service refused `client`'s sign-in on the stream: the chat ends on the GUI thread.
void signed_out(const chat::ChatClient* client);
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
