// Telling the user why an operation failed, and the developer's error log.
#pragma once

#include <wx/string.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

// Explains a caught failure in an information box (spoken instead when the user chose so),
// after the caller's own sentence `msg`, and sends it to the error log first when its kind is
// worth reporting and the user allows reports. Never throws; returns once the box is closed.
// Called off the GUI thread, it describes the failure there and shows the box later on the GUI
// thread.
void send_error2(const std::exception& error, const wxString& msg);
void send_error2(std::exception_ptr error, const wxString& msg);

// Sends `e` to the developer's error log when the user allows reports, then writes it to
// standard output. Credentials are removed first. Throws ErrorLogFailure when the log cannot be
// reached or no web service is configured; a completed request counts whatever its reply.
// A null `e` sends the form without its field. Any thread.
void send_error(const std::optional<std::string>& e);

struct ErrorLogFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Makes sure the configured client secret never reaches a report.
void protect_configured_secrets();

// Makes the titles of send_error2 repeatable (tests).
void seed_error_titles(unsigned seed);

// Seconds the error log and the crash report may take.
inline constexpr double kReportTimeout = 10;
