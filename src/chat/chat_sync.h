// The chat kept in step with its service: the conversation's rows that know their messages,
// the channel list filled from what was fetched, the lists read again after the connection
// came back, and the end of a sign-in the service no longer accepts. GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class MainWindow;
namespace chat {
struct Channel;
}

// Inserts a row into the open conversation; `message_id` names its message (empty: a row that
// is no message, such as a join).
void add_conversation_row(MainWindow& w, long row, const std::string& text,
                          const std::string& message_id);
// Whether the open conversation shows the message already.
bool message_shown(MainWindow& w, const std::string& message_id);

// Fills "Channels." with the invitations and channels fetched, row i for g.chatchannels[i];
// `keep_place` keeps the current row on its channel and leaves the focus where it is.
void show_channels(MainWindow& w, std::vector<std::shared_ptr<chat::Channel>> fetched,
                   bool keep_place);

// The event stream came back after a break: the channel list and the open conversation are
// read again on a worker, so that what was sent meanwhile shows, once. The screens answer keys
// meanwhile; a result for a screen closed since, or for a channel list changed since, is dropped.
void reread_chat(MainWindow& w);

// The chat service no longer accepts the sign-in: the chat ends, the user is told, and the
// log-in screen takes the place of a chat screen on display.
void chat_signed_out(MainWindow& w);
