// The drafts screen and the editor's drafts and inline media against the stand-in: drafts
// listed above "Back.", opened in the editor and deleted, a new one saved, and media attached.
#include <wx/textctrl.h>

#include <fstream>

#include "compose/screens/ask.h"
#include "compose/screens/post_dlg.h"
#include "core/ui/report_list.h"
#include "listings/listing_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Answers the anchor prompt that the media list's "Add." raises.
void answer_anchor(harness::Dialogs& dialogs, const std::string& anchor) {
  // The handler runs later, when the prompt appears, so it keeps its own copy of the anchor. In
  // answer_anchor(ask, "pic") the string made from the literal is gone as soon as the call
  // returns, and a captured reference would dangle.
  dialogs.dialog<mkm>(
      [anchor](mkm& m) {
        m.SetValue(anchor);
        return wxID_OK;
      },
      "anchor");
}

class Drafts : public ListingTest {
 protected:
  // Leaves exactly the drafts `titles` in r/Blind; answers their ids.
  std::vector<std::string> seed(const std::vector<std::string>& titles) {
    std::vector<std::string> ids;
    server->with_world([&](standin::World& world) {
      const nlohmann::json kept = world.drafts();  // a copy: the loop deletes from the world
      for (const auto& d : kept["drafts"]) world.delete_draft(d["id"]);
      // The ids come back in the order of the titles, so ids[1] belongs to the second title.
      for (const auto& t : titles)
        ids.push_back(
            world.add_draft({{"title", t}, {"body", t + " body"}, {"subreddit", "Blind"}}));
      return 0;
    });
    return ids;
  }
  // The drafts arrive after the screen has opened, so a test has to wait for both the list and the
  // count before it looks at rows; checking at once would race the load.
  bool loaded(size_t n) {
    return harness::wait_until([&] { return w->drafts && g.drafts.size() == n; });
  }
};

TEST_F(Drafts, ListedAboveBackInRedditsOrderAndBackGoesHome) {
  seed({"A", "B", "C"});
  w->run_reddit("Drafts.");
  ASSERT_TRUE(loaded(3));
  EXPECT_THAT(harness::list_rows(w->drafts), ElementsAre("A", "B", "C", "Back."));
  // "Back." is there first, alone at row 0, and the three drafts go in above it. The focus stays
  // on that row and so ends up at 3.
  EXPECT_EQ(w->drafts->GetFocusedItem(), 3) << "the loader moves no focus";
  EXPECT_FALSE(w->homepanel->IsShown());
  w->edit_draft(3);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_FALSE(w->draftpanel);
}

TEST_F(Drafts, BackBeforeTheLoadEndsAddsNothingLater) {
  seed({"A", "B"});
  // Holds the answer back for 300 ms, so that "Back." is chosen while the request is still under
  // way.
  server->fail("GET", "api/v1/drafts", {.delay_ms = 300, .times = 1});
  w->run_reddit("Drafts.");
  w->edit_draft(0);  // only "Back." is there yet
  EXPECT_TRUE(w->homepanel->IsShown());
  // Lets the delayed answer come in and be dealt with first; without this wait the check below
  // could pass merely because it looked too early.
  ASSERT_TRUE(harness::settle());
  EXPECT_TRUE(g.drafts.empty());
}

