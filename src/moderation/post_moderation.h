// The moderator part of the post screen: its "Moderator Actions." menu, which hands the open
// post to the moderator dialogs or switches one of its marks.
#pragma once

#include "core/mywin_part.h"
#include "moderation/logic/mod_choices.h"

namespace reddit {
class Thing;
}

class PostModeration : public MywinPart<PostModeration> {
 public:
  // "Moderator Actions.": the menu for the open post as it was fetched; each row runs the
  // action it was built with on that post.
  void modactioncontext();
  // Runs `action` on `item`: a dialog, or one mark confirmed under "All done.".
  void modcon(moderation::ModAction action, const reddit::Thing& item);
};
