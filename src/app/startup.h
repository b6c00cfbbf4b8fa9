// Starting the program: data files, sound, data folder, main window, start-up sound, update
// check, tray icon and the account screen.
#pragma once

#include <string>

// With OLVO_TRACE_STARTUP set, writes "startup: <step> <steady clock in ns>" on standard error,
// for the start-up benchmark; nothing otherwise.
void startup_step(const char* step);

// What runs before the GUI starts: the speech, sound, notification and shell back ends, and
// whether text recognition is available.
void prepare_program();

// Sets ocr_enabled: images can be decoded and a web service is configured to read them.
void detect_text_recognition();

// The data folder: "accounts" when the working folder has it (portable use), else
// "Olvo for Reddit" under the user's data directory.
std::string choose_data_folder();

// The start-up, once the wx application exists. False when the program must end without running
// the event loop (the data folder could not be made). A missing or malformed table.json or
// prefs.json throws, for the crash reporter.
bool start_program();

// SIGTERM and SIGINT close the main window as the user closing it does (after log-in the
// account is saved), from the event loop. Until the window exists, and while a start-up
// message box waits, they end the process.
void close_on_end_signals();

// The main window's title.
std::string window_title();
