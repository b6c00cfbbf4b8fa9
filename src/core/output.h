// The program's voice outside the screens: speech, event sounds, message boxes, notifications.
#pragma once

#include <wx/string.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio.h"

// Speaks through the screen reader's speech server. `interupt` cuts off what is still being
// said. Callable from any thread; speech that cannot be reached is dropped.
void speak(const wxString& text, bool interupt = true);
void speak(const std::string& utf8, bool interupt = true);
void speak(const char* utf8, bool interupt = true);

// The stream that play() started last.
using SoundHandle = std::shared_ptr<platform::Stream>;

// Plays "sounds/" + x from the working folder at volume g.vidvolume, stopping the sound that
// play() started before. With `wait` it returns once the sound has ended. Returns the new
// stream, or null when g.pack is "No sounds." (then nothing is opened or stopped). A missing
// or unreadable file plays nothing and returns null. Callable from any thread.
SoundHandle play(const std::string& x, bool wait = false);

// "packs/" + g.pack + "/" + event + ".ogg": the argument play() takes for an event sound.
std::string event_sound(std::string_view event);

// The stream in the shared one-sound slot (null before the first sound).
SoundHandle current_sound();
// Stops the sound in the slot and empties the slot (before the sound device is closed).
void stop_sounds();

// Hands g.pack and g.show_windows_notes to the sounds and notifications of other threads,
// which never read g itself. GUI thread, after every change of either (log-in, log-out, saving
// the settings); sounds and notes asked for on the GUI thread read g and share it as well.
void share_output_settings();

// A message box (no parent). An information box with only an OK button
// (style == wxOK | wxICON_INFORMATION exactly) is spoken instead when g.msp is set, and then
// nothing is returned. Otherwise the answer: wxOK, wxYES, wxNO or wxCANCEL. GUI thread only.
std::optional<int> show_dialog(const wxString& message, const wxString& title, long style);

// A desktop notification with `name` as its title, when g.show_windows_notes is set.
// Callable from any thread; every failure is swallowed.
void show_note(const wxString& name, const wxString& msg);

// The application name every notification carries.
inline constexpr const char* kNoteAppName = "Olvo For reddit";
// The sound-theme sound the notification server is asked to play with a notification.
inline constexpr const char* kNoteSound = "message-new-instant";

// Every event sound a pack provides.
struct EventSound {
  std::string_view name;  // the file is <name>.ogg
  std::string_view when;
};
inline constexpr std::array<EventSound, 10> kEventSounds{{
    {"badword", "the spell checker finds a misspelt word while the user types"},
    {"upvote", "an upvote, or an upvoted item is selected"},
    {"downvote", "a downvote, or a downvoted item is selected"},
    {"clearvote", "a vote is cleared"},
    {"new_message", "a new private message; an unread message is selected"},
    {"new_comment", "a new comment reply; a new update in a followed live thread"},
    {"new_submission", "a new post by a friend or in the feed"},
    {"hasmore", "a selected post has comments, or a selected comment has replies"},
    {"typing", "someone is typing in a chat"},
    {"chat", "a chat message arrives"},
}};
// The sound preview's rows, in its order: the label and the event it plays. The comment cue and
// the chat sounds are not among them.
struct PreviewSound {
  std::string_view label;
  std::string_view event;
};
inline constexpr std::array<PreviewSound, 7> kPreviewSounds{{
    {"Misspelling", "badword"},
    {"clear vote", "clearvote"},
    {"up vote", "upvote"},
    {"down vote", "downvote"},
    {"new comment", "new_comment"},
    {"new message", "new_message"},
    {"new submission", "new_submission"},
}};
