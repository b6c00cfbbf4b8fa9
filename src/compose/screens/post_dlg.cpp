/*
 * Edits a new post or a draft and sends it as text, as a link or as rich text with uploaded media.
 * The constructor builds the controls from the requirements of the starting subreddit; a later
 * change of row refills only the flairs, and post() fetches the requirements again. Rows of bmenu
 * and flairs are matched to reddits and s by index, media by anchor text. ok_post tells the ways
 * out apart: post() sets it to 1 and end() to 0 before finish() closes the dialog.
 */
#include "compose/screens/post_dlg.h"

#include "compose/screens/flair_dialog.h"
#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include <stdexcept>

#include "compose/screens/ask.h"
#include "compose/compose_screens.h"
#include "compose/logic/spelling.h"
#include "compose/read_only_field.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"
#include "reddit/posting.h"
#include "reddit/richtext.h"
#include "reddit/sent_check.h"

namespace {

constexpr const char* kHelp =
    "This is the new post dialogue. Use your tab key to navigate forward through the elements "
    "and your shift tab key to go backwards. When your post is ready, tab until you hear the "
    "post button and press space or enter on it.";
constexpr const char* kFlairQuestion =
    "This flair has an edible text value. What would you like to set as the text?";
constexpr const char* kAnchorQuestion =
    "Please enter what text should be used to anchor the media.";

reddit::Client& client() {
  if (!g.reddit) throw std::logic_error("Nobody is signed in.");
  return *g.reddit;
}

void tell(const wxString& message, const wxString& title) {
  show_dialog(message, title, wxOK | wxICON_INFORMATION);
}

// wxString holds one code point per character here (32-bit wchar_t), as the control counts.
std::u32string u32(const wxString& s) {
  // The copy goes element by element, so a letter followed by an emoji of one code point gives two
  // elements; with a 16-bit wchar_t it would give three.
  const std::wstring w = s.ToStdWstring();
  return std::u32string(w.begin(), w.end());
}

wxString wx(const std::u32string& s) { return wxString(std::wstring(s.begin(), s.end())); }

wxString choose_file(wxWindow* parent) {
  wxFileDialog dialog(parent, "Please choose a media file to attach.", wxEmptyString, wxEmptyString,
                      compose::kMediaWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  // An empty path means that nothing was chosen, and procmedia() then stops.
  if (dialog.ShowModal() != wxID_OK) return wxEmptyString;
  return dialog.GetPath();
}

MediaChooser& chooser() {
  // A static inside the function is created at the first call, so it is ready whatever the order
  // in which other globals are set up. All post dialogs share it.
  static MediaChooser choose = choose_file;
  return choose;
}

}  // namespace

// An empty function brings the file dialog back, so procmedia() is never left with a chooser that
// cannot be called.
void set_media_chooser(MediaChooser c) { chooser() = c ? std::move(c) : MediaChooser(choose_file); }

post_dlg::post_dlg(std::vector<compose::SubredditChoice> choices, long which, const wxString& title,
                   const wxString& text, int is_draft, bool as_link)
    : wxDialog(nullptr, wxID_ANY, "New post.", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "New post."),
      reddits(std::move(choices)),
      draft(is_draft) {
  bmenu = new ui::ReportList(this, wxID_ANY, "Reddits.", "Subreddits.");
  for (const auto& [sub, name] : reddits) bmenu->Append(ui::wx(name));
  // An index outside the list falls back to the first row: with three choices, -1 and 3 both
  // become 0. The choices must not be empty, or reddits.at() below throws; new_post() checks that
  // beforehand.
  if (which < 0 || which >= static_cast<long>(reddits.size())) which = 0;
  bmenu->SetCurrent(which);
  // Bound only now, so that choosing the first row fetches nothing twice.
  bmenu->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { fillflairs(e.GetIndex()); });

  // Not caught: without its requirements the editor does not open.
  const nlohmann::json requirements =
      reddit::post_requirements(client(), reddits.at(static_cast<size_t>(which)).second);
  const std::string shown = compose::requirement_text(requirements);
  if (!shown.empty()) {
    guidelines =
        new compose::ReadOnlyField(this, wxID_ANY, ui::wx(shown), wxDefaultPosition, wxDefaultSize,
                                   wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL);
    ui::set_accessible_name(guidelines, "Posting guidelines.");
    // The caret starts at the top, so reading begins with the first line.
    guidelines->SetInsertionPoint(0);
  }

