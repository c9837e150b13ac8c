/*
 * Checks that parsePlist turns a property list into nested dictionaries of boost::any values, and
 * that odd input yields fewer entries instead of a failure. parseText wraps a text as data for the
 * parser; text and dict then look a value up by key and type. The kAtlas sample serves both the
 * detailed content test and the truncation test, so a change to it affects both.
 */
#include "base/CCData.h"
#include "core/utils/Plist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Utils::PlistDict;
using Utils::PlistDictPtr;
using Utils::PlistStringArrayPtr;

PlistDictPtr parseText(const std::string& text) {
    return Utils::parsePlist(cocos2d::CCData::createWithCopy(text.data(), text.size()));
}

// The pointer form of any_cast gives null on a wrong type instead of throwing. The two markers
// keep a missing key and a non-text value apart from a stored empty text.
std::string text(const PlistDict& d, const std::string& key) {
    auto it = d.find(key);
    if (it == d.end()) return "(missing)";
    const std::string* s = boost::any_cast<std::string>(&it->second);
    return s ? *s : "(not text)";
}

// A missing key and a value of another type both give null, so callers assert the result before
// dereferencing it.
PlistDictPtr dict(const PlistDict& d, const std::string& key) {
    auto it = d.find(key);
    if (it == d.end()) return nullptr;
    const PlistDictPtr* p = boost::any_cast<PlistDictPtr>(&it->second);
    return p ? *p : nullptr;
}

const char* const kAtlas =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "  <key>frames</key>\n"
    "  <dict>\n"
    "    <key>hero.png</key>\n"
    "    <dict>\n"
    "      <key>frame</key><string>{{2,4},{30,40}}</string>\n"
    "      <key>rotated</key><false/>\n"
    "      <key>trimmed</key><true/>\n"
    "      <key>aliases</key><array><string>alias1.png</string><string>alias2.png</string></array>\n"
    "      <key>mixed</key><array><string>a</string><dict/></array>\n"
    "      <key>empty</key><array/>\n"
    "    </dict>\n"
    "  </dict>\n"
    "  <key>metadata</key>\n"
    "  <dict>\n"
    "    <key>format</key><integer>42</integer>\n"
    "    <key>scale</key><real>0.50</real>\n"
    "    <key>name</key><string/>\n"
    "    <key>cdata</key><string><![CDATA[hidden]]></string>\n"
    "    <key>split</key><string>before<!-- c -->after</string>\n"
    "    <key>format</key><integer>7</integer>\n"
    "    <Key>upper</Key><string>skipped</string>\n"
    "    <DICT><key>x</key><string>y</string></DICT>\n"
    "    <date>2014-01-01</date>\n"
    "  </dict>\n"
    "</dict>\n"
    "</plist>\n";

TEST(Plist, AtlasFrameList) {
    PlistDictPtr root = parseText(kAtlas);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->size(), 2u);
    PlistDictPtr frames = dict(*root, "frames");
    ASSERT_TRUE(frames);
    PlistDictPtr hero = dict(*frames, "hero.png");
    ASSERT_TRUE(hero);
    EXPECT_EQ(text(*hero, "frame"), "{{2,4},{30,40}}");
    // Booleans are stored as the texts "0" and "1", not as bool.
    EXPECT_EQ(text(*hero, "rotated"), "0");
    EXPECT_EQ(text(*hero, "trimmed"), "1");

    auto it = hero->find("aliases");
    ASSERT_NE(it, hero->end());
    const PlistStringArrayPtr* aliases = boost::any_cast<PlistStringArrayPtr>(&it->second);
    // Two checks: the any must hold this pointer type, and the shared pointer inside must not be
    // null.
    ASSERT_TRUE(aliases && *aliases);
    EXPECT_EQ(**aliases, (std::vector<std::string>{"alias1.png", "alias2.png"}));
    EXPECT_EQ(hero->count("mixed"), 0u);  // not all texts: skipped
    // An empty array is kept as an empty list, unlike the mixed one, which leaves no entry at all.
    it = hero->find("empty");
    ASSERT_NE(it, hero->end());
    EXPECT_TRUE(boost::any_cast<PlistStringArrayPtr>(it->second)->empty());

    PlistDictPtr meta = dict(*root, "metadata");
    ASSERT_TRUE(meta);
    EXPECT_EQ(text(*meta, "format"), "42");  // numbers stay text; the first value wins
    EXPECT_EQ(text(*meta, "scale"), "0.50");
    EXPECT_EQ(text(*meta, "name"), "");
    // A CDATA section adds no text, yet the key is still stored; in "split" only the text ahead of
    // the comment is taken.
    EXPECT_EQ(text(*meta, "cdata"), "");
    EXPECT_EQ(text(*meta, "split"), "before");
    // <Key> is not taken as a key, so its text "skipped" meets the earlier key "format", which
    // already holds 42.
    EXPECT_EQ(text(*meta, "upper"), "(missing)");
    // The <DICT> element is skipped, so the last key stays "format" and its value is kept.
    EXPECT_EQ(meta->size(), 5u);
}

TEST(Plist, OuterElementsAnyCaseAndOddInputs) {
    // Letter case is ignored for the outer plist and dict only; inside the dictionary, <Key> and
    // <DICT> are skipped, as the atlas test shows.
    PlistDictPtr d = parseText("<PLIST><Dict><key>a</key><string>b</string></Dict></PLIST>");
    ASSERT_TRUE(d);
    EXPECT_EQ(text(*d, "a"), "b");

    // No data and empty data give a null result, whereas unusable but non-empty text gives an
    // empty dictionary.
    EXPECT_FALSE(Utils::parsePlist(nullptr));
    EXPECT_FALSE(Utils::parsePlist(cocos2d::CCData::create()));

    // The last two samples are well-formed: their values have no key or an empty one, or sit
    // outside a dict, and are dropped.
    for (const char* junk :
         {"not xml at all", "<plist><dict><key>a</key><string>&bad;</string></dict></plist>",
          "<other><dict/></other>", "<plist><string>v</string><key/><string>w</string></plist>",
          "<plist><dict><string>no key</string><key></key><string>w</string></dict></plist>"}) {
        PlistDictPtr p = parseText(junk);
        ASSERT_TRUE(p) << junk;
        EXPECT_TRUE(p->empty()) << junk;
    }
}

TEST(Plist, TruncatedListsNeverFail) {
    const std::string doc(kAtlas);
    // Cuts at every third length fall inside tags, attributes and texts. Length 0 only has to
    // return, since its result may be null.
    for (size_t n = 0; n <= doc.size(); n += 3) {
        PlistDictPtr p = parseText(doc.substr(0, n));
        if (n > 0) {
            EXPECT_TRUE(p);
        }
    }
}

}  // namespace
