// A private data folder, a stand-in Reddit whose user is "bo:b", and helpers for account files.
#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"
#include "core/core_fixture.h"
#include "core/ui/report_list.h"
#include "harness/running_worker.h"
#include "platform/config.h"
#include "standin/server.h"

class AccountsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The world's user has a name with a character that no file name keeps, and no feed yet.
    nlohmann::json world;
    std::ifstream(standin::Server::default_world_file()) >> world;
    world["user"] = "bo:b";
    world["users"].push_back({{"name", "bo:b"}, {"link_karma", 5}, {"comment_karma", 7}});
    world["multis"] = nlohmann::json::array();
    const auto world_file = root_ / "world.json";
    std::ofstream(world_file) << world.dump();
    server = std::make_unique<standin::Server>(world_file.string());

    platform::Config c;
    c.reddit_web_root = server->web_root();
    c.reddit_api_root = server->api_root();
    c.client_id = standin::Server::kClientId;
    c.client_secret = standin::Server::kClientSecret;
    c.redirect_uri = standin::Server::kRedirectUri;
    platform::set_config(c);
    g.client_id = c.client_id;
    g.secret = c.client_secret;
    g.redirect_uri = c.redirect_uri;

    thread_pool.main.replace({});
    AccountScreens::login_clock = [this] { return clock_; };
    clock_ = local_time(11, 59);
  }

  void TearDown() override {
    harness::stop_workers();
    AccountScreens::login_clock = [] { return std::chrono::system_clock::now(); };
    CoreTest::TearDown();
    server.reset();
  }

  // Tomorrow at the given local time. The streams' first polls fall due at the log-in's time, so
  // that none starts while a test runs, whatever the hour, unless the test brings them on.
  static std::chrono::system_clock::time_point local_time(int hour, int minute) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    ++t.tm_mday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 0;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
  }

  // An account file as adding the account writes it, with a token the stand-in accepts;
  // `change` adjusts the settings first.
  std::string write_account(const std::string& name,
                            const std::function<void(Settings&)>& change = nullptr) {
    auto s = std::make_unique<Settings>();
    const std::string token = server->issue_refresh_token();
    s->refresh = accounts::compress_token(token);
    if (change) change(*s);
    accounts::write_account_file(accounts::account_file(g.path, name), accounts::make_record(*s));
    return token;
  }

  void touch(const std::string& name, const std::string& content = "") {
    std::ofstream(data_dir() / name, std::ios::binary) << content;
  }

 public:
  std::unique_ptr<standin::Server> server;
  std::chrono::system_clock::time_point clock_;
};