  subject = new wxTextCtrl(this, wxID_ANY, title);
  ui::set_accessible_name(subject, "Subject.");
  auto* field =
      new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxSize(700, 700), wxTE_MULTILINE);
  ui::set_accessible_name(field, "body.");

  stats = new compose::ReadOnlyField(this, wxID_ANY, compose::kNoStatistics, wxDefaultPosition,
                                     wxDefaultSize, wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL);
  ui::set_accessible_name(stats, "Post Statistics.");
  stats->SetInsertionPoint(0);

  flairs = new ui::ReportList(this, wxID_ANY, "Flairs.", "Flairs.");
  // The starting row was chosen before the handler was bound, so its flairs are loaded here.
  fillflairs(which);

  medialist = new ui::ReportList(this, wxID_ANY, "Media.", "Media.");
  // Row 0 is this fixed row; the anchors of attached media follow it.
  medialist->Append("Add.");
  medialist->SetCurrent(0);
  // The row's text is passed on, not its index, because procmedia() tells "Add." from an anchor by
  // comparing text.
  medialist->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                  [this](wxListEvent& e) { procmedia(medialist->GetItemText(e.GetIndex())); });

  link = new wxCheckBox(this, wxID_ANY, "Post as link.");
  ui::set_accessible_name(link, "Post as link.");
  link->SetValue(as_link);
  notif = new wxCheckBox(this, wxID_ANY, "Receive notifications about this post?");
  ui::set_accessible_name(notif, "Receive notifications about this post?");
  notif->SetValue(true);

  auto* post_button = new wxButton(this, wxID_ANY, "Post.");
  post_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { post(); });
  // The label and the action bound below depend on the same member, so they have to be changed
  // together.
  auto* draft_button = new wxButton(this, wxID_ANY, draft ? "Delete Draft." : "Save as Draft.");
  draft_button->Bind(wxEVT_BUTTON,
                     [this](wxCommandEvent&) { draft ? deletedraft() : savedraft(); });
  auto* cancel_button = new wxButton(this, wxID_ANY, "Cancel.");
  cancel_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancel(); });

  ui::stack(this, {bmenu, guidelines, subject, field, stats, flairs, medialist, link, notif,
                   post_button, draft_button, cancel_button});
  // The field exists only if there was text to show, so the pointer is tested as well before it is
  // used.
  if (compose::has_guidelines(requirements) && guidelines)
    guidelines->SetFocus();
  else
    subject->SetFocus();

  attach(this, field, true);
  subject->Bind(wxEVT_KEY_DOWN, &post_dlg::update_stats, this);

  // The dialog's keys are its own table, never a press of one of its buttons by the toolkit.
  SetEscapeId(wxID_NONE);
  // The accelerator table turns a key into a wxEVT_MENU command, and the handlers below are told
  // apart only by these ids.
  const int end_id = wxWindow::NewControlId();
  const int post_id = wxWindow::NewControlId();
  const int stats_id = wxWindow::NewControlId();
  const int help_id = wxWindow::NewControlId();
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { end(); }, end_id);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { post(); }, post_id);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { speakstats(); }, stats_id);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { speakhelp(); }, help_id);
  // The array size and the count given to wxAcceleratorTable must grow together when a key is
  // added.
  wxAcceleratorEntry entries[4];
  entries[0].Set(wxACCEL_NORMAL, WXK_ESCAPE, end_id);
  entries[1].Set(wxACCEL_NORMAL, WXK_F1, help_id);
  entries[2].Set(wxACCEL_NORMAL, WXK_F2, stats_id);
  entries[3].Set(wxACCEL_CTRL, WXK_RETURN, post_id);
  SetAcceleratorTable(wxAcceleratorTable(4, entries));
}

// The pointer leads into reddits, so it holds only while the dialog lives and that vector is
// unchanged.
const reddit::Subreddit* post_dlg::chosen() const {
  const long row = bmenu->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(reddits.size())) return nullptr;
  return &reddits[static_cast<size_t>(row)].first;
}

wxString post_dlg::chosen_name() const {
  const long row = bmenu->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(reddits.size())) return {};
  return ui::wx(reddits[static_cast<size_t>(row)].second);
}

