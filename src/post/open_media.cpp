// Opening a post's media entries: the image viewer, the maker's player, the default handler.
#include <memory>

#include "core/main_window.h"
#include "platform/shell.h"
#include "post/logic/media_player.h"
#include "post/post_screens.h"
#include "post/screens/image_viewer.h"

void PostScreens::open_post_media(int row) {
  if (row < 0 && media_list) row = media_list->ItemToRow(media_list->GetCurrentItem());
  if (row < 0 || static_cast<std::size_t>(row) >= post_media.size()) return;
  const post::MediaItem item = post_media[static_cast<std::size_t>(row)];
  if (item.kind == "image") {
    MediaImageDialog viewer(&window(), item);
    viewer.ShowModal();
    return;
  }
  if (item.kind == "audio" || item.kind == "video") {
    // The player, like the default handler, only ever gets a web address.
    const std::optional<std::string> url = platform::checked_url(item.url);
    const std::optional<std::string> player = post::check_velloro_installation();
    if (url && player && platform::shell()->spawn(post::player_command(*player, *url))) return;
  }
  platform::open_url(item.url);
}
