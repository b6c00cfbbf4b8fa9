// The free-text prompt for a text that is sent as soon as it is given (an edit, a report's
// reason), which never loses that text to a refusal.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>

// `send` gets each answer; when it throws, the failure is explained with `failure` and the
// prompt comes back holding the answer, to be mended or left. False when the user left the
// prompt (or answered nothing) before a text went through. GUI thread only.
bool ask_until_sent(const wxString& question, const wxString& default_value, bool new_lines,
                    const std::function<void(const std::string&)>& send, const wxString& failure);
