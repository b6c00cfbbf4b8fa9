// The moderator part of the post screen: what the rows of its "Moderator Actions." menu
// (PostScreens::modactioncontext) do, handing the open post to the moderator dialogs or
// switching one of its marks.
#pragma once

#include "core/mywin_part.h"
#include "moderation/logic/mod_choices.h"

namespace reddit {
class Thing;
}

class PostModeration : public MywinPart<PostModeration> {
 public:
  // Runs `action` on `item`: a dialog, or one mark confirmed under "All done.".
  void modcon(moderation::ModAction action, const reddit::Thing& item);
};
