# Every dependency comes from a Debian package; see README.md for the list.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer sdl2)
pkg_check_modules(SPEECHD REQUIRED IMPORTED_TARGET speech-dispatcher)
pkg_check_modules(ESPEAKNG REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(OpenCV REQUIRED COMPONENTS core imgproc imgcodecs)
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
# The tests, the stand-in servers and the benchmarks need three packages more, which the
# program itself never does: scripts/run builds without them (see OLVO_TESTS).
find_package(GTest QUIET)
find_package(benchmark QUIET)
find_path(HTTPLIB_INCLUDE_DIR httplib.h)
# The Debian package builds the library once; its pkg-config file carries the matching flags.
pkg_check_modules(HTTPLIB QUIET IMPORTED_TARGET cpp-httplib)
set(OLVO_TESTS ON)
if(NOT GTest_FOUND OR NOT HTTPLIB_INCLUDE_DIR OR NOT HTTPLIB_FOUND)
  set(OLVO_TESTS OFF)
  message(STATUS "GoogleTest or cpp-httplib missing: the program alone (scripts/test installs them)")
endif()

# wxWidgets as imported targets: wx::base carries no GUI library, wx::gui adds core.
add_library(wx_base_only INTERFACE)
add_library(wx_gui INTERFACE)
set(_wx_defs ${wxWidgets_DEFINITIONS})
execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --cxxflags base
                OUTPUT_VARIABLE _wx_base_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --libs base
                OUTPUT_VARIABLE _wx_base_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_wx_base_flags UNIX_COMMAND "${_wx_base_flags}")
separate_arguments(_wx_base_libs UNIX_COMMAND "${_wx_base_libs}")
target_compile_options(wx_base_only INTERFACE ${_wx_base_flags})
target_link_libraries(wx_base_only INTERFACE ${_wx_base_libs})
target_include_directories(wx_gui SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(wx_gui INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(wx_gui INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(wx_gui INTERFACE ${wxWidgets_LIBRARIES} PkgConfig::GTK3)
