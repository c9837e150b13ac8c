/*
 * Parses XML text into a tree of reference-counted XmlRecord objects that callers see through
 * XmlNode handles. parseXml makes sure the text ends in zero bytes, then Reader::next splits it
 * into tokens and readElement recurses once per element, collecting attributes, texts and
 * children. Reader's pos, textStart, error and pendingEnd are shared by all recursion levels, so a
 * child leaves them ready for its parent. The tree copies what it keeps and does not refer to the
 * buffer afterwards.
 */
#include "core/utils/Xml.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Node records

namespace {

// Stored in the low two bits of an order entry, so a kind must stay below 4: child 2 is 8, text 1
// is 6.
enum OrderKind { kOrderChild = 0, kOrderText = 2, kOrderClear = 3 };

struct XmlClear {
    std::string content;
    const char* open;
    const char* close;
};

struct XmlAttribute {
    std::string name;
    std::string value;
    // False for a bare name without '='; getAttribute then returns null even though the entry
    // exists.
    bool hasValue;
};

}  // namespace

// One element, or the nameless record that holds the top level. Children, texts and clears live in
// separate lists; order keeps their sequence in the document.
struct XmlRecord {
    std::string name;
    bool hasName = false;
    bool isDeclaration = false;
    // Not counted, or parent and child would keep each other alive. release clears it when the
    // parent goes.
    XmlRecord* parent = nullptr;
    std::vector<XmlRecord*> children;  // one reference each
    std::vector<std::string> texts;
    std::vector<XmlClear> clears;
    std::vector<XmlAttribute> attributes;
    std::vector<int> order;  // index * 4 + kind
    int refCount = 0;
};

namespace {

void addRef(XmlRecord* r) {
    if (r) ++r->refCount;
}

void release(XmlRecord* r);

// Takes r out of its parent's lists and renumbers the order entries of later children. Removing
// child 1 from order 0, 4, 2, 8 drops the 4 and turns 8 into 4; the text entry 2 stays.
void detachFromParent(XmlRecord* r) {
    XmlRecord* p = r->parent;
    if (!p) return;
    for (size_t i = 0; i < p->children.size(); ++i) {
        if (p->children[i] != r) continue;
        p->children.erase(p->children.begin() + static_cast<long>(i));
        const int removed = static_cast<int>(i) * 4 + kOrderChild;
        for (size_t k = 0; k < p->order.size(); ++k) {
            if (p->order[k] == removed) {
                p->order.erase(p->order.begin() + static_cast<long>(k));
                // The erase moved the next entry to k. At 0 the unsigned k wraps and the loop's
                // ++k brings it back to 0.
                --k;
            } else if ((p->order[k] & 3) == kOrderChild && p->order[k] > removed) {
                p->order[k] -= 4;
            }
        }
        break;
    }
    r->parent = nullptr;
}

// Drops one reference and, with the last one, the record and its hold on each child. A child that
// an XmlNode still holds survives as the root of its own subtree.
void release(XmlRecord* r) {
    if (!r) return;
    if (--r->refCount > 0) return;
    detachFromParent(r);
    // Emptying the list and clearing parent first keeps the child's own release from searching
    // this dying record.
    std::vector<XmlRecord*> children;
    children.swap(r->children);
    for (XmlRecord* c : children) {
        c->parent = nullptr;
        release(c);
    }
    delete r;
}

int asciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Case-insensitive equality of two whole names.
bool namesEqual(const char* a, const char* b) {
    if (!a || !b) return false;
    while (*a && *b) {
        if (asciiLower(static_cast<unsigned char>(*a)) != asciiLower(static_cast<unsigned char>(*b)))
            return false;
        ++a;
        ++b;
    }
    return *a == *b;
}

// Case-insensitive: does text start with prefix? Stops at the text's zero byte.
bool startsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++prefix, ++text) {
        if (*text == '\0') return false;
        if (asciiLower(static_cast<unsigned char>(*text)) != asciiLower(static_cast<unsigned char>(*prefix)))
            return false;
    }
    return true;
}