TEST_F(Drafts, ADraftOpensInTheEditorAndIsDeletedWithItsRow) {
  const auto ids = seed({"A", "B", "C"});
  w->run_reddit("Drafts.");
  ASSERT_TRUE(loaded(3));
  w->drafts->SetCurrent(1);
  harness::Dialogs d;
  d.dialog<post_dlg>([&](post_dlg& dlg) {
    EXPECT_THAT(harness::list_rows(dlg.bmenu), ElementsAre("Blind"));
    EXPECT_EQ(dlg.subject->GetValue(), "B");
    EXPECT_EQ(dlg.body->GetValue(), "B body");
    {
      // A refused deletion keeps the draft, its row and the editor.
      server->fail("DELETE", "api/v1/draft", {.status = 500, .times = 1});
      // Expects the box for the refused deletion only. The failure is used up by that one request,
      // so the second deletedraft() succeeds.
      harness::Dialogs refused;
      refused.message(wxOK, "Draft was not deleted.");
      dlg.deletedraft();
      EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
      EXPECT_THAT(harness::list_rows(w->drafts), ElementsAre("A", "B", "C", "Back."));
      EXPECT_EQ(g.drafts.size(), 3u);
    }
    harness::Dialogs box;
    box.message(wxOK, "Draft Deleted.");
    dlg.deletedraft();
    EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
    return dlg.GetReturnCode();
  });
  w->edit_draft(1);
  const auto deletions = server->requests_to("DELETE", "api/v1/draft");
  // The refused request is recorded too, so index 1 is the deletion that worked.
  ASSERT_EQ(deletions.size(), 2u);
  EXPECT_EQ(deletions[1].query_value("draft_id"), ids[1]);
  EXPECT_THAT(harness::list_rows(w->drafts), ElementsAre("A", "C", "Back."));
  ASSERT_EQ(g.drafts.size(), 2u);
  // "C" moves from index 2 to 1, so g.drafts stays in step with the rows, by which edit_draft
  // finds its draft.
  EXPECT_EQ(g.drafts[1].draft.title(), "C");
}

TEST_F(Drafts, ALinkDraftOpensAsALinkPostAndPostsItsAddress) {
  // Only clears the drafts. seed() writes drafts without a kind, so the link draft is added by
  // hand below.
  seed({});
  server->with_world([&](standin::World& world) {
    return world.add_draft({{"title", "A site"},
                            {"body", "https://example.com/page"},
                            {"kind", "link"},
                            {"subreddit", "Blind"}});
  });
  w->run_reddit("Drafts.");
  ASSERT_TRUE(loaded(1));
  harness::Dialogs d;
  d.dialog<post_dlg>([&](post_dlg& dlg) {
    EXPECT_TRUE(dlg.link->GetValue()) << "Post as link.";
    EXPECT_EQ(dlg.body->GetValue(), "https://example.com/page");
    harness::Dialogs box;
    box.message(wxOK, "Your post was submitted!");
    dlg.post();
    return dlg.GetReturnCode();
  });
  w->edit_draft(0);
  const auto sent = server->requests_to("POST", "api/submit");
  ASSERT_EQ(sent.size(), 1u);
  // For a link post the editor's body travels as the url, and the text field stays empty.
  EXPECT_EQ(sent[0].form_value("kind"), "link");
  EXPECT_EQ(sent[0].form_value("url"), "https://example.com/page");
  EXPECT_EQ(sent[0].form_value("text"), "");
}

TEST_F(Drafts, ADraftWrittenInRichTextOpensWithItsMarkdown) {
  seed({});
  server->with_world([](standin::World& world) {
    return world.add_draft({{"title", "Rich"},
                            {"kind", "richtext"},
                            {"body", "First part.\n\n**Bold** second part."},
                            {"subreddit", "Blind"}});
  });
  w->run_reddit("Drafts.");
  ASSERT_TRUE(loaded(1));
  const auto asked = server->requests_to("GET", "api/v1/drafts");
  ASSERT_FALSE(asked.empty());
  // The draft is stored as rich text, so the listing request has to ask for its Markdown; that is
  // what the editor shows below.
  EXPECT_EQ(asked.back().query_value("md_body"), "True");
  w->drafts->SetCurrent(0);
  harness::Dialogs d;
  d.dialog<post_dlg>([&](post_dlg& dlg) {
    EXPECT_EQ(dlg.subject->GetValue(), "Rich");
    EXPECT_EQ(dlg.body->GetValue(), "First part.\n\n**Bold** second part.");
    return wxID_CANCEL;
  });
  w->edit_draft(0);
}

