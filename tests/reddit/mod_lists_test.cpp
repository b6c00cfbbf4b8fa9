// A moderator's changes to a subreddit's lists against the stand-in: what is sent, and what the
// next read shows.
#include "reddit/mod_lists.h"

#include <gmock/gmock.h>

#include "reddit/api.h"
#include "reddit/moderation.h"
#include "standin_fixture.h"

namespace {

using nlohmann::json;
using olvo_test::StandinTest;
using reddit::FlairKind;
using testing::ElementsAre;
using testing::HasSubstr;

// Helpers shared by the tests: some look at the forms that were posted, others read a list back
// from the server. Nothing is cached, so each call shows the state at that moment.
class ModLists : public StandinTest {
 protected:
  std::vector<standin::Recorded> sent(const std::string& path) const {
    return server->requests_to("POST", path);
  }
  // Whether the request's form holds `name` at all (an empty value counts).
  static bool has_field(const standin::Recorded& r, const std::string& name) {
    // form_value returns an empty string both for an empty field and for a missing one. Walking
    // the pairs is what tells them apart.
    for (const auto& [key, value] : r.form)
      if (key == name) return true;
    return false;
  }
  std::vector<std::string> names(const std::vector<reddit::Redditor>& people) const {
    std::vector<std::string> out;
    for (const auto& p : people) out.push_back(p.name());
    return out;
  }
  // Texts of all templates of one kind, in the order in which the server lists them. The tests
  // compare that order too, so it must not be sorted here.
  std::vector<std::string> texts(FlairKind kind) const {
    std::vector<std::string> out;
    for (const auto& t : kind == FlairKind::Link
                             ? reddit::link_flair_templates(*client, "olvo4reddit")
                             : reddit::user_flair_templates(*client, "olvo4reddit"))
      out.push_back(t.text());
    return out;
  }
  // Returns the first template with this text. If there is none, a default one comes back, and
  // checks for particular values on it fail.
  reddit::FlairTemplate link_template(const std::string& text) const {
    for (const auto& t : reddit::link_flair_templates(*client, "olvo4reddit"))
      if (t.text() == text) return t;
    return {};
  }
};

// Runs the same round for each type: add the person, check the form, find the name in the matching
// list, remove it and see it gone.
TEST_F(ModLists, PeopleAreInvitedAndRemovedByTheirType) {
  // Ties a relationship type to the function that reads its list, so a change sent under the wrong
  // type would not show up where it is looked for.
  struct Case {
    const char* type;
    std::function<std::vector<reddit::Redditor>(reddit::Client&)> read;
  };
  const Case cases[] = {
      {"contributor", [](reddit::Client& c) { return reddit::contributors(c, "olvo4reddit"); }},
      {"wikicontributor",
       [](reddit::Client& c) { return reddit::wiki_contributors(c, "olvo4reddit"); }},
      {"moderator_invite",
       [](reddit::Client& c) { return reddit::invited_moderators(c, "olvo4reddit"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each round expects exactly one request to each endpoint, so those of the previous type have
    // to go first.
    server->clear_requests();
    reddit::add_relationship(*client, "olvo4reddit", "olvo_tester", c.type);
    const auto invite = sent("r/olvo4reddit/api/friend");
    ASSERT_EQ(invite.size(), 1u);
    EXPECT_EQ(invite[0].form_value("name"), "olvo_tester");
    EXPECT_EQ(invite[0].form_value("type"), c.type);
    EXPECT_EQ(invite[0].form_value("api_type"), "json");
    // Only an invitation to moderate carries permissions, and it gives all of them. As an absent
    // field also reads as empty, the has_field check after this one makes sure that the other
    // types do not send it.
    EXPECT_EQ(invite[0].form_value("permissions"),
              std::string(c.type) == "moderator_invite" ? "+all" : "");
    EXPECT_EQ(has_field(invite[0], "permissions"), std::string(c.type) == "moderator_invite");
    EXPECT_THAT(names(c.read(*client)), testing::Contains("olvo_tester"));

    reddit::remove_relationship(*client, "olvo4reddit", "olvo_tester", c.type);
    const auto removal = sent("r/olvo4reddit/api/unfriend");
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_EQ(removal[0].form_value("type"), c.type);
    EXPECT_THAT(names(c.read(*client)), testing::Not(testing::Contains("olvo_tester")));
  }
  // release_bot was the only other moderator. People who are merely invited are not in this list,
  // so olvo_tester alone remains.
  reddit::remove_relationship(*client, "olvo4reddit", "release_bot", "moderator");
  EXPECT_THAT(names(reddit::moderators(*client, "olvo4reddit")), ElementsAre("olvo_tester"));

  // Reddit refuses a name nobody has, and a removal of someone not on the list.
  EXPECT_THROW(reddit::add_relationship(*client, "olvo4reddit", "nobody_at_all", "contributor"),
               reddit::ApiError);
  // quiet_heron is invited but not yet a moderator, so a removal under the type "moderator" finds
  // nobody. The type has to fit the list the person is on.
  EXPECT_THROW(reddit::remove_relationship(*client, "olvo4reddit", "quiet_heron", "moderator"),
               reddit::ApiError);
}

TEST_F(ModLists, AnInvitationIsLookedForPageByPageUntilFound) {
  server->clear_requests();
  // The name is given in capitals, but the server holds it in lower case: names are compared
  // without regard to case.
  EXPECT_TRUE(reddit::is_invited_moderator(*client, "olvo4reddit", "QUIET_HERON"));
  EXPECT_EQ(server->requests_to("GET", "api/v1/olvo4reddit/moderators_invited").size(), 1u)
      << "found on the first page: no more are read";

  server->clear_requests();
  // friendly_fern is on the second page. The first request has no cursor, and the second continues
  // after the last entry of the first page, "rb_quiet_heron".
  EXPECT_TRUE(reddit::is_invited_moderator(*client, "olvo4reddit", "friendly_fern"));
  auto pages = server->requests_to("GET", "api/v1/olvo4reddit/moderators_invited");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].query_value("after"), "");
  EXPECT_EQ(pages[1].query_value("after"), "rb_quiet_heron");

  server->clear_requests();
  // For a person who is not invited, the search has to read both pages before it can say no, and
  // it must stop when there is no further page.
  EXPECT_FALSE(reddit::is_invited_moderator(*client, "olvo4reddit", "release_bot"));
  EXPECT_EQ(server->requests_to("GET", "api/v1/olvo4reddit/moderators_invited").size(), 2u)
      << "every page, then no more";

  server->fail("GET", "api/v1/olvo4reddit/moderators_invited", {.status = 500});
  // A failed read is thrown and not returned as false, which the caller would take to mean that
  // there is no invitation.
  EXPECT_THROW(reddit::is_invited_moderator(*client, "olvo4reddit", "friendly_fern"),
               reddit::ApiError);
}

TEST_F(ModLists, ANewTemplateSendsOnlyItsValuesAndComesBackWithItsId) {
  // The two flags are mod_only (true) and text_editable (false), as the form below shows. The
  // template that comes back is built from the reply and so has an id.
  const reddit::FlairTemplate made =
      reddit::create_flair_template(*client, "olvo4reddit", FlairKind::Link, "Solved", true, false);
  const auto create = sent("r/olvo4reddit/api/flairtemplate_v2");
  ASSERT_EQ(create.size(), 1u);
  EXPECT_EQ(create[0].form_value("flair_type"), "LINK_FLAIR");
  EXPECT_EQ(create[0].form_value("text"), "Solved");
  EXPECT_EQ(create[0].form_value("mod_only"), "true");
  EXPECT_EQ(create[0].form_value("text_editable"), "false");
  // css_class goes along even though it is empty. The fields listed next have no value for a new
  // template and must be absent, not empty.
  EXPECT_TRUE(has_field(create[0], "css_class"));
  EXPECT_EQ(create[0].form_value("css_class"), "");
  for (const char* absent :
       {"allowable_content", "background_color", "max_emojis", "text_color", "flair_template_id"})
    EXPECT_FALSE(has_field(create[0], absent)) << absent;
  EXPECT_FALSE(made.id().empty());
  EXPECT_EQ(made.text(), "Solved");
  EXPECT_THAT(texts(FlairKind::Link), ElementsAre("Bug", "Announcement", "Solved"));

  reddit::create_flair_template(*client, "olvo4reddit", FlairKind::User, "Helper", false, true);
  // The same endpoint serves both kinds, and only flair_type tells them apart. With a wrong one,
  // the template would land in the other list.
  EXPECT_EQ(sent("r/olvo4reddit/api/flairtemplate_v2").back().form_value("flair_type"),
            "USER_FLAIR");
  EXPECT_THAT(texts(FlairKind::User), ElementsAre("Developer", "Tester", "Translator",
                                                  "Screen reader user", "Newcomer", "Helper"));
}

TEST_F(ModLists, AnUpdateKeepsEveryFieldItDoesNotChange) {
  // Gives the template a colour and a class before the update, so that there is something to lose
  // if the update leaves them out.
  server->with_world([](standin::World& w) {
    return w.update_flair_template("olvo4reddit", "link_flair-2",
                                   {{"background_color", "#ff0000"}, {"css_class", "news"}});
  });
  server->clear_requests();
  // Names only the new text. Everything else in the form has to come from the template as the
  // server has it now, which is why one read of the list is expected before the update is sent.
  const reddit::FlairTemplate changed = reddit::update_flair_template(
      *client, "olvo4reddit", FlairKind::Link, "link_flair-2", {.text = "News"});
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/api/link_flair_v2").size(), 1u);
  const auto update = sent("r/olvo4reddit/api/flairtemplate_v2");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].form_value("flair_template_id"), "link_flair-2");
  EXPECT_EQ(update[0].form_value("flair_type"), "LINK_FLAIR");
  EXPECT_EQ(update[0].form_value("text"), "News");
  EXPECT_EQ(update[0].form_value("mod_only"), "true");
  EXPECT_EQ(update[0].form_value("background_color"), "#ff0000");
  EXPECT_EQ(changed.text(), "News");
  // Reads the template again, because the reply to the update alone would not prove that colour,
  // class and mod_only were stored unchanged.
  const reddit::FlairTemplate read = link_template("News");
  EXPECT_EQ(read.str("css_class"), "news");
  EXPECT_EQ(read.str("background_color"), "#ff0000");
  EXPECT_TRUE(read.boolean("mod_only"));

