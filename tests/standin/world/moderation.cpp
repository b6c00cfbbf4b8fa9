// Moderation: reports.
#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

void World::report(const std::string& fullname, const std::string& reason) {
  json& d = data_of(fullname);
  if (!d.contains("user_reports") || !d["user_reports"].is_array())
    d["user_reports"] = json::array();
  d["user_reports"].push_back({reason, 1});
}

}  // namespace standin