TEST_F(Drafts, SaveAsDraftSendsTitleBodyAndSubreddit) {
  // Starts from no drafts; the one saved below is then checked through the request, not through
  // the list.
  seed({});
  harness::Dialogs d;
  d.dialog<post_dlg>([&](post_dlg& dlg) {
    dlg.subject->SetValue("Later");
    dlg.body->SetValue("Unfinished");
    harness::Dialogs box;
    box.message(wxOK, "Draft Saved!");
    dlg.savedraft();
    return dlg.GetReturnCode();
  });
  w->run_reddit("New Post.");
  const auto saved = server->requests_to("POST", "api/v1/draft");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].form_value("title"), "Later");
  EXPECT_EQ(saved[0].form_value("body"), "Unfinished");
  // rfind with position 0 is a prefix test. The subreddit goes out as a Reddit fullname, which
  // starts with t5_, and not as its display name.
  EXPECT_EQ(saved[0].form_value("subreddit").rfind("t5_", 0), 0u);
}

TEST_F(Drafts, InlineMediaIsAttachedByAnchorAndUploadedWithThePost) {
  harness::TempDir dir;
  // The upper-case extension is deliberate: the content is no video, yet the file must be taken
  // for one and sent as video/mp4, so the extension's case must not matter.
  const std::string clip = dir.file("clip.MP4");
  harness::write_file(clip, "not really a video");
  // Stands in for the file picker that "Add." would open. It holds a reference to the local
  // `clip`, so it is taken out again before the test ends.
  set_media_chooser([&](wxWindow*) { return wxString(clip); });
  harness::Dialogs d;
  d.dialog<post_dlg>([&](post_dlg& dlg) {
    dlg.subject->SetValue("With a clip");
    // The anchor stands in braces in the body but is typed without them in the prompt: "pic"
    // matches {pic}.
    dlg.body->SetValue("Look {pic} here");
    {
      harness::Dialogs ask;
      answer_anchor(ask, "pic");
      dlg.procmedia("Add.");
    }
    {
      harness::Dialogs ask;
      // The body has no {nothere}, so this attachment is refused and adds no row to the media
      // list.
      answer_anchor(ask, "nothere");
      ask.message(wxOK, "To post inline media, the anchor has to be set correctly.");
      dlg.procmedia("Add.");
    }
    EXPECT_EQ(harness::shown_dialogs().back().title, "Error!");
    EXPECT_THAT(harness::list_rows(dlg.medialist), ElementsAre("Add.", "pic"));
    EXPECT_EQ(dlg.media.at(0).second.kind, compose::MediaKind::video);
    harness::Dialogs box;
    box.message(wxOK, "Your post was submitted!");
    dlg.post();
    return dlg.GetReturnCode();
  });
  w->run_reddit("New Post.");
  set_media_chooser(nullptr);
  const auto leases = server->requests_to("POST", "api/media/asset.json");
  // One lease for two uses of "Add.": the refused anchor asked for no upload.
  ASSERT_EQ(leases.size(), 1u);
  // Just the file's name is sent, without the temporary directory it lies in.
  EXPECT_EQ(leases[0].form_value("filepath"), "clip.MP4");
  EXPECT_EQ(leases[0].form_value("mimetype"), "video/mp4");
  const auto uploads = server->requests_to("POST", "media-upload");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].part_value("file"), "not really a video");
  const auto converted = server->requests_to("POST", "api/convert_rte_body_format");
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(converted[0].form_value("output_mode"), "rtjson");
  // "Look {pic} here" is cut at the anchor, and the uploaded key goes in as an image reference
  // between blank lines, so the media becomes a block of its own. The spaces on either side of the
  // anchor stay.
  EXPECT_EQ(converted[0].form_value("markdown_text"),
            "Look \n\n![video](" + uploads[0].part_value("key") + " \"\")\n\n here");
  const auto sent = server->requests_to("POST", "api/submit");
  ASSERT_EQ(sent.size(), 1u);
  const auto rich = nlohmann::json::parse(sent[0].form_value("richtext_json"));
  // Element 0 is the paragraph before the anchor, so the video is element 1.
  EXPECT_EQ(rich["document"][1]["e"], "video");
  EXPECT_EQ(rich["document"][1]["id"], uploads[0].part_value("key")) << "the uploaded asset";
  EXPECT_THAT(rich.dump(), HasSubstr("Look"));
}