  // false is a value to be set here, not a sign that the field was left alone. The change must
  // therefore keep unset and false apart.
  reddit::update_flair_template(*client, "olvo4reddit", FlairKind::Link, "link_flair-2",
                                {.mod_only = false});
  EXPECT_FALSE(link_template("News").boolean("mod_only"));
  EXPECT_EQ(link_template("News").str("css_class"), "news");

  // A template that is gone fails before anything is sent.
  server->clear_requests();
  try {
    // The id exists, but among the link templates and not the user ones. Looking it up in the user
    // list finds nothing, so the call fails with a ClientException after that one read, and no
    // form is posted.
    reddit::update_flair_template(*client, "olvo4reddit", FlairKind::User, "link_flair-2",
                                  {.text = "x"});
    ADD_FAILURE() << "no failure";
  } catch (const reddit::ApiError& e) {
    EXPECT_EQ(e.kind(), reddit::ErrorKind::ClientException);
  }
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/api/user_flair_v2").size(), 1u);
  EXPECT_TRUE(sent("r/olvo4reddit/api/flairtemplate_v2").empty());

  // "link_flair-1" is the template "Bug". Once it is deleted, only the second one remains, which
  // was renamed from "Announcement" to "News" above.
  reddit::delete_flair_template(*client, "olvo4reddit", "link_flair-1");
  EXPECT_EQ(sent("r/olvo4reddit/api/deleteflairtemplate").at(0).form_value("flair_template_id"),
            "link_flair-1");
  EXPECT_THAT(texts(FlairKind::Link), ElementsAre("News"));
}

