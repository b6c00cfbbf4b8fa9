// The program-wide shared state: every setting with its default, the signed-in state, the stream
// state and the fixed tables.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/logic/background_thread.h"
#include "core/logic/guarded.h"
#include "core/logic/reddit_types.h"
#include "reddit/posting.h"

class Mywin;
class taskbar;
class SpellChecker;
namespace chat {
class ChatClient;
struct Channel;
}
namespace listings {
class Source;
}
namespace reddit {
class LazyWikiPage;
}

// A listing's default sort. Before the first log-in the setting is the plain text "new"; log-in
// turns a text into the pair [text, null], and from then on it is a pair [sort, time filter].
struct SortPreference {
  std::string sort = "new";
  std::optional<std::string> time_filter;  // absent for the sorts that have none
  bool is_pair = false;

  static SortPreference text(std::string value) { return {std::move(value), std::nullopt, false}; }
  static SortPreference pair(std::string sort, std::optional<std::string> time_filter) {
    return {std::move(sort), std::move(time_filter), true};
  }
  // Log-in's rule: a text becomes [text, null]; a pair stays as it is.
  SortPreference as_pair() const { return is_pair ? *this : pair(sort, std::nullopt); }
  bool operator==(const SortPreference&) const = default;
};

// The overrides of one subreddit; a key left empty falls back to the global setting.
struct SubredditOptions {
  std::optional<std::string> pf;     // post format
  std::optional<std::string> cf;     // comment format
  std::optional<std::string> cs;     // comment sort
  std::optional<bool> ass;           // sticky posts first
  std::optional<SortPreference> sp;  // default post sort, always a pair
  std::optional<int> limit;          // posts per request
  bool operator==(const SubredditOptions&) const = default;
};

// One row of the "Stream." list: its row id, the item it shows and the item's creation time.
struct SavedSub {
  long id = 0;
  RedditItem item;
  double created = 0;
};

// Removes ASCII punctuation, CR and LF from a word before it is spell-checked.
class DeletionTable {
 public:
  DeletionTable();
  bool removes(char32_t c) const { return c < deleted_.size() && deleted_[c]; }
  std::string apply(std::string_view word) const;

 private:
  std::array<bool, 128> deleted_{};
};

// Every value the account file stores, each with its start-up value. A copy is a snapshot that
// a worker may take to another thread.
struct Settings {
  std::optional<std::string> refresh;  // zlib-compressed refresh token; absent until an account
  bool mode = true;                    // spoken-style rendering (false: markdown style)
  std::string pack = "default";        // sound pack folder under sounds/packs
  std::vector<std::string> homelist = default_homelist();
  std::string dict = "en";         // spell-check language
  std::vector<std::string> added;  // words the user added to the spell checker
  bool spc = true;                 // spell-check while typing
  std::string postformat = "%flair %title by %author";
  bool always_show_sticky = true;
  SortPreference sort_preference;   // the text "new" until log-in
  bool show_windows_notes = false;  // raise desktop notifications
  bool msp = false;                 // information boxes are spoken instead of shown
  int limit = 50;                   // page size of listings
  std::string comment_format = "%author - %comment";
  bool greeting = true;
  double volume = 1.0;  // the settings slider; no sound output reads it
  // Nothing is reported before the user has allowed it, so this starts off.
  bool log_ok = false;
  bool log_asked = false;
  bool sml = false;  // member counts in subreddit lists
  // Read by the background worker's live-thread handler, changed on the GUI thread.
  Guarded<std::vector<std::string>> livethreads;
  std::string comment_sort = "confidence";
  bool known_help = false;
  int streamorder = 1;  // 0: newest stream item on top; 1: newest at the bottom
  bool hasmore1 = false;
  bool hasmore2 = false;
  std::vector<std::pair<std::string, std::string>> viewed;  // [post id, title], oldest first
  int speaksome = 0;  // 0 never; 1 while the program has the focus; 2 always but first batches
  std::map<std::string, SubredditOptions> redditdict;
  bool crawview = false;
  bool doomscroll = false;
  bool ctrldown = true;
  bool virtual_comment_tree = false;
  bool autologin = false;

  // The home list before any account changed it.
  static std::vector<std::string> default_homelist();
};

// What exists only while an account is signed in: its client, its worker and its streams.
struct Session {
  std::string accountname;
  std::shared_ptr<reddit::Client> reddit;
  std::vector<RedditItem> saved;
  nlohmann::json user_prefs = nlohmann::json::object();
  std::optional<reddit::Multireddit> stream;  // the feed multireddit; empty = none
  std::shared_ptr<SpellChecker> spellchecker;
  std::vector<BackgroundThread> threads;  // the background worker
  std::shared_ptr<chat::ChatClient> chatbot;    // the chat client; empty until the chat signs in