void post_dlg::fillflairs(long row) {
  // The rows and s are cleared together before the request. If it throws, both stay empty and no
  // flair of the previous subreddit can be sent.
  flairs->DeleteAllItems();
  s.clear();
  if (row < 0 || row >= static_cast<long>(reddits.size())) return;
  s = show_link_flairs(flairs, client(), reddits[static_cast<size_t>(row)].second);
}

void post_dlg::update_stats(wxKeyEvent& event) {
  stats->SetValue(ui::wx(compose::statistics(u32(subject->GetValue()), u32(body->GetValue()))));
  stats->SetInsertionPoint(0);
  // Without Skip() the subject field would not receive the key that was typed.
  event.Skip();
}

void post_dlg::speakstats() {
  wxString text = stats->GetValue();
  // Line breaks become spaces, so the statistics are spoken as one run of text.
  text.Replace("\n", " ");
  speak(text);
}

void post_dlg::speakhelp() { speak(kHelp); }

void post_dlg::end() {
  ok_post = 0;
  finish();
}

void post_dlg::cancel() { end(); }

void post_dlg::finish() {
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

void post_dlg::post() {
  const long row = bmenu->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(reddits.size())) return;
  // The name is copied once and used for the checks, the flairs and the submission, so they all
  // concern the same subreddit.
  const std::string sr = reddits[static_cast<size_t>(row)].second;
  // Not caught: the checks cannot be made without the requirements.
  const nlohmann::json requirements = reddit::post_requirements(client(), sr);
  // A refusal sets the focus before the message opens, so the user is at the field concerned when
  // it closes. Nothing has been uploaded or sent by then.
  if (auto refusal =
          compose::check_post(requirements, u32(subject->GetValue()), u32(body->GetValue()))) {
    if (refusal->focus == compose::Refusal::Focus::subject) subject->SetFocus();
    if (refusal->focus == compose::Refusal::Focus::body) body->SetFocus();
    tell(ui::wx(refusal->message), "Uh oh!");
    return;
  }
  reddit::Submission sending;
  sending.send_replies = notif->GetValue();
  // One try covers the flair lookup, the uploads and the submission: a failure in any of them
  // leaves the editor open with its contents.
  try {
    sending.sr = sr;
    sending.title = ui::utf8(subject->GetValue());
    sending.flair_id = compose::chosen_flair(s, flairs->GetFocusedItem());
    // The body has two readings: the text of the post, or its address when "Post as link." is
    // ticked. A link post still carries the flair id, but flair text and media are handled only
    // for text posts.
    if (!link->GetValue()) {
      sending.text = ui::utf8(body->GetValue());
      if (sending.flair_id) {
        // The templates are asked for again and matched by id, so this step does not depend on the
        // rows of the flair list.
        const std::vector<nlohmann::json> offered =
            compose::flair_list(reddit::flair_selector(client(), sr, {}, /*is_newlink=*/true));
        for (const auto& t : offered) {
          // value() throws on JSON that is not an object, so the type test has to come first.
          if (!t.is_object() || t.value("flair_template_id", "") != *sending.flair_id) continue;
          if (!t.value("flair_text_editable", false)) continue;
          const wxString shown = ui::wx(compose::flair_row_text(t));
          const wxString answer = ask(kFlairQuestion, kFlairQuestion, shown);
          // An empty answer falls back to the text that was offered: if "News" is shown and the
          // user enters nothing, "News" is sent.
          sending.flair_text = ui::utf8(answer.empty() ? shown : answer);
        }
      }
      if (!media.empty()) {
        std::map<std::string, compose::Asset> assets;
        // Every file is uploaded before the submission, so if the second of two uploads throws, no
        // post is made. assets is local, so another attempt uploads them all again. Its keys are
        // UTF-8 because the body they are used with is UTF-8 too.
        for (const auto& [anchor, item] : media)
          assets[compose::to_utf8(anchor)] = {
              item.kind, reddit::upload_media(client(), item.path, compose::mime_type(item.path))};
        // Reddit's own conversion keeps the body's markdown (links, emphasis, lists) around
        // the media.
        sending.richtext =
            reddit::markdown_to_richtext(client(), compose::media_markdown(sending.text, assets));
      }
    } else {
      sending.link = true;
      sending.url = ui::utf8(body->GetValue());
    }
    reddit::submit_or_find(client(), sending);
  } catch (const std::exception& e) {
    send_error2(e, "Your post failed to be submitted!");
    return;
  }
  // Success goes to finish() directly, since end() would set this back to 0.
  ok_post = 1;
  tell("Your post was submitted!", "Nice!");
  finish();
}

