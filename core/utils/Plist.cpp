/*
 * Turns a property list's XML into a dictionary by walking the node tree. parsePlist finds the
 * outer dict, and fillDict pairs key elements with the values that follow, calling itself for
 * nested dicts and readStringArray for arrays. Element names are compared here with case, unlike
 * the lookups through findChild.
 */
#include "core/utils/Plist.h"

#include "base/CCData.h"
#include "core/utils/Xml.h"

#include <cstring>

namespace Utils {

namespace {

bool isTextElement(const char* name) {
    return std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
           std::strcmp(name, "real") == 0;
}

std::string firstText(const XmlNode& node) {
    const char* t = node.getText(0);
    return t ? std::string(t) : std::string();
}

// The array's texts when every element is a text element; null otherwise.
PlistStringArrayPtr readStringArray(const XmlNode& node) {
    auto out = std::make_shared<std::vector<std::string>>();
    const int n = node.childCount();
    out->reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        XmlNode child = node.getChildAt(i);
        const char* name = child.getName();
        // One other element, such as a dict, rejects the whole array.
        if (!name || !isTextElement(name)) return nullptr;
        out->push_back(firstText(child));
    }
    return out;
}

void fillDict(PlistDict& dict, const XmlNode& node) {
    // False until a key with text has been read; values met before that are dropped. A key element
    // without text clears it again.
    bool hasKey = false;
    std::string key;
    auto store = [&](boost::any value) {
        if (hasKey) dict.emplace(key, std::move(value));  // the first value under a key stays
    };
    const int n = node.childCount();
    for (int i = 0; i < n; ++i) {
        XmlNode child = node.getChildAt(i);
        const char* name = child.getName();
        if (!name) continue;
        if (std::strcmp(name, "key") == 0) {
            const char* t = child.getText(0);
            hasKey = t != nullptr;
            key = t ? t : "";
        } else if (isTextElement(name)) {
            store(firstText(child));
        } else if (std::strcmp(name, "false") == 0) {
            store(std::string("0"));
        } else if (std::strcmp(name, "true") == 0) {
            store(std::string("1"));
        } else if (std::strcmp(name, "dict") == 0) {
            // Checked before recursing, since store would drop the result anyway.
            if (!hasKey || dict.count(key)) continue;
            auto nested = std::make_shared<PlistDict>();
            fillDict(*nested, child);
            store(nested);
        } else if (std::strcmp(name, "array") == 0) {
            if (!hasKey || dict.count(key)) continue;
            if (PlistStringArrayPtr arr = readStringArray(child)) store(arr);
        }
    }
}

}  // namespace

PlistDictPtr parsePlist(std::shared_ptr<cocos2d::CCData> data) {
    if (!data || !data->getBytes() || data->getSize() == 0) return nullptr;
    auto dict = std::make_shared<PlistDict>();
    const size_t size = data->getSize();
    // Clamped because parseXml takes an int length and a larger size would not fit.
    const int length = size > 0x7fffffffu ? 0x7fffffff : static_cast<int>(size);
    XmlNode root = parseXml(data->getBytes(), length, "plist", nullptr);
    // Without a plist element root is empty, the lookup finds nothing and the dictionary stays
    // empty.
    XmlNode top = root.findChild("dict");
    if (!top.isEmpty()) fillDict(*dict, top);
    return dict;
}

}  // namespace Utils
