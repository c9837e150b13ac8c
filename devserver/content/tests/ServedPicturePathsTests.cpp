// Every picture the served tables name is there for the client to draw: a path under "static/" is
// a frame of an installed atlas (the GUI atlas, a language's atlas) or an installed or served
// file, any other path a file of the served content. The walk reads every member of every record
// of every table, nested ones too, so that a picture field added later is checked as well.

#include "devserver/content/tests/GeneratedContentFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/WorldFacts.h"

namespace qm::test {
namespace {

using namespace generated;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// A picture path as the client requests it: a served text ending in a picture file's extension.
bool isPicturePath(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return endsWith(text, ".png") || endsWith(text, ".jpg") || endsWith(text, ".jpeg");
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// The frames of the installed atlases, every language's.
const std::set<std::string>& atlasFrames() {
    static const std::set<std::string> frames = [] {
        std::set<std::string> all = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
        for (const char* lang : devcontent::kLanguages) {
            const std::set<std::string> locale =
                frameNames(readBytes(bin() + "/static/data/atlas_locale_" + std::string(lang) + ".plist"));
            all.insert(locale.begin(), locale.end());
        }
        return all;
    }();
    return frames;
}

/// Whether the client finds the picture: a frame or an installed file for "static/", else a
/// served file.
bool pictureExists(const std::string& path) {
    if (path.rfind("static/", 0) == 0)
        return atlasFrames().count(path) > 0 || fileExists(bin() + "/" + path) ||
               fileExists(bin() + "/devserver/content/" + path);
    return fileExists(bin() + "/devserver/content/" + path);
}

/// The picture paths of a value and everything it holds, each with where it stands
/// ("table/record/field...").
void collectPictures(const core::Amf& value, const std::string& at,
                     std::vector<std::pair<std::string, std::string>>& out) {
    if (value.isString()) {
        const std::string text = value.toString();
        if (isPicturePath(text)) out.emplace_back(at, text);
        return;
    }
    for (const auto& [key, member] : value.members()) collectPictures(member, at + "/" + key, out);
    int index = 0;
    for (const core::Amf& element : value.elements()) collectPictures(element, at + "/" + std::to_string(index++), out);
}

TEST(GeneratedContent, EveryPictureTheServedTablesNameExists) {
    ASSERT_FALSE(atlasFrames().empty());
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const devcontent::TableKey& key : devcontent::tableKeys()) {
        const std::string file = devcontent::tableFile(key.key, "ru");
        if (!fileExists(bin() + "/devserver/content/" + file)) continue;
        collectPictures(load(file), key.key, pictures);
    }
    // The tables name hundreds of pictures: a walk that found few read the tables wrong.
    ASSERT_GT(pictures.size(), 100u);
    std::set<std::string> missing;
    for (const auto& [at, path] : pictures)
        if (!pictureExists(path)) missing.insert(path + " (" + at + ")");
    EXPECT_TRUE(missing.empty()) << "pictures the served tables name but the content lacks:\n"
                                 << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace qm::test