void post_dlg::procmedia(const wxString& row_text) {
  if (row_text == "Add.") {
    wxString path;
    try {
      // An exception from the chooser is treated like a cancel: nothing is attached and no message
      // appears.
      path = chooser()(this);
    } catch (const std::exception&) {
      return;
    }
    if (path.empty()) return;
    compose::MediaItem item{ui::utf8(path), compose::media_kind(ui::utf8(path))};
    const std::u32string anchor = compose::anchor_of(u32(ask(kAnchorQuestion, kAnchorQuestion)));
    // The anchor is checked against the body as it stands now, before anything is stored, so a
    // refused one leaves media and the list as they were.
    if (!compose::anchor_placed(u32(body->GetValue()), anchor)) {
      tell(compose::kWrongAnchor, "Error!");
      return;
    }
    bool replaced = false;
    // media holds one item per anchor: attaching a.png and then b.png under "cat" leaves a single
    // entry, with b.png.
    for (auto& [held, old] : media)
      if (held == anchor) {
        old = item;
        replaced = true;
      }
    if (!replaced) media.emplace_back(anchor, std::move(item));
    medialist->Append(wx(anchor));
    Refresh();
    return;
  }
  // Any other row carries an anchor, and activating it takes that file off the post.
  const long focused = medialist->GetFocusedItem();
  // Row 0 is "Add." and has to stay, hence the test for more than 0.
  if (focused > 0) medialist->DeleteItem(focused);
  const std::u32string anchor = u32(row_text);
  for (auto it = media.begin(); it != media.end(); ++it)
    if (it->first == anchor) {
      // erase() makes the iterator invalid, so the loop must stop here; one match is enough
      // because anchors do not repeat in media.
      media.erase(it);
      break;
    }
  Refresh();
}

void post_dlg::savedraft() {
  try {
    const reddit::Subreddit* sub = chosen();
    if (!sub) throw std::logic_error("No subreddit is chosen.");
    // A record that is not valid gives an empty name, which fails the prefix test below and leads
    // to the lookup.
    std::string fullname = sub->valid() ? sub->fullname() : std::string();
    // A subreddit known only by its name gets its record first: a draft names the full name.
    if (fullname.rfind("t5_", 0) != 0)
      fullname = reddit::subreddit_about(client(), ui::utf8(chosen_name())).fullname();
    reddit::create_draft(client(), ui::utf8(subject->GetValue()), ui::utf8(body->GetValue()),
                         fullname);
    tell("Draft Saved!", "Great!");
  } catch (const std::exception& e) {
    send_error2(e, "Draft was not saved.");
    return;
  }
  // Saving leaves through end(), so ok_post is 0: nothing was posted.
  end();
}

void post_dlg::deletedraft() {
  try {
    // The dialog keeps no id of its draft; the deletion goes through the drafts screen and its
    // focused row, so that focus must still be on the draft being edited.
    if (!main_window()) throw std::logic_error("There is no drafts screen.");
    ComposeScreens::of(*main_window()).delete_focused_draft();
    tell("Draft Deleted.", "Great!");
  } catch (const std::exception& e) {
    send_error2(e, "Draft was not deleted.");
    return;
  }
  end();
}

int new_post(std::vector<compose::SubredditChoice> reddits, long which, const wxString& title,
             const wxString& body, int draft, bool as_link) {
  // Tested before the dialog is built, because its constructor needs at least one choice. If the
  // message box gives no answer, 0 is returned.
  if (reddits.empty()) {
    return show_dialog(
               "You have no subscribed reddits. Please subscribe to one, or navigate to one and "
               "click the new post button on that screen.",
               "Uh oh!", wxOK | wxICON_INFORMATION)
        .value_or(0);
  }
  post_dlg dialog(std::move(reddits), which, title, body, draft, as_link);
  dialog.ShowModal();
  // The outcome is read after the modal loop, while the dialog on the stack still exists.
  return dialog.GetValue(0);
}
