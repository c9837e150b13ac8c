// The tables' files and the languages' translations and configurations.

#include "devserver/content/ContentFiles.h"

#include <iterator>
#include <stdexcept>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::devcontent {

// An empty encoding counts as a failure and throws, so no empty table file is written and stamped.
// The bytes are returned as a string because StampBook::write takes one.
std::string encode(const core::Amf& value) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    if (bytes.empty()) throw std::runtime_error("a table cannot be encoded");
    return std::string(bytes.begin(), bytes.end());
}

// The empty language is enough here: tableFile uses it for "translation" alone, and buildTables
// leaves that key out. These writes come before writeConfigurations, which reads the resulting
// stamps back from the book.
void writeTables(StampBook& content, const std::map<std::string, core::Amf>& tables) {
    for (auto& [key, table] : tables) content.write(tableFile(key, ""), encode(table));
}

void writeConfigurations(StampBook& content, long long dataFilesStamp) {
    for (const char* lang : kLanguages) {
        // The translation goes first because its stamp is part of the configuration built below.
        const long long translationStamp =
            content.write(tableFile("translation", lang), encode(buildTranslation(lang)));
        core::Amf config(core::AmfKind::Array);
        core::Amf& settings = config["settings"];
        settings = core::Amf(core::AmfKind::Array);
        settings["pathAmfObjects"] = std::string(lang) + "/data/";
        settings["timezoneOffset"] = kServerTimezoneOffset;
        core::Amf& langs = settings["langs"];
        langs = core::Amf(core::AmfKind::Array);
        // Chat language id to language code.
        for (std::size_t i = 0; i < std::size(kLanguages); ++i) langs[std::to_string(i)] = kLanguages[i];
        core::Amf& templates = config["templates"];
        templates = core::Amf(core::AmfKind::Array);
        // Each table key gets an "mtime". Apart from the translation, the languages share one file
        // per table, so those stamps are the same in each configuration.
        for (const TableKey& k : tableKeys()) {
            const std::string key = k.key;
            const long long stamp =
                key == "translation" ? translationStamp : content.stampOf(tableFile(key, lang));
            templates[key]["mtime"] = static_cast<int>(stamp);
        }
        templates["dataFiles"]["mtime"] = static_cast<int>(dataFilesStamp);
        config["swf"] = core::Amf(core::AmfKind::Array);
        // Splits a movie's path into nested arrays: "a/b/c.swf" ends as
        // swf["a"]["b"]["c.swf"]["mtime"].
        for (const auto& movie : swfGraphicsMovies()) {
            core::Amf* node = &config["swf"];
            const std::string& path = movie.first;
            std::size_t begin = 0;
            for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', begin)) {
                core::Amf& child = (*node)[path.substr(begin, slash - begin)];
                // A folder node that is already an array is kept, so movies of the same folder
                // gather under it instead of replacing each other.
                if (child.kind != core::AmfKind::Array) child = core::Amf(core::AmfKind::Array);
                node = &child;
                begin = slash + 1;
            }
            (*node)[path.substr(begin)]["mtime"] = static_cast<int>(content.stampOf("swf/" + path));
        }
        // Written last, when all the stamps it carries are known.
        content.write(std::string(lang) + "/Config.amf", encode(config));
    }
}

}  // namespace qm::devcontent
