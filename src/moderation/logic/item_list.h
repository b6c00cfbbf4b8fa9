// The moderator screen's items list as a model: the category whose rows are shown, the record
// behind each item row, and the category's command row after them. Every change goes through
// here, so that row i of the list and record i change together.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "moderation/logic/categories.h"
#include "reddit/thing.h"

namespace moderation {

enum class RecordKind {
  Conversation,   // a modmail conversation, its messages in "messages"
  Post,           // t3 of the queue family
  Comment,        // t1 of the queue family
  LogEntry,       // modaction
  Ban,            // a banned user: name, id, date, days_left, note
  User,           // a moderator, an invited moderator, a contributor
  Rule,           // as Reddit sends it: short_name, description, ...
  Collection,     // title, description, collection_id
  FlairTemplate,  // a user or post flair template as Reddit sends it
  RemovalReason,  // id, title, message
  Setting,        // one [key, value] pair of the subreddit's settings
};

// What stands behind one item row.
struct Record {
  RecordKind kind = RecordKind::User;
  reddit::Thing thing;  // the Reddit record; for a setting {"key": ..., "value": ...}

  static Record setting(const std::string& key, nlohmann::json value);
  std::string setting_key() const { return thing.str("key"); }
  const nlohmann::json& setting_value() const;
};

// The list control the rows are written to: the screen's list, or a recorder in tests.
class RowView {
 public:
  virtual ~RowView() = default;
  virtual void clear() = 0;
  virtual void insert(std::size_t at, const std::string& text) = 0;
  virtual void remove(std::size_t at) = 0;
  virtual void relabel(std::size_t at, const std::string& text) = 0;
};

class ItemList {
 public:
  // Rows are written to `view` from now on; it is cleared and gets the current rows.
  void attach(std::unique_ptr<RowView> view);
  void detach() { view_.reset(); }

  // A load begins: no rows, and no category in force until the load has finished.
  void clear();
  // A load went through: `category` is in force, with one row per record (texts[i] for
  // records[i]) and then the category's command row, unless it has none.
  void show(Category category, std::vector<Record> records, std::vector<std::string> texts);
  // A load failed: `category` is in force with no record; only a command row marked "always"
  // is shown.
  void show_failure(Category category);

  std::optional<Category> category() const { return category_; }
  std::size_t record_count() const { return records_.size(); }
  std::size_t row_count() const { return texts_.size() + (command_.empty() ? 0 : 1); }
  // The record of item row `row`; null for the command row and rows that do not exist.
  const Record* record(long row) const;
  std::string row_text(long row) const;                    // "" for a row that does not exist
  const std::string& command() const { return command_; }  // "" when there is none
  const std::vector<Record>& records() const { return records_; }

  // Changes to item rows; each changes the row and its record in one step. An index out of
  // range (or past the items) changes nothing and answers false.
  bool insert(std::size_t at, Record record, std::string text);
  bool remove(std::size_t at);
  bool move(std::size_t from, std::size_t to);
  bool relabel(std::size_t at, std::string text);
  // Items `a` and `b` change places: the two records and the two rows' texts, the rows
  // themselves staying where they are (the list's focus and selection do not move).
  bool swap(std::size_t a, std::size_t b);
  // Item `at` stands for `record` from now on, and reads `text`.
  bool replace(std::size_t at, Record record, std::string text);

 private:
  void write_all();

  std::optional<Category> category_;
  std::vector<Record> records_;
  std::vector<std::string> texts_;
  std::string command_;
  std::unique_ptr<RowView> view_;
};

}  // namespace moderation
