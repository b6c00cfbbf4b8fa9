# Shared by the scripts: installs missing Debian packages, configures, builds.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${OLVO_BUILD_DIR:-$ROOT/build}

# What the program needs to build (scripts/run installs only these and RUN_PACKAGES).
BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache lld
  libwxgtk3.2-dev libgtk-3-dev libcurl4-openssl-dev nlohmann-json3-dev libgumbo-dev
  libpcre2-dev libhunspell-dev hunspell-en-us hunspell-es hunspell-fr hunspell-pt-pt
  hunspell-de-de hunspell-ru zlib1g-dev libopencv-dev libsdl2-mixer-dev libspeechd-dev
  libespeak-ng-dev libssl-dev
)
RUN_PACKAGES=(speech-dispatcher xdg-utils)
# What the tests, the stand-in servers and the benchmarks add: to build, then to run.
TEST_BUILD_PACKAGES=(libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev)
TEST_PACKAGES=(xvfb xauth dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
               speech-dispatcher libglib2.0-bin openbox)

# install_missing PACKAGE...: apt-get only when something is missing, never asking.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_olvo [TARGET...]: configures, then builds the targets given (everything without one).
build_olvo() {
  local jobs targets=()
  jobs=${OLVO_JOBS:-$(nproc)}
  [ $# -gt 0 ] && targets=(--target "$@")
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT}
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j "$jobs" "${targets[@]}"
}
