/*
 * Rewrites text one character for one, so the length never changes, and leaves braces and angle
 * brackets only in the item elements that markupMessage copies whole.
 */
#include "gui/richtext/MarkupText.h"

#include <cctype>

namespace RichText {

namespace {

char rewrite(char c) {
    if (c == '{' || c == '<') return '[';
    if (c == '}' || c == '>') return ']';
    return c;
}

/// Length of an item element ("{item N}" or "{item N,caption}") starting at `pos`; 0 when the
/// text there is not one.
std::size_t itemElementLength(const std::string& text, std::size_t pos) {
    static const std::string kOpen = "{item ";
    if (text.compare(pos, kOpen.size(), kOpen) != 0) return 0;
    std::size_t i = pos + kOpen.size();
    const std::size_t digitsStart = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == digitsStart || i >= text.size()) return 0;
    if (text[i] == ',') {
        ++i;
        while (i < text.size() && text[i] != '}') {
            const char c = text[i];
            // A bracket inside the caption disqualifies the whole element, so a kept element
            // cannot carry a second opener.
            if (c == '{' || c == '<' || c == '>') return 0;
            ++i;
        }
        if (i >= text.size()) return 0;
    }
    if (text[i] != '}') return 0;
    // The length counts both braces: "{item 12}" gives 9. An empty caption passes, as in "{item
    // 5,}".
    return i + 1 - pos;
}

}  // namespace

std::string markupPlain(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = rewrite(c);
    return out;
}

std::string markupNick(const std::string& nick) {
    std::string out = nick;
    for (char& c : out) c = c == ',' ? '.' : rewrite(c);
    return out;
}

std::string markupMessage(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t item = itemElementLength(text, i)) {
            out.append(text, i, item);
            i += item;
            continue;
        }
        // Only one character is consumed here, so "{item x}" becomes "[item x]" and a well-formed
        // item later on is still found.
        out += rewrite(text[i++]);
    }
    return out;
}

}  // namespace RichText