// Checks the building of the form by itself, with no request made. The template covers the cases
// that matter: ordinary values, a null css_class and no background_color at all.
TEST_F(ModLists, TheUpdateFormTakesUnsetFieldsFromTheTemplateAsRead) {
  const reddit::FlairTemplate current(reddit::Thing(json::parse(R"({
    "id": "t1", "text": "Old", "css_class": null, "text_color": "light", "mod_only": true,
    "text_editable": false, "allowable_content": "text", "max_emojis": 3})")));
  // Only text_editable is changed, from false to true, and it overrides what the template says.
  // Booleans and numbers become text, so max_emojis 3 is sent as "3".
  const reddit::Params form =
      reddit::flair_update_form(FlairKind::User, current, {.text_editable = true});
  // ElementsAre demands exactly these pairs in this order, so a field too many fails the test just
  // as a missing one does.
  EXPECT_THAT(form, ElementsAre(std::pair<std::string, std::string>{"flair_template_id", "t1"},
                                std::pair<std::string, std::string>{"flair_type", "USER_FLAIR"},
                                std::pair<std::string, std::string>{"text", "Old"},
                                std::pair<std::string, std::string>{"text_color", "light"},
                                std::pair<std::string, std::string>{"mod_only", "true"},
                                std::pair<std::string, std::string>{"text_editable", "true"},
                                std::pair<std::string, std::string>{"allowable_content", "text"},
                                std::pair<std::string, std::string>{"max_emojis", "3"}))
      << "null and absent fields are not sent";
}

TEST_F(ModLists, CollectionsAreCreatedAndRenamed) {
  // Collections are addressed by the subreddit's fullname and not by its display name, so it is
  // taken from the server's own data.
  const std::string fullname = server->with_world([](standin::World& w) {
    return w.subreddit("olvo4reddit")["data"]["name"].get<std::string>();
  });
  const reddit::Collection made =
      reddit::create_collection(*client, fullname, "Guides", "How to use the program.");
  const auto create = sent("api/v1/collections/create_collection");
  ASSERT_EQ(create.size(), 1u);
  EXPECT_EQ(create[0].form_value("sr_fullname"), fullname);
  EXPECT_EQ(create[0].form_value("title"), "Guides");
  EXPECT_EQ(create[0].form_value("description"), "How to use the program.");
  EXPECT_FALSE(has_field(create[0], "display_layout"));
  EXPECT_FALSE(made.collection_id().empty());
  EXPECT_EQ(made.title(), "Guides");

  // An empty description is a valid new value: it clears the old text, and the last check reads it
  // back as "".
  reddit::update_collection_description(*client, made.collection_id(), "");
  reddit::update_collection_title(*client, made.collection_id(), "Handbooks");
  EXPECT_EQ(sent("api/v1/collections/update_collection_title").at(0).form_value("collection_id"),
            made.collection_id());
  const auto all = reddit::subreddit_collections(*client, fullname);
  // One collection was there before. The new one comes second, and its title shows the rename.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].title(), "Handbooks");
  EXPECT_EQ(all[1].description(), "");
}

TEST_F(ModLists, RulesAreAddedChangedByTheirOldNameAndRemoved) {
  // The returned rule is read from the server's reply, so these checks cover the reading of the
  // reply as well as the form.
  const reddit::Rule added =
      reddit::add_rule(*client, "olvo4reddit", "No spoilers", "Tag them.", "comment");
  const auto add = sent("api/add_subreddit_rule");
  ASSERT_EQ(add.size(), 1u);
  EXPECT_EQ(add[0].form_value("r"), "olvo4reddit");
  EXPECT_EQ(add[0].form_value("kind"), "comment");
  EXPECT_EQ(added.short_name(), "No spoilers");
  EXPECT_EQ(added.rule_kind(), "comment");
  EXPECT_EQ(added.description(), "Tag them.");

  // A rule has no id here: its old short name says which one to change, and the new one is sent
  // beside it.
  const reddit::Rule changed =
      reddit::update_rule(*client, "olvo4reddit", "No spoilers", "Spoilers tagged", "Tag them.",
                          "all", std::string("Spoiler"));
  const auto update = sent("api/update_subreddit_rule");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].form_value("old_short_name"), "No spoilers");
  EXPECT_EQ(update[0].form_value("violation_reason"), "Spoiler");
  EXPECT_EQ(changed.short_name(), "Spoilers tagged");
  // The name is given twice because it stays the same and only the other values change. Without a
  // violation reason the field is left out, which differs from sending it empty.
  reddit::update_rule(*client, "olvo4reddit", "Spoilers tagged", "Spoilers tagged", "", "all",
                      std::nullopt);
  EXPECT_FALSE(has_field(sent("api/update_subreddit_rule").back(), "violation_reason"));

  reddit::remove_rule(*client, "olvo4reddit", "Be kind");
  std::vector<std::string> left;
  for (const auto& r : reddit::rules(*client, "olvo4reddit")) left.push_back(r.short_name());
  // The renamed rule keeps its place at the end, and "Be kind" is gone. Removing that one a second
  // time is refused below, since no rule has the name any more.
  EXPECT_THAT(left, ElementsAre("No selling", "No spam, please", "Spoilers tagged"));

  // Reddit's refusals arrive as its own errors.
  EXPECT_THROW(reddit::add_rule(*client, "olvo4reddit", "No selling", "", "all"), reddit::ApiError);
  EXPECT_THROW(reddit::remove_rule(*client, "olvo4reddit", "Be kind"), reddit::ApiError);
}

