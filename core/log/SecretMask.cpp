#include "core/log/SecretMask.h"

#include "core/amf/Amf.h"

#include <cstddef>
#include <vector>

namespace Varnok {
namespace Log {

const char* const kMaskedValue = "********";

namespace {

constexpr int kMaxDepth = 64;

std::string lowerAscii(const std::string& text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(c == '+' ? ' ' : c);
    }
    return out;
}

// Masks within the value (a copy the caller owns). The children are collected first and
// changed afterwards, so no member list is changed while it is walked; members are reached
// through the list itself, never looked up by key, so each one is masked wherever it sits.
void maskInPlace(core::Amf& value, int depth) {
    if (!value.isArray()) return;
    if (depth >= kMaxDepth) {
        value.setString(kMaskedValue);
        return;
    }
    std::vector<core::Amf*> secrets;
    std::vector<core::Amf*> children;
    for (const auto& member : value.members()) {
        // The value is ours and not const: its members may be changed in place.
        core::Amf* child = const_cast<core::Amf*>(&member.second);
        if (isSecretName(member.first))
            secrets.push_back(child);
        else if (child->isArray())
            children.push_back(child);
    }
    for (const core::Amf& element : value.elements())
        if (element.isArray()) children.push_back(const_cast<core::Amf*>(&element));
    for (core::Amf* secret : secrets) secret->setString(kMaskedValue);
    for (core::Amf* child : children) maskInPlace(*child, depth + 1);
}

bool isSeparator(char c, const char* separators) {
    for (const char* s = separators; *s; ++s) {
        if (c == *s) return true;
    }
    return false;
}

// Rewrites each name=value piece between separators; `maskAll` masks every value.
std::string maskPairs(const std::string& text, const char* separators, bool maskAll) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !isSeparator(text[end], separators)) ++end;
        std::string piece = text.substr(pos, end - pos);
        std::size_t eq = piece.find('=');
        if (eq != std::string::npos) {
            std::string name = piece.substr(0, eq);
            bool secret = maskAll || isSecretName(percentDecode(name));
            if (secret) piece = name + "=" + kMaskedValue;
        }
        out += piece;
        if (end >= text.size()) break;
        out.push_back(text[end]);
        pos = end + 1;
    }
    return out;
}

}  // namespace

bool isSecretName(const std::string& name) {
    static const char* const kParts[] = {"password", "passwd", "token",      "resetcode",
                                         "cookie",   "secret", "sessionkey", "session_key"};
    std::string lower = lowerAscii(name);
    // Surrounding blanks (as in "a=b; c=d") do not hide a name.
    std::size_t first = lower.find_first_not_of(" \t\r");
    std::size_t last = lower.find_last_not_of(" \t\r");
    lower = first == std::string::npos ? std::string() : lower.substr(first, last - first + 1);
    if (lower == "key") return true;
    for (const char* part : kParts) {
        if (lower.find(part) != std::string::npos) return true;
    }
    return false;
}

core::Amf maskSecrets(const core::Amf& value) {
    core::Amf copy(value);
    maskInPlace(copy, 0);
    return copy;
}

std::string maskFormText(const std::string& text) {
    return maskPairs(text, "&\r\n", false);
}

std::string maskCookieText(const std::string& text) {
    return maskPairs(text, ";\r\n", true);
}

}  // namespace Log
}  // namespace Varnok
