/*
 * Checks how a post's JSON is turned into the list of its media entries, each with a kind, an
 * address, a caption and a detail text. Most of the work is done by a table: each row's data is
 * wrapped as a post, run through the extraction, and the whole resulting list is compared, so
 * order, repeats and extra entries all matter. Separate tests cover malformed fields, a gallery
 * read from the corpus folder, and the labels used for columns. No window or network is involved.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "olvo_paths.h"
#include "post/logic/post_media.h"
#include "reddit/document.h"
#include "reddit/listing.h"

namespace {

using nlohmann::json;
using post::MediaItem;

// Puts the data in the envelope of kind and data that Reddit uses for a post, "t3" being its kind
// for links and posts.
reddit::Thing make_post(json data) { return reddit::Thing(json{{"kind", "t3"}, {"data", data}}); }

// Filled by position, so the arguments must keep the order of MediaItem's fields. The two fields
// between the detail and the width are left empty, and as whole items are compared, the extraction
// must leave them empty too.
MediaItem item(std::string kind, std::string url, std::string caption, std::string detail,
               int width = 0, int height = 0, double duration = 0) {
  return {std::move(kind), std::move(url), std::move(caption), std::move(detail), {}, {}, width,
          height,          duration};
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct MediaCase {
  const char* name;
  json data;
  std::vector<MediaItem> expected;
};

class MediaCases : public testing::TestWithParam<MediaCase> {};

TEST_P(MediaCases, ExtractsInOrderWithoutRepeats) {
  EXPECT_EQ(post::extract_post_media(make_post(GetParam().data)), GetParam().expected);
}

// Three entries, the middle one without metadata. It yields nothing but keeps its place, so the
// last is still "Item 3 of 3". The first address has its "&amp;" turned into "&". The last has a
// height of 0, which leaves the dimensions out of its detail, and with no caption it takes the
// outbound address instead.
const json kGallery = {
    {"is_gallery", true},
    {"is_self", false},
    {"url", "https://www.reddit.com/gallery/abc"},
    {"gallery_data",
     {{"items",
       {{{"media_id", "m1"}, {"caption", "First"}},
        {{"media_id", "gone"}, {"caption", "No metadata"}},
        {{"media_id", "m3"}, {"outbound_url", "https://example.com/out"}}}}}},
    {"media_metadata",
     {{"m1",
       {{"e", "Image"},
        {"s", {{"u", "https://i.test/1.jpg?a=1&amp;b=2"}, {"x", 1080}, {"y", 720}}}}},
      {"m3",
       {{"e", "RedditVideo"}, {"s", {{"mp4", "https://v.test/3.mp4"}, {"x", 640}, {"y", 0}}}}}}}};

INSTANTIATE_TEST_SUITE_P(
    Post, MediaCases,
    testing::Values(
        MediaCase{"SelfPostWithoutMedia",
             {{"is_self", true},
              {"url", "https://www.reddit.com/r/a/comments/x/t/"},
              {"selftext", "See https://example.com/page.html and http://x.test/pic.png"}},
             {}},
        MediaCase{"LinkPostNamesItsHost",
             {{"is_self", false},
              {"title", "A page"},
              {"url", "https://news.example.org:8080/a/b?c=d"}},
             {item("link", "https://news.example.org:8080/a/b?c=d", "A page",
                   "news.example.org:8080")}},
        MediaCase{"LinkWithoutSchemeIsAnExternalLink",
             {{"title", "odd"}, {"url", "example.com/page"}},
             {item("link", "example.com/page", "odd", "External link")}},
        MediaCase{"UpperCaseImageEndingBeforeAQuery",
             {{"is_self", false}, {"title", "Cat"}, {"url", "https://i.test/CAT.JPG?x=1"}},
             {item("image", "https://i.test/CAT.JPG?x=1", "Cat", "Direct image")}},
        MediaCase{"AudioEnding",
             {{"title", "Song"}, {"url", "https://a.test/song.FLAC"}},
             {item("audio", "https://a.test/song.FLAC", "Song", "Audio attachment")}},
        MediaCase{"GalleryKeepsPositionsOfItemsWithoutMetadata",
             kGallery,
             {item("image", "https://i.test/1.jpg?a=1&b=2", "First", "Item 1 of 3, 1080 by 720",
                   1080, 720),
              item("video", "https://v.test/3.mp4", "https://example.com/out", "Item 3 of 3", 640,
                   0)}},
        MediaCase{"HostedVideoThenTheOwnLink",
             {{"is_self", false},
              {"title", "Clip"},
              {"url", "https://v.redd.it/abc"},
              {"media",
               {{"reddit_video",
                 {{"fallback_url", ""},
                  {"hls_url", "https://v.redd.it/abc/h.m3u8"},
                  {"width", 1280},
                  {"height", 720},
                  {"duration", 31}}}}}},
             {item("video", "https://v.redd.it/abc/h.m3u8", "Reddit video", "Video attachment",
                   1280, 720, 31.0),
              item("link", "https://v.redd.it/abc", "Clip", "v.redd.it")}},
        MediaCase{"HostedVideoWithoutAddressesAddsNothing",
             {{"is_self", true},
              {"media", {{"reddit_video", {{"fallback_url", ""}, {"width", 1}}}}}},
             {}},
        MediaCase{"EmbedWithoutSrcTakesThePostUrlSoTheLinkAddsNothing",
             {{"is_self", false},
              {"title", "Song"},
              {"url", "https://tube.test/watch?v=1"},
              {"media",
               {{"oembed",
                 {{"html", "<iframe width=1></iframe>"},
                  {"author_name", "Band"},
                  {"provider_name", "Tube"}}}}}},
             {item("video", "https://tube.test/watch?v=1", "Band", "Tube")}},
        MediaCase{"EmbedTakesTheFirstNonEmptySrc",
             {{"is_self", true},
              {"media",
               {{"oembed", {{"html", "<img src=''><iframe src=\"https://e.test/x?a='1\">"}}}}}},
             {item("video", "https://e.test/x?a=", "Embedded media", "")}},
        MediaCase{"TextLinksOnlySoundAndVideoOnceEach",
             {{"is_self", true},
              {"selftext",
               "Listen: https://s.test/a.mp3. Again (https://s.test/a.mp3) and "
               "HTTPS://s.test/b.mp3 and https://s.test/c.webm?x=1!\"\u00a0"
               "https://s.test/d.mp3\u2003https://s.test/e.wav"}},
             {item("audio", "https://s.test/a.mp3", "Audio link", "Found in post text"),
              item("video", "https://s.test/c.webm?x=1", "Video link", "Found in post text"),
              item("audio", "https://s.test/d.mp3", "Audio link", "Found in post text"),
              item("audio", "https://s.test/e.wav", "Audio link", "Found in post text")}}),
    [](const testing::TestParamInfo<MediaCase>& info) { return info.param.name; });

// The gallery is not a self post and has a url, which in an ordinary post gives a link entry. Its
// own address must not appear beside its pictures.
TEST(PostMedia, GalleryAddsNoLinkForItsOwnAddress) {
  auto items = post::extract_post_media(make_post(kGallery));
  for (const auto& m : items) EXPECT_NE(m.kind, "link");
}

TEST(PostMedia, MissingAndMistypedFieldsGiveNothing) {
  // Covers absent fields, nulls, a string where an object belongs, and numbers for the id and the
  // address. The number 5 is paired with a metadata key "5" on purpose: it must not be converted
  // to text and yield an entry. The rows after the first are self posts, so no link entry can
  // arise from them.
  for (json data : {json::object(), json{{"media", nullptr}, {"url", nullptr}, {"is_self", true}},
                    json{{"is_gallery", true}, {"gallery_data", "x"}, {"is_self", true}},
                    json{{"is_gallery", true},
                         {"is_self", true},
                         {"gallery_data", {{"items", {{{"media_id", 5}}}}}},
                         {"media_metadata", {{"5", {{"s", {{"u", 7}}}}}}}}})
    EXPECT_THAT(post::extract_post_media(make_post(data)), testing::IsEmpty()) << data;
}

TEST(PostMedia, RealGalleryFromTheCorpus) {
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/comments__huw6vs_gallery.json");
  std::stringstream text;
  text << in.rdbuf();
  auto doc = reddit::parse_document(text.str());
  // The thing is given a pointer into the parsed tree along with the document, whose first root
  // element is the listing that holds the post.
  reddit::Thing post(doc, &doc->root[0]["data"]["children"][0]);
  auto items = post::extract_post_media(post);
  // Stops the test on a wrong count, since the lines below index up to the third entry.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].detail, "Item 1 of 4, 128 by 128");
  EXPECT_EQ(items[0].caption, "");
  EXPECT_EQ(items[1].caption, "test.jpg");
  EXPECT_EQ(items[2].kind, "image");  // an animated image
  EXPECT_EQ(items[2].url, "https://i.redd.it/vkm62gm6i3c51.gif");
  // As in the table's gallery, an entry without a caption shows its outbound address.
  EXPECT_EQ(items[2].caption, "https://example.com");
  for (const auto& m : items) EXPECT_EQ(m.url.find("&amp;"), std::string::npos);
}

TEST(PostMedia, ColumnLabels) {
  EXPECT_EQ(post::media_type_label("image"), "Image");
  EXPECT_EQ(post::media_type_label("media"), "Media");
  // The replacement wording belongs to the label only; the extracted item keeps its caption empty,
  // as the corpus gallery's first entry shows.
  EXPECT_EQ(post::media_caption_label(item("link", "u", "", "")), "No caption supplied");
  EXPECT_EQ(post::media_caption_label(item("link", "u", "Cap", "")), "Cap");
}

}  // namespace
