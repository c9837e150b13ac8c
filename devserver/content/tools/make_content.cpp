// make_content: writes the development content and the installation files.
//   make_content --resource_root=DIR --content=DIR [--size=large]
//                [--fields=FILE] [--font=FILE] [--cjk_font=FILE] [--test_tone=FILE]
//                [--bank_mode=TEXT]   the bank's purchase page: "en" (default) the card page, else the mobile page
// Prints the number of files, their size, how many changed and the time taken.
// Exit code 0 on success, 2 on a bad command line, 1 when writing fails.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "devserver/content/ContentWriter.h"

int main(int argc, char** argv) {
    qm::devcontent::GenerateOptions options;
    options.fieldsFile = QM_CONTENT_FIELDS_FILE;
    options.font = QM_CONTENT_FONT_FILE;
    options.cjkFont = QM_CONTENT_CJK_FONT_FILE;
    options.testTone = QM_CONTENT_TEST_TONE_FILE;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&arg](const char* name, std::string& out) {
            const std::string prefix = std::string("--") + name + "=";
            if (arg.rfind(prefix, 0) != 0) return false;
            out = arg.substr(prefix.size());
            return true;
        };
        std::string size;
        if (value("resource_root", options.resourceRoot) || value("content", options.contentDir) ||
            value("fields", options.fieldsFile) || value("font", options.font) ||
            value("cjk_font", options.cjkFont) || value("test_tone", options.testTone) ||
            value("bank_mode", options.bankMode))
            continue;
        if (value("size", size) && (size == "large" || size == "small")) {
            options.large = size == "large";
            continue;
        }
        std::cerr << "make_content: unknown option " << arg << '\n';
        return 2;
    }
    if (options.resourceRoot.empty() || options.contentDir.empty()) {
        std::cerr << "make_content: --resource_root and --content are required\n";
        return 2;
    }
    std::string error;
    qm::devcontent::GenerateSummary summary;
    const auto started = std::chrono::steady_clock::now();
    if (!qm::devcontent::generate(options, error, &summary)) {
        std::cerr << "make_content: " << error << '\n';
        return 1;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("make_content: %lld files, %.1f MB (%lld written) in %.2f s\n", summary.files,
                static_cast<double>(summary.bytes) / (1024.0 * 1024.0), summary.written,
                static_cast<double>(ms) / 1000.0);
    return 0;
}
