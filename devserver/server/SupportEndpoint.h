#pragma once
// The support endpoint of the double ("/support/report"): a multipart POST of the support form's
// text fields, each of the twelve names at most once and no file part, is stored as
// "support/<n>.amf" in the data folder (owner-only) and answered 200 "OK"; anything else is 400.
// With a forced status (--support_status) the report is answered that status and not stored.

#include <string>

#include "devserver/net/HttpServer.h"

namespace qm::devserver {

constexpr const char* kSupportReportRoute = "/support/report";
/// The most reports the folder keeps (each up to the body limit); past it a report is answered
/// 500 and not stored.
constexpr int kSupportReportsKept = 1000;
/// The most bytes the stored reports take together; a report that would pass it is answered 500
/// and not stored.
constexpr long long kSupportFolderBytes = 64LL * 1024 * 1024;

struct SupportOutcome {
    int status = 400;
    std::string body;
    /// The log line: the report's number, its size and the guest flag, never a field's text.
    std::string logLine;
};

/// Decides and stores one request; `forcedStatus` 0 when off; `dataDir` empty stores nothing
/// (and answers 500).
SupportOutcome handleSupportReport(const servernet::HttpRequest& request, const std::string& dataDir,
                                   int forcedStatus);

}  // namespace qm::devserver
