#pragma once
// A readable picture of a rich-text view for the tests: its lines top to bottom, each line's
// widgets (labels as their text, font, colour and place; other widgets by kind and place), then
// its links (parameters and hit rectangle); and the compact word form used by table tests.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"

namespace qm::test {

/// The line frames of the view's content in text order (the lowest order first).
inline std::vector<std::shared_ptr<GUIFrame>> richTextLines(const GUIRichTextView& view) {
    std::vector<std::shared_ptr<GUIFrame>> lines;
    const auto content = view.getContent();
    if (!content) return lines;
    for (const auto& child : content->getChildren())
        if (auto line = std::dynamic_pointer_cast<GUIFrame>(child)) lines.push_back(line);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a->getOrder() < b->getOrder(); });
    return lines;
}

/// The widgets of a line in placing order.
inline std::vector<std::shared_ptr<GUIWidget>> richTextWords(const GUIFrame& line) {
    return line.getChildren();
}

inline std::string describeParamValue(const boost::any& value);

inline std::string describeParams(const EventParams& params) {
    std::map<std::string, const boost::any*> sorted;
    for (const auto& entry : params) sorted[entry.first] = &entry.second;
    std::string out = "{";
    for (const auto& entry : sorted) {
        if (out.size() > 1) out += ", ";
        out += entry.first + ": " + describeParamValue(*entry.second);
    }
    return out + "}";
}

inline std::string describeParamValue(const boost::any& value) {
    if (const auto* s = boost::any_cast<std::string>(&value)) return "\"" + *s + "\"";
    if (const auto* i = boost::any_cast<int>(&value)) return std::to_string(*i);
    if (const auto* b = boost::any_cast<bool>(&value)) return *b ? "true" : "false";
    if (const auto* d = boost::any_cast<double>(&value)) return std::to_string(*d);
    if (const auto* p = boost::any_cast<EventParams>(&value)) return describeParams(*p);
    if (const auto* set = boost::any_cast<std::set<std::string>>(&value)) {
        std::string out = "[";
        for (const std::string& text : *set) out += (out.size() > 1 ? ", \"" : "\"") + text + "\"";
        return out + "]";
    }
    if (const auto* w = boost::any_cast<std::shared_ptr<GUIWidget>>(&value))
        return *w ? "<widget>" : "<null>";
    return "<" + std::string(value.type().name()) + ">";
}

/// "line N" blocks of one row per widget, then one row per link.
inline std::string dumpRichText(const GUIRichTextView& view) {
    std::ostringstream out;
    int index = 0;
    for (const auto& line : richTextLines(view)) {
        out << "line " << index++ << "\n";
        for (const auto& widget : richTextWords(*line)) {
            out << "  ";
            if (auto label = std::dynamic_pointer_cast<GUILabel>(widget)) {
                const cocos2d::ccColor3B c = label->getColor();
                out << "word \"" << label->getStoredText() << "\" " << label->getFontPath() << " ("
                    << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
            } else if (auto lazy = std::dynamic_pointer_cast<GUILazySprite>(widget)) {
                out << "picture " << lazy->getPath();
            } else if (auto frame = std::dynamic_pointer_cast<GUIFrame>(widget)) {
                out << "frame of " << frame->getChildCount();
            } else {
                out << "widget";
            }
            out << " @" << widget->getLeft() << "," << widget->getBottom() << "\n";
        }
    }
    for (const RichTextLink& link : view.getLinks()) {
        out << "link " << describeParams(link.m_params) << " [" << link.m_x << ", " << link.m_y << ", "
            << link.m_width << ", " << link.m_height << "]\n";
    }
    return out.str();
}

/// The words only: words of a line joined by one blank, lines by " / "; a widget that is not a
/// label shows as "#".
inline std::string richTextWordsText(const GUIRichTextView& view) {
    std::string out;
    bool firstLine = true;
    for (const auto& line : richTextLines(view)) {
        if (!firstLine) out += " / ";
        firstLine = false;
        bool firstWord = true;
        for (const auto& widget : richTextWords(*line)) {
            if (!firstWord) out += " ";
            firstWord = false;
            auto label = std::dynamic_pointer_cast<GUILabel>(widget);
            out += label ? label->getStoredText() : std::string("#");
        }
    }
    return out;
}

}  // namespace qm::test
