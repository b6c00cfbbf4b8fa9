// The installer download against a plain libcurl transfer of the same 200 MiB from the
// loopback stand-in of the web service: the download streams the body into its file in whole
// mebibytes and must keep at least half the plain transfer's throughput, and its peak memory
// must grow by less than 32 MiB (the body is never held whole).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "reddit/curl_library.h"
#include "services/logic/installer_download.h"
#include "standin/webservice_standin.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kSize = 200u << 20;
const std::string kPath = "/download.php?file=bench setup.deb";

standin::WebService& service() {
  static standin::WebService* s = [] {
    auto* web = new standin::WebService;
    standin::WebAnswer a;
    a.body = std::make_shared<const std::string>(kSize, '\x5a');
    web->answer(kPath, a);
    return web;
  }();
  return *s;
}

std::string url() { return service().root() + "/download.php?file=bench%20setup.deb"; }

// Resident-set figures of this process, in kB.
long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

void BM_PlainCurlIntoNothing(benchmark::State& state) {
  const auto* lib = reddit::http::curl_library();
  CURL* curl = lib->easy_init();
  const std::string address = url();
  for (auto _ : state) {
    lib->easy_reset(curl);
    lib->easy_setopt(curl, CURLOPT_URL, address.c_str());
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    if (lib->easy_perform(curl) != CURLE_OK) state.SkipWithError("transfer failed");
  }
  lib->easy_cleanup(curl);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_InstallerDownload(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / "olvo-bench-download";
  fs::create_directories(folder);
  services::InstallerDownload what;
  what.installer_url = url();
  what.folder = folder;
  what.name = "bench setup.deb";
  long grown_kb = 0;
  for (auto _ : state) {
    // An old file of the same name is not part of the download.
    state.PauseTiming();
    fs::remove(folder / "bench.part");
    state.ResumeTiming();
    services::DownloadSlots slots;
    reset_peak();
    const long before = status_kb("VmRSS:");
    if (services::receive_installer(what, slots, folder / "bench.part") != 0)
      state.SkipWithError("download failed");
    grown_kb = std::max(grown_kb, status_kb("VmHWM:") - before);
  }
  fs::remove_all(folder);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
  state.counters["peak_growth_MiB"] = static_cast<double>(grown_kb) / 1024.0;
}

BENCHMARK(BM_PlainCurlIntoNothing)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_InstallerDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
