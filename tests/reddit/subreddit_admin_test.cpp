// A moderator's changes to a subreddit's settings and lists against the stand-in: what is sent,
// and what Reddit reads back next.
#include <gmock/gmock.h>

#include "reddit/api.h"
#include "reddit/mod_lists.h"
#include "reddit/moderation.h"
#include "standin_fixture.h"

namespace {

using nlohmann::json;
using olvo_test::StandinTest;
using testing::ElementsAre;

class SubredditAdmin : public StandinTest {
 protected:
  std::string fullname() { return reddit::subreddit_about(*client, "olvo4reddit").fullname(); }
  // Gives the settings as raw JSON under the names they are read by, which can differ from those
  // they are sent by: "type" comes back as "subreddit_type".
  json settings() { return client->get(reddit::path("r", "olvo4reddit", "about", "edit"))["data"]; }
  // Fetches the templates anew at each call, so a list taken before a change and one taken after
  // it can be compared.
  std::vector<std::string> user_flair_ids() {
    std::vector<std::string> ids;
    for (const auto& t : reddit::user_flair_templates(*client, "olvo4reddit"))
      ids.push_back(t.str("id"));
    return ids;
  }
  // Without a matching request this gives an empty record, so the caller's expectations fail on
  // its values instead of back() being called on an empty vector, which is undefined.
  standin::Recorded last(const std::string& method, const std::string& path) {
    auto sent = server->requests_to(method, path);
    return sent.empty() ? standin::Recorded{} : sent.back();
  }
};

TEST_F(SubredditAdmin, ASettingGoesAloneInAJsonObjectUnderItsSentName) {
  const std::string sr = fullname();
  reddit::update_setting(*client, sr, "type", "restricted");
  const standin::Recorded sent = last("PATCH", "api/v1/subreddit/update_settings");
  // The whole object is compared, so any further setting sent along would fail the test.
  EXPECT_EQ(sent.json, (json{{"type", "restricted"}, {"sr", sr}, {"api_type", "json"}}));
  EXPECT_EQ(settings()["subreddit_type"], "restricted");

  reddit::update_setting(*client, sr, "header_title", nullptr);
  EXPECT_TRUE(last("PATCH", "api/v1/subreddit/update_settings").json["header_title"].is_null());
  // Sent as "header_title", read back as "header_hover_text".
  EXPECT_TRUE(settings()["header_hover_text"].is_null());
}

TEST_F(SubredditAdmin, ATypedQuoteStaysInsideTheValue) {
  // Pasted between quotes as it stands, this text would end the title after the x and add a second
  // member, "type". Built as a JSON value, its quotes are escaped.
  const std::string typed = R"(x", "type": "private)";
  const json body = reddit::setting_update_body("t5_1", "header_title", typed);
  // The subreddit and the one setting. "api_type" is not in the body yet at this point; the
  // request in the test above carries it as a third member.
  EXPECT_EQ(body.size(), 2u);
  EXPECT_EQ(body["header_title"], typed);
  EXPECT_EQ(json::parse(body.dump()), body);
}

TEST_F(SubredditAdmin, TemplateOrderIsAnArrayWithTheKindAndSubredditInTheQuery) {
  const std::vector<std::string> before = user_flair_ids();
  ASSERT_EQ(before.size(), 5u);
  // The second and third ids change places; all five are still there, so the whole order is sent
  // and not just the moved template.
  const std::vector<std::string> order = {before[0], before[2], before[1], before[3], before[4]};
  reddit::order_flair_templates(*client, "olvo4reddit", "USER_FLAIR", order);
  const standin::Recorded sent = last("PATCH", "r/olvo4reddit/api/flair_template_order");
  EXPECT_EQ(sent.query_value("flair_type"), "USER_FLAIR");
  EXPECT_EQ(sent.query_value("subreddit"), "olvo4reddit");
  EXPECT_EQ(sent.json, json(order)) << "an array has no room for api_type";
  EXPECT_EQ(user_flair_ids(), order);
}

TEST_F(SubredditAdmin, RuleOrderIsEncodedTwiceKeepingCommas) {
  // Commas stay as they are, both between names and inside them, while a space becomes %20 and a
  // slash %2F. The marks . _ - ~ need no encoding.
  EXPECT_EQ(reddit::rule_order_value({"Be kind", "No spam, please", "A/B_c.d-e~f"}),
            "Be%20kind,No%20spam,%20please,A%2FB_c.d-e~f");
  // Other letters are encoded by their UTF-8 bytes: Ü is the two bytes C3 9C, the n stays, and ï
  // is C3 AF.
  EXPECT_EQ(reddit::rule_order_value({"Ünï"}), "%C3%9Cn%C3%AF");

  reddit::reorder_rules(*client, "olvo4reddit", {"No spam, please", "Be kind", "No selling"});
  const standin::Recorded sent = last("POST", "api/reorder_subreddit_rules");
  EXPECT_EQ(sent.form_value("r"), "olvo4reddit");
  // form_value has undone the form's own encoding, so what is left is the first of the two.
  EXPECT_EQ(sent.form_value("new_rule_order"), "No%20spam,%20please,Be%20kind,No%20selling");
  // In the raw body the form has encoded the value again: the % of %20 turns into %25, giving
  // %2520, and the comma turns into %2C.
  EXPECT_THAT(sent.body, testing::HasSubstr("No%2520spam%2C%2520please"));
  std::vector<std::string> names;
  for (const auto& rule : reddit::rules(*client, "olvo4reddit"))
    names.push_back(rule.str("short_name"));
  // The name with a comma in it comes back as one rule, not split in two.
  EXPECT_THAT(names, ElementsAre("No spam, please", "Be kind", "No selling"));
}

TEST_F(SubredditAdmin, RemovalReasonsAreMadeChangedAndDeleted) {
  const reddit::Thing made =
      reddit::create_removal_reason(*client, "olvo4reddit", "Duplicate", "Already posted.");
  EXPECT_FALSE(made.str("id").empty());
  EXPECT_EQ(made.str("title"), "Duplicate");
  EXPECT_EQ(made.str("message"), "Already posted.");
  const standin::Recorded created = last("POST", "api/v1/olvo4reddit/removal_reasons");
  EXPECT_EQ(created.form_value("title"), "Duplicate");
  EXPECT_EQ(created.form_value("message"), "Already posted.");

  reddit::update_removal_reason(*client, "olvo4reddit", made.str("id"), "Repost", "Seen before.");
  const standin::Recorded changed =
      last("PUT", "api/v1/olvo4reddit/removal_reasons/" + made.str("id"));
  EXPECT_EQ(changed.form_value("title"), "Repost");
  // Reads the list again at each call, so it shows the state after the latest change. The updated
  // reason keeps its place at the end.
  auto titles = [&] {
    std::vector<std::string> out;
    for (const auto& r : reddit::removal_reasons(*client, "olvo4reddit"))
      out.push_back(r.str("title"));
    return out;
  };
  EXPECT_THAT(titles(), ElementsAre("Spam", "Off topic", "Repost"));

  reddit::delete_removal_reason(*client, "olvo4reddit", made.str("id"));
  // Counted before the second delete below, which goes to the same path.
  EXPECT_EQ(
      server->requests_to("DELETE", "api/v1/olvo4reddit/removal_reasons/" + made.str("id")).size(),
      1u);
  EXPECT_THAT(titles(), ElementsAre("Spam", "Off topic"));
  // The id is gone by now, and the refusal reaches the caller as an exception.
  EXPECT_THROW(reddit::delete_removal_reason(*client, "olvo4reddit", made.str("id")),
               reddit::ApiError);
}

TEST_F(SubredditAdmin, ACollectionAndATemplateAreDeleted) {
  const auto collections = reddit::subreddit_collections(*client, fullname());
  ASSERT_EQ(collections.size(), 1u);
  reddit::delete_collection(*client, collections[0].str("collection_id"));
  EXPECT_EQ(last("POST", "api/v1/collections/delete_collection").form_value("collection_id"),
            collections[0].str("collection_id"));
  EXPECT_TRUE(reddit::subreddit_collections(*client, fullname()).empty());

  const std::vector<std::string> ids = user_flair_ids();
  reddit::delete_flair_template(*client, "olvo4reddit", ids[1]);
  EXPECT_EQ(last("POST", "r/olvo4reddit/api/deleteflairtemplate").form_value("flair_template_id"),
            ids[1]);
  EXPECT_EQ(user_flair_ids().size(), 4u);
}

}  // namespace
