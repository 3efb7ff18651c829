// The one top-level handler for errors nobody caught: the message goes to
// standard error, in the window modes an error box shows it as well, and the
// process ends with exit status 1.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace diradev {

// Routes exceptions that escape everything (std::terminate) to the reporter.
void InstallCrashReporter();

// Whether the error box is shown (the saver's window modes).
void SetCrashReporterWindowMode(bool on);
bool CrashReporterWindowMode();

// The error box's caption: the application's title (TApplication keeps it
// here, since the box may come after the application has gone).
void SetCrashReporterTitle(const std::string& title);

// Shows the error box; replaceable so that tests need no one to click it.
using TErrorBoxFunction = void (*)(const std::string& message);
void SetCrashReporterErrorBox(TErrorBoxFunction box); // null: the standard box

// The message of an exception (Windows-1252 for our own errors).
std::string ExceptionMessage(std::exception_ptr error);

[[noreturn]] void ReportFatalError(std::exception_ptr error);
[[noreturn]] void ReportFatalError(const std::string& message);

// Runs the program's body; an exception it lets out is reported.
int RunWithCrashReporter(const std::function<int()>& body);

} // namespace diradev
