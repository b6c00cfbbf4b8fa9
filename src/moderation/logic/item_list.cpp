/*
 * Keeps records, row texts and an optional command row together and mirrors them to a RowView when
 * one is attached. Changes to the whole list set the model first and then rewrite the view through
 * write_all, while edits of single items send the view just the matching call. The view is never
 * read back, so the model works the same with none attached.
 */
#include "moderation/logic/item_list.h"

#include <stdexcept>

namespace moderation {

Record Record::setting(const std::string& key, nlohmann::json value) {
  return {RecordKind::Setting, reddit::Thing(nlohmann::json{{"key", key}, {"value", value}})};
}

// A missing "value" field gives a reference to one static null, so the returned reference does not
// point at a temporary.
const nlohmann::json& Record::setting_value() const {
  static const nlohmann::json none;
  const nlohmann::json* value = thing.field("value");
  return value ? *value : none;
}

void ItemList::attach(std::unique_ptr<RowView> view) {
  view_ = std::move(view);
  write_all();
}

void ItemList::write_all() {
  if (!view_) return;
  view_->clear();
  for (std::size_t i = 0; i < texts_.size(); ++i) view_->insert(i, texts_[i]);
  // The command row's index is texts_.size(): with three items it is row 3.
  if (!command_.empty()) view_->insert(texts_.size(), command_);
}

void ItemList::clear() {
  category_.reset();
  records_.clear();
  texts_.clear();
  command_.clear();
  if (view_) view_->clear();
}

void ItemList::show(Category category, std::vector<Record> records,
                    std::vector<std::string> texts) {
  // Checked before anything is assigned, so a mismatch throws with the old rows still in place.
  if (records.size() != texts.size())
    throw std::invalid_argument("every record of the items list needs its row");
  category_ = category;
  records_ = std::move(records);
  texts_ = std::move(texts);
  command_ = std::string(info(category).command);
  write_all();
}

void ItemList::show_failure(Category category) {
  category_ = category;
  records_.clear();
  texts_.clear();
  const CategoryInfo& c = info(category);
  command_ = c.when == CommandWhen::Always ? std::string(c.command) : std::string();
  write_all();
}

const Record* ItemList::record(long row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= records_.size()) return nullptr;
  return &records_[static_cast<std::size_t>(row)];
}

std::string ItemList::row_text(long row) const {
  if (row < 0) return {};
  const auto i = static_cast<std::size_t>(row);
  if (i < texts_.size()) return texts_[i];
  if (i == texts_.size()) return command_;
  return {};
}

bool ItemList::insert(std::size_t at, Record record, std::string text) {
  // An index equal to the record count is allowed: the item goes after the last one and pushes the
  // command row down.
  if (at > records_.size()) return false;
  records_.insert(records_.begin() + static_cast<long>(at), std::move(record));
  texts_.insert(texts_.begin() + static_cast<long>(at), text);
  if (view_) view_->insert(at, text);
  return true;
}

bool ItemList::remove(std::size_t at) {
  if (at >= records_.size()) return false;
  records_.erase(records_.begin() + static_cast<long>(at));
  texts_.erase(texts_.begin() + static_cast<long>(at));
  if (view_) view_->remove(at);
  return true;
}

// `to` is where the item ends up, counted after its removal. Moving 0 to 2 in a, b, c first leaves
// b, c, and the insert at 2 gives b, c, a. Since `to` is below the old count, it passes the range
// check of insert on the shortened list.
bool ItemList::move(std::size_t from, std::size_t to) {
  if (from >= records_.size() || to >= records_.size()) return false;
  if (from == to) return true;
  Record record = std::move(records_[from]);
  std::string text = std::move(texts_[from]);
  remove(from);
  return insert(to, std::move(record), std::move(text));
}

bool ItemList::relabel(std::size_t at, std::string text) {
  // The command row's index equals texts_.size(), so it is refused here.
  if (at >= texts_.size()) return false;
  texts_[at] = text;
  if (view_) view_->relabel(at, text);
  return true;
}

bool ItemList::swap(std::size_t a, std::size_t b) {
  if (a >= records_.size() || b >= records_.size()) return false;
  std::swap(records_[a], records_[b]);
  std::swap(texts_[a], texts_[b]);
  if (view_) {
    view_->relabel(a, texts_[a]);
    view_->relabel(b, texts_[b]);
  }
  return true;
}

bool ItemList::replace(std::size_t at, Record record, std::string text) {
  if (at >= records_.size()) return false;
  records_[at] = std::move(record);
  return relabel(at, std::move(text));
}

}  // namespace moderation
