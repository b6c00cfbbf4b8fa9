// The free-text prompts for a text that is sent as soon as it is given (an edit, a report's
// reason, a reply, a message), which never lose that text to a refusal.
#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <string>

// `send` gets each answer; when it throws, the failure is explained with `failure` and the
// prompt comes back holding the answer, to be mended or left. `original`, when given, is shown
// read-only beside the answer field each time. False when the user left the prompt (or
// answered nothing) before a text went through. GUI thread only.
bool ask_until_sent(const wxString& question, const wxString& default_value, bool new_lines,
                    const std::function<void(const std::string&)>& send, const wxString& failure,
                    const std::optional<wxString>& original = std::nullopt);

// How the prompts of a message ended.
enum class MessageAsked { sent, no_subject, no_body };

// A message asked for in two prompts, its subject on one line and then its body on several,
// and sent as one by `send`. When it throws, the failure is explained with `failure` and both
// prompts come back, each holding what was typed in it. Which prompt the user left (or
// answered nothing) when nothing went through. GUI thread only.
MessageAsked ask_message_until_sent(
    const wxString& subject_question, const wxString& body_question,
    const std::function<void(const std::string& subject, const std::string& body)>& send,
    const wxString& failure);

// A message asked for as above with the program's prompts for a message's subject and body,
// sent by `send`, and the user told how it ended ("Message sent!", or which part was missing).
void ask_and_send_message(
    const std::function<void(const std::string& subject, const std::string& body)>& send);
