#include "platform/config.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <iterator>
#include <stdexcept>

#include "platform/folders.h"

namespace platform {
namespace fs = std::filesystem;

std::string find_config_file() {
  if (const char* named = std::getenv("OLVO_CONFIG"); named && *named) return named;
  std::error_code ec;
  if (fs::is_regular_file("olvo.json", ec)) return "olvo.json";
  fs::path user = user_config_dir() / "olvo" / "olvo.json";
  if (fs::is_regular_file(user, ec)) return user.string();
  return {};
}

Config parse_config(const std::string& json_text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json_text);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error("it is not valid JSON (" + std::string(e.what()) + ")");
  }
  if (!doc.is_object()) throw std::runtime_error("it does not hold a JSON object");
  Config c;
  const std::pair<const char*, std::string*> fields[] = {
      {"reddit_web_root", &c.reddit_web_root}, {"reddit_api_root", &c.reddit_api_root},
      {"client_id", &c.client_id},             {"client_secret", &c.client_secret},
      {"redirect_uri", &c.redirect_uri},       {"service_root", &c.service_root}};
  for (auto& [key, target] : fields) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) continue;
    if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    *target = it->get<std::string>();
  }
  // Roots are joined with paths that start with "/".
  for (std::string* root : {&c.reddit_web_root, &c.reddit_api_root, &c.service_root}) {
    while (!root->empty() && root->back() == '/') root->pop_back();
  }
  return c;
}

ConfigLoad load_config_file(const std::string& path) {
  ConfigLoad out;
  if (path.empty()) return out;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    // Only a file named on purpose is worth a word when it is not there.
    if (const char* named = std::getenv("OLVO_CONFIG"); named && path == named) {
      out.error = "The configuration file " + path + " does not exist; using the defaults.";
    }
    return out;
  }
  out.path = path;
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) {
    out.error = "The configuration file " + path + " could not be read; using the defaults.";
    return out;
  }
  try {
    out.config = parse_config(text);
  } catch (const std::exception& e) {
    out.error = "The configuration file " + path + " was ignored because " + e.what() +
                "; using the defaults.";
  }
  return out;
}

namespace {
std::mutex config_mutex;
bool config_loaded = false;
Config current_config;
std::string current_error;

void ensure_loaded() {
  if (config_loaded) return;
  config_loaded = true;
  ConfigLoad load = load_config_file(find_config_file());
  current_config = load.config;
  current_error = load.error;
  if (!current_error.empty()) std::cerr << current_error << std::endl;
}
}  // namespace

const Config& config() {
  std::lock_guard lock(config_mutex);
  ensure_loaded();
  return current_config;
}

const std::string& config_error() {
  std::lock_guard lock(config_mutex);
  ensure_loaded();
  return current_error;
}

void set_config(const Config& config) {
  std::lock_guard lock(config_mutex);
  config_loaded = true;
  current_config = config;
  current_error.clear();
}

}  // namespace platform
