// The content folder and the installation files: tables, configurations, data-file list,
// pictures and atlases, all written through the stamp book.

#include <ctime>
#include <map>
#include <stdexcept>

#include "devserver/content/ContentFiles.h"
#include "devserver/content/ContentPictures.h"

namespace qm::devcontent {

namespace {

// Runs the writing steps in dependency order and reports failure only by throwing, which
// generate() turns into its error text.
void writeContent(const GenerateOptions& options, StampBook& content, StampBook& install) {
    FieldCatalog fields;
    std::string error;
    if (!fields.load(options.fieldsFile, error)) throw std::runtime_error(error);
    std::map<std::string, core::Amf> tables = buildTables(fields, options.large);
    // Set before writeTables() below, so the option reaches the written settings table.
    tables["settings"]["bankMode"] = options.bankMode;
    const Ttf ttf;
    const ItemPictures itemPictureOf{tables.at("itemTpls"), options.font};

    writeInstallation(options, install);
    writeFightsAndMovies(options, itemPictureOf, content, install);
    core::Amf listed = writeListedFiles(content, install);
    writePictures(options, itemPictureOf, content);
    // Takes over the list by move, so `listed` must not be read afterwards; the returned stamp is
    // what writeConfigurations() needs, which fixes the order of the two calls.
    const long long dataFilesStamp = writeDataFileList(content, std::move(listed));
    writePayTypeLogos(content);
    writeTables(content, tables);
    writeConfigurations(content, dataFilesStamp);
}

}  // namespace

bool generate(const GenerateOptions& options, std::string& error, GenerateSummary* summary) {
    // A positive `now` is used as given, so 1000 stays 1000; zero or a negative value means the
    // system clock. Both books get this one value.
    const long long now = options.now > 0 ? options.now : static_cast<long long>(std::time(nullptr));
    try {
        StampBook content(options.contentDir, now);
        content.load();
        StampBook install(options.resourceRoot, now);
        writeContent(options, content, install);
        // Filled before the save, so the counts are set even when save() returns false; a throw
        // from writeContent() leaves the summary untouched.
        if (summary != nullptr) {
            summary->files = content.files() + install.files();
            summary->bytes = content.bytes() + install.bytes();
            summary->written = content.written() + install.written();
        }
        return content.save(error);
    } catch (const std::exception& e) {
        // Reached without content.save() having run if writeContent() threw.
        error = e.what();
        return false;
    }
}

}  // namespace qm::devcontent
