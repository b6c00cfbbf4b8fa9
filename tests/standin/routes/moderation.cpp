// Moderation: reports on posts and comments.
#include <httplib.h>

#include "standin/routes/route.h"

namespace standin {
namespace {

void report(Call& c) {
  if (!c.known(c.arg("thing_id"))) return;
  c.w.report(c.arg("thing_id"), c.arg("reason"));
  c.no_errors();
}

}  // namespace

const Routes& moderation_routes() {
  static const Routes routes = {
      {Root::Api, "POST", "api/report", report},
  };
  return routes;
}

}  // namespace standin
