#pragma once
// A small, tolerant XML reader: an in-memory document becomes a tree of reference-counted
// nodes with case-insensitive lookups of children and attributes by name. Names and texts are
// UTF-8 copies; the input is never changed.

#include <string>

struct XmlRecord;

/// Reader error codes.
enum XmlError : int {
    kXmlErrorNone = 0,
    kXmlErrorMissingEndTag = 1,       ///< an element is not closed
    kXmlErrorMissingTagName = 4,      ///< "<" or "<?" not followed by a name
    kXmlErrorMissingEndTagName = 5,   ///< "</" not followed by a name and ">"
    kXmlErrorUnmatchedEndTag = 7,     ///< an end tag matching none of the enclosing elements
    kXmlErrorUnmatchedClearTag = 8,   ///< a clear section without its close delimiter
    kXmlErrorUnexpectedToken = 9,     ///< an unexpected token inside a start tag
    kXmlErrorNoXmlData = 11,          ///< no input, or 4 bytes or fewer
    kXmlErrorFirstTagNotFound = 13,   ///< the requested top element was not found
    kXmlErrorUnknownCharEntity = 14,  ///< a bad entity or character reference
    kXmlErrorBase64DataSizeNotMultipleOf4 = 18,
    kXmlErrorBase64IllegalCharacter = 19,
    kXmlErrorBase64TruncatedData = 20,
    kXmlErrorBase64BufferTooSmall = 21,
    kXmlErrorTooDeep = 22,  ///< elements nested deeper than kXmlMaxDepth
};

/// Deepest element nesting the reader accepts (outside input is untrusted).
constexpr int kXmlMaxDepth = 256;

struct XmlParseResult {
    int error = 0;
    int line = 0;
    int column = 0;
};

/// Handle to a shared node record, or the empty node.
class XmlNode {
public:
    XmlNode() = default;
    XmlNode(const XmlNode& other);
    XmlNode(XmlNode&& other) noexcept;
    XmlNode& operator=(const XmlNode& other);
    XmlNode& operator=(XmlNode&& other) noexcept;
    ~XmlNode();

    /// The process-wide empty handle.
    static const XmlNode& emptyNode();

    bool isEmpty() const { return m_rec == nullptr; }
    /// The name; null for the empty node and the document's nameless top node.
    const char* getName() const;
    bool isDeclaration() const;

    int childCount() const;
    XmlNode getChildAt(int index) const;
    /// First child at or after *pos (0 when pos is null) with that name; on success *pos
    /// becomes the index after it.
    XmlNode findChild(const char* name, int* pos = nullptr) const;
    /// The j-th (from 0) child with that name.
    XmlNode getChild(const char* name, int j = 0) const;
    int countChildren(const char* name) const;

    int textCount() const;
    /// The text at that position, or null.
    const char* getText(int index = 0) const;

    int clearCount() const;
    /// Raw content of the clear section (CDATA, comment, ...) at that position, or null.
    const char* getClear(int index = 0) const;

    int attributeCount() const;
    /// Value of the first attribute at or after *pos (0 when pos is null) with that name; on
    /// a match *pos becomes the index after it. Null when none matches or it has no value.
    const char* getAttribute(const char* name, int* pos = nullptr) const;

private:
    friend XmlNode parseXml(const void*, int, const char*, XmlParseResult*);
    explicit XmlNode(XmlRecord* rec);  // adds a reference
    XmlRecord* m_rec = nullptr;
};

/// Reads a document. With a non-empty tag the result is the element of that name (the top
/// element, or found among the top node's children, entering declarations); otherwise the
/// document's top node. Errors 0 and 1 return the tree; every other error the empty node.
XmlNode parseXml(const void* buffer, int length, const char* tag = nullptr, XmlParseResult* result = nullptr);

namespace Utils {

/// The attribute's value through strtod, narrowed to float; the default when it has none.
float getXmlFloatAttribute(const XmlNode& node, const std::string& name, float defaultValue);
/// The attribute's value; the default when it has none.
std::string getXmlStringAttribute(const XmlNode& node, const std::string& name,
                                  const std::string& defaultValue);

}  // namespace Utils
