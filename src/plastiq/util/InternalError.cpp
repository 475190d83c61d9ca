#include "plastiq/util/InternalError.h"

#include "plastiq/util/OsVersionText.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include <windows.h>
#include <shellapi.h>

namespace {

// Where the pre-filled report mail goes.
constexpr const char* kReportMailAddress = "error-reports@orrintal.example";

struct ReportState {
    std::string programName;
    std::string log;
    InternalErrorPresenter presenter;
};

// Built on first use: a check may fail while other static objects are still being built.
ReportState& reportState()
{
    static ReportState state;
    return state;
}

// The mail link carries paths, the system description and the log: every byte
// outside the unreserved set is escaped so that none of it can end the body,
// add header fields or change what the shell opens.
std::string percentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

InternalErrorReport buildReport(const std::string& location, const std::string& osText)
{
    const std::string& programName = reportState().programName;
    const std::string& reportLog = reportState().log;
    InternalErrorReport report;
    report.caption = programName + " - Internal Error";
    report.boxText = "An error report has been generated and should be\n"
                     "sent by email to Orrintal.\n"
                     "Please choose 'send' once the email appears.\n\n" +
                     programName + "\n" + location + osText + reportLog +
                     "\n'OK'\t - continue the program\n"
                     "'Cancel'\t - stop the program and lose your work\n\n";

    // Vertical tab and NAK separate the body's sections (not CR LF).
    const std::string separator = "\x0b\x15";
    const std::string body = "\r\n" + location + separator + programName + separator + osText + separator + reportLog;
    report.mailLink = std::string("mailto:") + kReportMailAddress +
                      "?subject=" + percentEncode("Automated Error Report") + "&body=" + percentEncode(body);
    return report;
}

InternalErrorChoice showReport(const InternalErrorReport& report)
{
    const int answer = MessageBoxA(nullptr, report.boxText.c_str(), report.caption.c_str(), MB_OKCANCEL | MB_ICONHAND);
    // A missing mail program is no reason to fail the report: the result is ignored.
    ShellExecuteA(nullptr, "open", report.mailLink.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return answer == IDCANCEL ? InternalErrorChoice::Stop : InternalErrorChoice::Continue;
}

} // namespace

void internalError(const char* sourcePath, int line)
{
    std::ostringstream location;
    location << sourcePath << " : " << line << "\n";
    InternalErrorReport report = buildReport(location.str(), osVersionText());
    report.id = {sourcePath, line};
    const InternalErrorPresenter& presenter = reportState().presenter;
    const InternalErrorChoice choice = presenter ? presenter(report) : showReport(report);
    if (choice == InternalErrorChoice::Stop)
        std::exit(-1);
}

void internalErrorSetProgramName(const char* name)
{
    reportState().programName = name;
}

void internalErrorAppendLog(const std::string& text)
{
    reportState().log += text;
}

void internalErrorSetPresenter(InternalErrorPresenter newPresenter)
{
    reportState().presenter = std::move(newPresenter);
}
