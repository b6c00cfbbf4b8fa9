// The inbox: messages and comment replies, and marking them read.
#include <httplib.h>

#include "standin/routes/route.h"

namespace standin {
namespace {

void unread(Call& c) { c.list(c.w.inbox(true)); }
void inbox(Call& c) { c.list(c.w.inbox(false)); }

void read_message(Call& c) {
  for (const auto& id : split(c.arg("id"), ','))
    if (c.w.exists(id)) c.w.set_read(id, true);
  c.send(200, nlohmann::json::object());
}

}  // namespace

const Routes& inbox_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "message/unread", unread},
      {Root::Api, "GET", "message/inbox|messages", inbox},
      {Root::Api, "POST", "api/read_message", read_message},
  };
  return routes;
}

}  // namespace standin