bool isWhite(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// UTF-8 length of a character by its first byte.
int charLength(unsigned char c) {
    if (c == 0) return 0;
    // Continuation bytes and the invalid leads 0xC0 and 0xC1 count as single characters, so
    // scanning moves on by one.
    if (c <= 0xC1) return 1;
    if (c <= 0xDF) return 2;
    if (c <= 0xEF) return 3;
    if (c <= 0xF4) return 4;
    return 1;
}

// Position of the next character; never steps over a zero byte.
int stepChar(const char* s, int p) {
    int len = charLength(static_cast<unsigned char>(s[p]));
    if (len == 0) return p;
    // A sequence cut off by the end of the text stops at the zero, which the callers' loops need
    // to see to stay inside the buffer.
    for (int k = 1; k < len; ++k)
        if (s[p + k] == '\0') return p + k;
    return p + len;
}

struct ClearKind {
    const char* open;
    const char* close;
};

// Openings match without regard to case, closings by exact bytes through strstr. kDoctype is the
// index of the DOCTYPE entry and must follow it if the table is reordered.
const ClearKind kClears[] = {
    {"<![CDATA[", "]]>"}, {"<!DOCTYPE", ">"}, {"<PRE>", "</PRE>"}, {"<Script>", "</Script>"}, {"<!--", "-->"},
};
const char* const kDoctypeSubsetClose = "]>";
constexpr int kDoctype = 1;

struct Entity {
    const char* text;
    char ch;
};
const Entity kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

// 0x20AC, for example, needs three bytes: E2 82 AC. The replacement comes first so that it takes
// the three-byte branch as well.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes entities and character references of [s, s + len). A character reference gives the
// UTF-8 bytes of its code point (0, surrogates and values above 0x10FFFF give U+FFFD).
bool decodeEntities(const char* s, int len, std::string& out) {
    out.clear();
    out.reserve(static_cast<size_t>(len));
    int i = 0;
    while (i < len) {
        char c = s[i];
        if (c == '&') {
            // Needs at least three bytes, so that memchr has one to search. "&#x41;" gives A; a
            // missing semicolon or a wrong digit fails the text.
            if (i + 1 < len && s[i + 1] == '#' && len - i >= 3) {
                const char* semi =
                    static_cast<const char*>(std::memchr(s + i + 2, ';', static_cast<size_t>(len - i - 2)));
                if (!semi) return false;
                int j = i + 2;
                const int end = static_cast<int>(semi - s);
                unsigned long value = 0;
                if (j < end && (s[j] == 'x' || s[j] == 'X')) {
                    for (++j; j < end; ++j) {
                        int h = hexValue(s[j]);
                        if (h < 0) return false;
                        value = value * 16 + static_cast<unsigned long>(h);
                        // Holding the value just above the valid range stops a long run of digits
                        // from overflowing; appendUtf8 then writes U+FFFD.
                        if (value > 0x10FFFF) value = 0x110000;
                    }
                } else {
                    for (; j < end; ++j) {
                        if (s[j] < '0' || s[j] > '9') return false;
                        value = value * 10 + static_cast<unsigned long>(s[j] - '0');
                        if (value > 0x10FFFF) value = 0x110000;
                    }
                }
                appendUtf8(out, value);
                i = end + 1;
                continue;
            }
            bool found = false;
            for (const Entity& e : kEntities) {
                const int n = static_cast<int>(std::strlen(e.text));
                if (len - i < n) continue;
                bool eq = true;
                for (int k = 0; k < n && eq; ++k)
                    eq = asciiLower(static_cast<unsigned char>(s[i + k])) ==
                         asciiLower(static_cast<unsigned char>(e.text[k]));
                if (eq) {
                    out += e.ch;
                    i += n;
                    found = true;
                    break;
                }
            }
            // A bare ampersand or an unknown name fails the whole text instead of being copied
            // through.
            if (!found) return false;
            continue;
        }
        int n = charLength(static_cast<unsigned char>(c));
        if (n == 0) n = 1;
        if (n > len - i) n = len - i;
        out.append(s + i, static_cast<size_t>(n));
        i += n;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reader

enum TokenKind {
    kTokText = 0,
    kTokQuoted = 1,
    kTokOpen = 2,        // <
    kTokOpenEnd = 3,     // </
    kTokClose = 4,       // >
    kTokEquals = 5,      // =
    kTokOpenDecl = 6,    // <?
    kTokCloseEmpty = 7,  // />
    kTokClear = 8,
    kTokEnd = 9,
};

// Offsets into the reader's text, not a copy. A quoted token's range includes its quotation marks,
// which readElement cuts off.
struct Token {
    TokenKind kind;
    int start;
    int end;    // end of the token's text (text and quoted tokens)
    int clear;  // index into kClears for kTokClear
};

// Recursive reader over a zero-terminated text. The text must outlive it, since s and pendingEnd
// point into it.
class Reader {
public:
    explicit Reader(const char* text) : s(text) {}

    bool readElement(XmlRecord* node, bool startTag, int depth);

    const char* s;
    int pos = 0;
    // Where the text not yet stored begins, or -1 once it has been stored. Tags and sections set
    // it to the position after them.
    int textStart = 0;
    int error = kXmlErrorNone;
    int errorPos = 0;
    // Name of an end tag that has not matched an open element yet. It runs on into the rest of the
    // text, so it is compared through matches.
    const char* pendingEnd = nullptr;

private:
    Token next();
    bool storePendingText(XmlRecord* node, int tokenStart);
    bool readClear(XmlRecord* node, int clear);
    bool matches(const XmlRecord* node, const char* name) const;
    void fail(int code) {
        error = code;
        errorPos = pos;
    }
    std::string tokenText(const Token& t) const {
        return std::string(s + t.start, static_cast<size_t>(t.end - t.start));
    }
};

// Skips blanks and returns one token, moving pos past it; at the zero byte it stays put, so the
// end can be read repeatedly. Inside a tag, a="1" gives text, equals, quoted.
Token Reader::next() {
    while (isWhite(s[pos])) ++pos;
    Token t{kTokEnd, pos, pos, -1};
    // Tried before the switch, where a comment's opening would come out as a plain kTokOpen.
    for (int k = 0; k < static_cast<int>(sizeof kClears / sizeof kClears[0]); ++k) {
        if (startsWithNoCase(s + pos, kClears[k].open)) {
            t.kind = kTokClear;
            t.clear = k;
            pos += static_cast<int>(std::strlen(kClears[k].open));
            t.end = pos;
            return t;
        }
    }
    const char c = s[pos];
    switch (c) {
        case '\0':
            return t;
        case '<':
            if (s[pos + 1] == '/') {
                t.kind = kTokOpenEnd;
                pos += 2;
            } else if (s[pos + 1] == '?') {
                t.kind = kTokOpenDecl;
                pos += 2;
            } else {
                t.kind = kTokOpen;
                pos += 1;
            }
            t.end = pos;
            return t;
        case '>':
            t.kind = kTokClose;
            t.end = ++pos;
            return t;
        case '=':
            t.kind = kTokEquals;
            t.end = ++pos;
            return t;
        case '/':
            if (s[pos + 1] == '>') {
                t.kind = kTokCloseEmpty;
                pos += 2;
                t.end = pos;
                return t;
            }
            break;
        case '"':
        case '\'': {
            int p = pos + 1;
            while (s[p] != '\0' && s[p] != '<' && s[p] != c) p = stepChar(s, p);
            if (s[p] == c) {
                t.kind = kTokQuoted;
                pos = p + 1;
                t.end = pos;
                return t;
            }
            break;  // unterminated: plain text starting at the mark
        }
        default:
            break;
    }
    t.kind = kTokText;
    // A slash ends the text just when '>' follows, so a/b stays one token while a/> gives a and
    // kTokCloseEmpty.
    int p = pos;
    for (;;) {
        const char ch = s[p];
        if (ch == '\0' || ch == '<' || ch == '=' || ch == '>' || isWhite(ch)) break;
        if (ch == '/' && s[p + 1] == '>') break;
        p = stepChar(s, p);
    }
    t.end = p;
    pos = isWhite(s[p]) ? p + 1 : p;
    return t;
}

// name points into the text and has no end of its own, so the byte after the match must be a
// delimiter. Otherwise the end tag of items would close item.
bool Reader::matches(const XmlRecord* node, const char* name) const {
    if (!node->hasName || !name) return false;
    const size_t n = node->name.size();
    for (size_t k = 0; k < n; ++k) {
        if (name[k] == '\0') return false;
        if (asciiLower(static_cast<unsigned char>(node->name[k])) !=
            asciiLower(static_cast<unsigned char>(name[k])))
            return false;
    }
    const char after = name[n];
    return isWhite(after) || after == '/' || after == '<' || after == '=' || after == '>';
}

// Stores the text between textStart and the token that ends it as one entry. Blank text is
// dropped; false means a bad entity. Blanks are trimmed before decoding, so a space written as a
// character reference survives at the edge.
bool Reader::storePendingText(XmlRecord* node, int tokenStart) {
    if (textStart < 0) return true;
    int b = textStart, e = tokenStart;
    textStart = -1;
    while (b < e && isWhite(s[b])) ++b;
    while (e > b && isWhite(s[e - 1])) --e;
    if (b >= e) return true;
    std::string text;
    if (!decodeEntities(s + b, e - b, text)) {
        fail(kXmlErrorUnknownCharEntity);
        return false;
    }
    node->order.push_back(static_cast<int>(node->texts.size()) * 4 + kOrderText);
    node->texts.push_back(std::move(text));
    return true;
}

// Reads a section whose opening next has consumed, stores its raw content and moves pos past the
// closing mark. A missing closing mark is an error.
bool Reader::readClear(XmlRecord* node, int clear) {
    const int start = pos;
    const char* close = kClears[clear].close;
    int contentEnd;
    int after;
    if (clear == kDoctype) {
        // A DOCTYPE without '<' ends at the first '>'. With one it has an internal subset with '>'
        // marks of its own, so the end is the next "]>".
        int p = pos;
        while (s[p] != '\0' && s[p] != '<' && s[p] != '>') p = stepChar(s, p);
        if (s[p] == '\0') {
            fail(kXmlErrorUnmatchedClearTag);
            return false;
        }
        if (s[p] == '>') {
            contentEnd = p;
            after = p + 1;
        } else {
            const char* f = std::strstr(s + p, kDoctypeSubsetClose);
            if (!f) {
                fail(kXmlErrorUnmatchedClearTag);
                return false;
            }
            close = kDoctypeSubsetClose;
            contentEnd = static_cast<int>(f - s);
            after = contentEnd + 2;
        }
    } else {
        const char* f = std::strstr(s + pos, close);
        if (!f) {
            fail(kXmlErrorUnmatchedClearTag);
            return false;
        }
        contentEnd = static_cast<int>(f - s);
        after = contentEnd + static_cast<int>(std::strlen(close));
    }
    node->order.push_back(static_cast<int>(node->clears.size()) * 4 + kOrderClear);
    node->clears.push_back(XmlClear{std::string(s + start, static_cast<size_t>(contentEnd - start)),
                                    kClears[clear].open, close});
    pos = after;
    return true;
}

void trimToSize(XmlRecord* node) {
    node->children.shrink_to_fit();
    node->texts.shrink_to_fit();
    node->clears.shrink_to_fit();
    node->attributes.shrink_to_fit();
    node->order.shrink_to_fit();
}

// next does not treat '?' as a delimiter, so the end of a declaration arrives as a name such as
// "?" or "standalone?".
void stripTrailingQuestion(std::string& text) {
    if (!text.empty() && text.back() == '?') text.pop_back();
}

// Returns true when the element completed, false when reading must stop.
bool Reader::readElement(XmlRecord* node, bool startTag, int depth) {
    // The nameless top record has no tag of its own and starts in its content.
    bool content = !startTag;
    // Inside the tag, 0 expects a name, 1 has a name pending, and 2 has read its '=' and needs a
    // value.
    int state = 0;
    std::string pendingName;
    for (;;) {
        const Token t = next();
        if (!content) {
            if (state == 2) {
                if (t.kind != kTokText && t.kind != kTokQuoted) {
                    fail(kXmlErrorUnexpectedToken);
                    return false;
                }
                int b = t.start, e = t.end;
                // An unquoted last value in a declaration carries the '?', as in version=1?>.
                if (node->isDeclaration && e > b && s[e - 1] == '?') --e;
                if (t.kind == kTokQuoted) {
                    ++b;
                    if (e > b) --e;
                }
                std::string value;
                if (!decodeEntities(s + b, e - b, value)) {
                    fail(kXmlErrorUnknownCharEntity);
                    return false;
                }
                node->attributes.push_back(XmlAttribute{std::move(pendingName), std::move(value), true});
                pendingName.clear();
                state = 0;
                continue;
            }
            if (t.kind == kTokText) {
                // Another name follows without '=', so the earlier one is an attribute without a
                // value.
                if (state == 1) node->attributes.push_back(XmlAttribute{pendingName, std::string(), false});
                pendingName = tokenText(t);
                state = 1;
                continue;
            }
            if (state == 1 && t.kind == kTokEquals) {
                state = 2;
                continue;
            }
            if (t.kind == kTokClose || t.kind == kTokCloseEmpty) {
                if (state == 1) {
                    if (node->isDeclaration) stripTrailingQuestion(pendingName);
                    if (!pendingName.empty())
                        node->attributes.push_back(XmlAttribute{pendingName, std::string(), false});
                    pendingName.clear();
                    state = 0;
                }
                // For an empty element this is where the parent's next text starts, since
                // textStart is shared.
                textStart = pos;
                if (t.kind == kTokCloseEmpty) {
                    trimToSize(node);
                    return true;
                }
                // This holds for a declaration too: the elements after it become its children, and
                // parseXml looks for them there.
                content = true;
                continue;
            }
            fail(kXmlErrorUnexpectedToken);
            return false;
        }

        switch (t.kind) {
            case kTokOpen:
            case kTokOpenDecl: {
                if (!storePendingText(node, t.start)) return false;
                const Token nameTok = next();
                if (nameTok.kind != kTokText) {
                    fail(kXmlErrorMissingTagName);
                    return false;
                }
                // Limits the recursion here and in release, which both go one call deeper per
                // level.
                if (depth + 1 > kXmlMaxDepth) {
                    fail(kXmlErrorTooDeep);
                    return false;
                }
                auto* child = new XmlRecord();
                child->name = tokenText(nameTok);
                child->hasName = true;
                child->isDeclaration = (t.kind == kTokOpenDecl);
                child->parent = node;
                child->refCount = 1;
                node->order.push_back(static_cast<int>(node->children.size()) * 4 + kOrderChild);
                // Attached before it is read, so a failure halfway still leaves the child owned
                // and freed with the tree.
                node->children.push_back(child);
                if (!readElement(child, true, depth + 1)) return false;
                // A pending name means the child met another element's end tag. When b inside a is
                // ended by a's tag, b returns with the name pending and a claims it here.
                if (!pendingEnd) break;
                if (matches(node, pendingEnd)) {
                    pendingEnd = nullptr;
                    trimToSize(node);
                    return true;
                }
                // The top record has no name and no parent to pass the tag to, so no open element
                // matches.
                if (!node->hasName) {
                    fail(kXmlErrorUnmatchedEndTag);
                    return false;
                }
                // Not this element's tag either: it ends here as well and leaves the name to its
                // parent.
                trimToSize(node);
                return true;
            }
            case kTokOpenEnd: {
                if (!storePendingText(node, t.start)) return false;
                const Token nameTok = next();
                if (nameTok.kind != kTokText || next().kind != kTokClose) {
                    fail(kXmlErrorMissingEndTagName);
                    return false;
                }
                textStart = pos;
                trimToSize(node);
                const char* name = s + nameTok.start;
                if (!matches(node, name)) {
                    // Recorded without stopping, so enclosing elements can still claim the tag;
                    // the error code stays set even if one does.
                    error = kXmlErrorMissingEndTag;
                    errorPos = pos;
                    pendingEnd = name;
                }
                return true;
            }
            case kTokClear:
                if (!storePendingText(node, t.start)) return false;
                if (!readClear(node, t.clear)) return false;
                textStart = pos;
                break;
            case kTokEnd:
                trimToSize(node);
                // The end of input is right for the top record and for a declaration, which needs
                // no end tag; another element is still open.
                if (!node->isDeclaration && node->parent) {
                    fail(kXmlErrorMissingEndTag);
                    return false;
                }
                return true;
            default:
                break;  // part of the text
        }
    }
}

// Turns the byte offset into a line and column counted from 1. Columns count characters, so a
// two-byte letter adds 1; without an error both are 0.
void fillResult(XmlParseResult* result, const char* s, int code, int errorPos) {
    if (!result) return;
    result->error = code;
    result->line = 0;
    result->column = 0;
    if (code == kXmlErrorNone) return;
    int line = 1, column = 1;
    for (int p = 0; p < errorPos && s[p] != '\0';) {
        if (s[p] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        p = stepChar(s, p);
    }
    result->line = line;
    result->column = column;
}

void setResult(XmlParseResult* result, int code) {
    if (!result) return;
    result->error = code;
    result->line = 0;
    result->column = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// XmlNode

XmlNode::XmlNode(XmlRecord* rec) : m_rec(rec) {
    addRef(m_rec);
}
XmlNode::XmlNode(const XmlNode& other) : m_rec(other.m_rec) {
    addRef(m_rec);
}
XmlNode::XmlNode(XmlNode&& other) noexcept : m_rec(other.m_rec) {
    other.m_rec = nullptr;
}

XmlNode& XmlNode::operator=(const XmlNode& other) {
    if (m_rec != other.m_rec) {
        addRef(other.m_rec);
        release(m_rec);
        m_rec = other.m_rec;
    }
    return *this;
}

XmlNode& XmlNode::operator=(XmlNode&& other) noexcept {
    // A self-move would release the record and then lose it.
    if (this != &other) {
        release(m_rec);
        m_rec = other.m_rec;
        other.m_rec = nullptr;
    }
    return *this;
}

XmlNode::~XmlNode() {
    release(m_rec);
}

const XmlNode& XmlNode::emptyNode() {
    static const XmlNode empty;
    return empty;
}

// The pointer refers to the record's own string and is valid while the record lives; the same goes
// for texts, sections and attribute values.
const char* XmlNode::getName() const {
    return (m_rec && m_rec->hasName) ? m_rec->name.c_str() : nullptr;
}
bool XmlNode::isDeclaration() const {
    return m_rec && m_rec->isDeclaration;
}
int XmlNode::childCount() const {
    return m_rec ? static_cast<int>(m_rec->children.size()) : 0;
}

XmlNode XmlNode::getChildAt(int index) const {
    if (!m_rec || index < 0 || index >= static_cast<int>(m_rec->children.size())) return emptyNode();
    return XmlNode(m_rec->children[static_cast<size_t>(index)]);
}

// pos works as a cursor: the search starts at *pos, and a hit sets it to the index after the
// child. With children a, b, a and *pos 0, searching a hits index 0 and then 2, leaving 1 and 3. A
// miss leaves it unchanged.
XmlNode XmlNode::findChild(const char* name, int* pos) const {
    if (!m_rec || !name) return emptyNode();
    const int n = static_cast<int>(m_rec->children.size());
    for (int i = pos ? (*pos < 0 ? 0 : *pos) : 0; i < n; ++i) {
        XmlRecord* c = m_rec->children[static_cast<size_t>(i)];
        if (c->hasName && namesEqual(c->name.c_str(), name)) {
            if (pos) *pos = i + 1;
            return XmlNode(c);
        }
    }
    return emptyNode();
}

XmlNode XmlNode::getChild(const char* name, int j) const {
    if (!m_rec || !name || j < 0) return emptyNode();
    for (XmlRecord* c : m_rec->children) {
        if (c->hasName && namesEqual(c->name.c_str(), name) && j-- == 0) return XmlNode(c);
    }
    return emptyNode();
}

int XmlNode::countChildren(const char* name) const {
    if (!m_rec || !name) return 0;
    int n = 0;
    for (XmlRecord* c : m_rec->children)
        if (c->hasName && namesEqual(c->name.c_str(), name)) ++n;
    return n;
}

int XmlNode::textCount() const {
    return m_rec ? static_cast<int>(m_rec->texts.size()) : 0;
}

const char* XmlNode::getText(int index) const {
    if (!m_rec || index < 0 || index >= static_cast<int>(m_rec->texts.size())) return nullptr;
    return m_rec->texts[static_cast<size_t>(index)].c_str();
}

int XmlNode::clearCount() const {
    return m_rec ? static_cast<int>(m_rec->clears.size()) : 0;
}

const char* XmlNode::getClear(int index) const {
    if (!m_rec || index < 0 || index >= static_cast<int>(m_rec->clears.size())) return nullptr;
    return m_rec->clears[static_cast<size_t>(index)].content.c_str();
}

int XmlNode::attributeCount() const {
    return m_rec ? static_cast<int>(m_rec->attributes.size()) : 0;
}

// Uses pos like findChild. Null means a missing attribute or one without a value; with pos, a hit
// still moves the cursor.
const char* XmlNode::getAttribute(const char* name, int* pos) const {
    if (!m_rec || !name) return nullptr;
    const int n = static_cast<int>(m_rec->attributes.size());
    for (int i = pos ? (*pos < 0 ? 0 : *pos) : 0; i < n; ++i) {
        const XmlAttribute& a = m_rec->attributes[static_cast<size_t>(i)];
        if (namesEqual(a.name.c_str(), name)) {
            if (pos) *pos = i + 1;
            return a.hasValue ? a.value.c_str() : nullptr;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// parseXml

XmlNode parseXml(const void* buffer, int length, const char* tag, XmlParseResult* result) {
    // Refusing short input also keeps the look at the last four bytes inside the buffer.
    if (!buffer || length <= 4) {
        setResult(result, kXmlErrorNoXmlData);
        return XmlNode::emptyNode();
    }
    const char* bytes = static_cast<const char*>(buffer);
    std::unique_ptr<char[]> copy;
    const char* text = bytes;
    // Input that already ends in four zero bytes is read in place; other input is copied and given
    // them, since Reader stops at a zero byte, not at length.
    if (!(bytes[length - 1] == 0 && bytes[length - 2] == 0 && bytes[length - 3] == 0 &&
          bytes[length - 4] == 0)) {
        copy.reset(new char[static_cast<size_t>(length) + 4]);
        std::memcpy(copy.get(), bytes, static_cast<size_t>(length));
        std::memset(copy.get() + length, 0, 4);
        text = copy.get();
    }

    Reader reader(text);
    auto* topRec = new XmlRecord();
    // Owns the tree from here, so each return below frees what it does not hand out.
    XmlNode top(topRec);
    reader.readElement(topRec, false, 0);

    if (topRec->children.size() == 1 && topRec->texts.empty() && topRec->clears.empty() &&
        topRec->attributes.empty()) {
        // A second reference to the child, so it outlives the nameless record.
        XmlNode only(topRec->children[0]);
        top = only;  // releases the nameless record, which detaches the child
    }

    int code = reader.error;
    // Codes from 2 up discard the tree; a lower one is reported together with the node that is
    // returned.
    if (code >= 2) {
        fillResult(result, text, code, reader.errorPos);
        return XmlNode::emptyNode();
    }

    if (tag && *tag) {
        XmlNode found;
        if (namesEqual(top.getName(), tag)) {
            found = top;
        } else {
            // The wanted element may sit below declarations, whose children are what follows them.
            // The scan looks at one level and descends only into a declaration: with an xml
            // declaration before plist, top is the declaration and plist its child.
            XmlNode scan = top;
            bool again = true;
            while (again && found.isEmpty()) {
                again = false;
                const int n = scan.childCount();
                for (int i = 0; i < n; ++i) {
                    XmlNode c = scan.getChildAt(i);
                    if (namesEqual(c.getName(), tag)) {
                        found = c;
                        break;
                    }
                    if (c.isDeclaration()) {
                        scan = c;
                        again = true;
                        break;
                    }
                }
            }
        }
        if (found.isEmpty()) {
            setResult(result, kXmlErrorFirstTagNotFound);
            return XmlNode::emptyNode();
        }
        fillResult(result, text, code, reader.errorPos);
        return found;
    }
    fillResult(result, text, code, reader.errorPos);
    return top;
}

namespace Utils {

float getXmlFloatAttribute(const XmlNode& node, const std::string& name, float defaultValue) {
    const char* v = node.getAttribute(name.c_str());
    if (!v) return defaultValue;
    // A value without a leading number gives 0, not the default, which stands for a missing or
    // valueless attribute.
    return static_cast<float>(std::strtod(v, nullptr));
}

std::string getXmlStringAttribute(const XmlNode& node, const std::string& name,
                                  const std::string& defaultValue) {
    const char* v = node.getAttribute(name.c_str());
    return v ? std::string(v) : defaultValue;
}

}  // namespace Utils