  long uuid = 0;                    // row id of the next "Stream." row
  std::vector<SavedSub> savedsubs;  // one entry per "Stream." row, in row order
  // Followed live threads' update streams; the worker's live-thread handler takes some out.
  Guarded<std::vector<std::shared_ptr<reddit::Stream>>> streamthreads;
};

// What one screen hands the next. The subsystems that own them add here, under these names and
// no others: subr and subrc (the current post list), subs (the subreddit list), messages and
// messagedata (the inbox views; the moderator screen keeps its records in its own list model),
// drafts, pages (wiki page names), unread and ms2 (inbox loading), links and original_text
// (markdown rewriting).
struct ScreenState {
  // The source of the post list on screen (a subreddit, the front page, a personal listing) and
  // its posts in row order. GUI thread only: a listing loader works on copies.
  std::shared_ptr<listings::Source> subr;
  std::vector<reddit::Post> subrc;
  // The subreddit list on screen: where it came from and its subreddits, row r standing for
  // subreddits[r] ("Back." is the row after the last). GUI thread only.
  struct SubredditList {
    int origin = 0;  // 1: "My Subscriptions."; 2: the lookup menu
    std::vector<std::shared_ptr<listings::Source>> subreddits;
  } subs;
  // The drafts screen's drafts, entry i on row i; entry and row come and go together.
  std::vector<reddit::SavedDraft> drafts;
  // Quick-information keys Ctrl+1 to Ctrl+7: until when a second press copies instead of speaking.
  std::array<double, 7> ct{};
  // The inbox tree's rows (the screen builds a new map with each category) and the page being
  // turned into rows, empty once they exist. GUI thread only.
  MessageData messagedata;
  std::vector<RedditItem> messages;
  // The wiki page list's pages, entry r on row r (the command rows follow them).
  std::vector<std::shared_ptr<reddit::LazyWikiPage>> pages;
  // The chat's channels, entry i on row i of "Channels." (invitations first); entry and row
  // come and go together.
  std::vector<std::shared_ptr<chat::Channel>> chatchannels;
};

struct G : Settings, Session, ScreenState {
  Settings& settings() { return *this; }
  const Settings& settings() const { return *this; }
  Session& session() { return *this; }
  ScreenState& screens() { return *this; }

  // Settings, session and screen state back to their start-up values, each group in one
  // assignment; what the program set up at start (configuration, tables, folder, window) stays.
  void reset();

  // ---- Set up once at start -----------------------------------------------------------------
  std::string version = "0.1.0";
  std::string client_id;     // from the configuration
  std::string secret;        // from the configuration; may be empty
  std::string redirect_uri;  // from the configuration
  std::string user_agent = "ZuvoRuzuvevav/" + version + " by u/quillmoth";
  nlohmann::json table = nlohmann::json::array();  // award table (table.json)
  nlohmann::json prefs = nlohmann::json::array();  // web-preference table (prefs.json)
  std::string path;                                // data folder
  Mywin* cl = nullptr;                             // the main window
  Mywin* frame = nullptr;                          // the same window, stored by its constructor
  taskbar* taskbaricon = nullptr;
  // The chat's ready flag: set by the chat client's thread, polled by the GUI's ready timer.
  std::atomic<int> gtg{0};

  // ---- Fixed tables -------------------------------------------------------------------------
  static constexpr std::array<std::string_view, 21> homelistb = {
      "My Profile.",     "Front Page.",       "Global Search.",    "r/all",
      "My Saved Posts.", "My Upvoted posts.", "My Submissions.",   "Inbox.",
      "Drafts.",         "Friends.",          "My Subscriptions.", "Subreddits.",
      "Redditors.",      "Web Preferences.",  "Program Settings.", "Paste post link.",
      "Logout.",         "New Post.",         "Learn Sounds.",     "My history.",
      "My Hidden Posts."};
  const DeletionTable transtable;
  double vidvolume = 1.0;  // nothing changes it: the volume of every sound played through play()
  std::span<const unsigned char> logo;  // the start-up sound, embedded in the program
  static const std::array<std::pair<std::string_view, std::string_view>, 77> actions;

  // The whole of homelistb, as log-out puts it back.
  static std::vector<std::string> full_homelist();
  // The moderator log's words for an action code, or the code itself when it is not known.
  static std::string_view action_words(std::string_view code);
};

// The one instance. It is never destroyed: the background worker may still run while the
// process ends.
extern G& g;