TEST(RuleReply, TheRuleComesAsTextOrAsAnObject) {
  // Here "rules" is a string that holds JSON and has to be parsed a second time. In the next reply
  // it is the object itself, and both must give a usable rule.
  const json as_text = {
      {"json", {{"errors", json::array()}, {"data", {{"rules", R"({"short_name": "A"})"}}}}}};
  EXPECT_EQ(reddit::rule_of_reply(as_text).short_name(), "A");
  const json as_object = {
      {"json", {{"errors", json::array()}, {"data", {{"rules", {{"short_name", "B"}}}}}}}};
  EXPECT_EQ(reddit::rule_of_reply(as_object).short_name(), "B");
  // Three ways for a reply to hold no rule: no "json" part at all, text that does not parse, and a
  // number where text or an object belongs. Each must end as BadJSON, so callers deal with
  // ApiError and not with exceptions of the JSON library.
  for (const json& bad : {json::object(), json{{"json", {{"data", {{"rules", "{nope"}}}}}},
                          json{{"json", {{"data", {{"rules", 3}}}}}}}) {
    try {
      reddit::rule_of_reply(bad);
      // Reached only if the bad reply was accepted. Printing the document tells which of the three
      // it was.
      ADD_FAILURE() << bad.dump();
    } catch (const reddit::ApiError& e) {
      EXPECT_EQ(e.kind(), reddit::ErrorKind::BadJSON) << bad.dump();
    }
  }
}

}  // namespace