// The body around the media keeps its markdown: Reddit converts it with the media in place.
// A post without media goes as plain text, with no conversion.
TEST_F(Drafts, ATextPostWithMediaKeepsItsLinksEmphasisAndLists) {
  harness::TempDir dir;
  const std::string picture = dir.file("view.png");
  harness::write_file(picture, "not really a picture");
  set_media_chooser([&](wxWindow*) { return wxString(picture); });
  // Both posts below use this same body. Only the first attaches a file to {pic}; in the second
  // the anchor is plain text.
  const std::string body = "**Bold** words and [a link](https://example.com)\n\n{pic}\n\n- one\n- two";
  {
    harness::Dialogs d;
    d.dialog<post_dlg>([&](post_dlg& dlg) {
      dlg.subject->SetValue("Formatted");
      dlg.body->SetValue(wxString::FromUTF8(body));
      harness::Dialogs ask;
      answer_anchor(ask, "pic");
      dlg.procmedia("Add.");
      harness::Dialogs box;
      box.message(wxOK, "Your post was submitted!");
      dlg.post();
      return dlg.GetReturnCode();
    });
    w->run_reddit("New Post.");
  }
  {
    // No "Add." here, so this post has no media although the chooser is still set.
    harness::Dialogs d;
    d.dialog<post_dlg>([&](post_dlg& dlg) {
      dlg.subject->SetValue("Plain");
      dlg.body->SetValue(wxString::FromUTF8(body));
      harness::Dialogs box;
      box.message(wxOK, "Your post was submitted!");
      dlg.post();
      return dlg.GetReturnCode();
    });
    w->run_reddit("New Post.");
  }
  set_media_chooser(nullptr);
  // Reads the key the upload was given, since the expected document has to name that same asset.
  const std::string key = server->requests_to("POST", "media-upload").at(0).part_value("key");
  ASSERT_EQ(server->requests_to("POST", "api/convert_rte_body_format").size(), 1u)
      << "only the post with media is converted";
  const auto sent = server->requests_to("POST", "api/submit");
  ASSERT_EQ(sent.size(), 2u);
  const auto rich = nlohmann::json::parse(sent[0].form_value("richtext_json"));
  // The JSON library turns a braced list of pairs that each start with a string into an object,
  // and other lists into arrays, so the nesting of the braces matters. In the "f" entry, 0 and 4
  // mark "Bold" in "Bold words and ": it starts at 0 and is 4 characters long, with the asterisks
  // gone.
  const nlohmann::json want = {
      {{"e", "par"},
       {"c",
        {{{"e", "text"}, {"t", "Bold words and "}, {"f", {{1, 0, 4}}}},
         {{"e", "link"}, {"t", "a link"}, {"u", "https://example.com"}}}}},
      {{"e", "img"}, {"id", key}, {"c", ""}},
      {{"e", "list"},
       {"o", false},
       {"c",
        {{{"e", "li"}, {"c", {{{"e", "par"}, {"c", {{{"e", "text"}, {"t", "one"}}}}}}}},
         {{"e", "li"}, {"c", {{{"e", "par"}, {"c", {{{"e", "text"}, {"t", "two"}}}}}}}}}}}};
  // Compares the whole document, so a missing, extra or misplaced block fails as well.
  EXPECT_EQ(rich["document"], want) << rich.dump();
  // Each post fills one of the two fields: with media the rich text and no text, without media the
  // reverse. The plain body must arrive unchanged, with {pic} still in it.
  EXPECT_EQ(sent[0].form_value("text"), "");
  EXPECT_EQ(sent[1].form_value("text"), body);
  EXPECT_EQ(sent[1].form_value("richtext_json"), "");
}

}  // namespace
