/*
 * Checks parseXml, the XmlNode tree it returns and the attribute helpers in Utils. A parse reports
 * in two ways, through the returned node, which may be empty, and through XmlParseResult, which
 * carries an error code with a line and column; some errors still come with a tree, so the tests
 * check both. Most tests go through the parse helper and compare accessor results through str,
 * which keeps a null apart from an empty text.
 */
#include "core/utils/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hands over the exact byte count, so the string's own terminator is not part of the input. When
// doc is made from a literal at the call, its buffer is gone once that statement ends, so the
// returned nodes must not point into it.
XmlNode parse(const std::string& doc, const char* tag = nullptr, XmlParseResult* r = nullptr) {
    return parseXml(doc.data(), static_cast<int>(doc.size()), tag, r);
}

std::string str(const char* s) {
    return s ? std::string(s) : std::string("(none)");
}

TEST(Xml, TooShortInputIsNoData) {
    XmlParseResult r;
    // Starting from 7 makes the zero checks below prove that parseXml resets the position even
    // when it gives up at once.
    r.line = r.column = 7;
    // Four bytes are refused although the markup is well formed.
    EXPECT_TRUE(parse("<a/>", nullptr, &r).isEmpty());
    EXPECT_EQ(r.error, kXmlErrorNoXmlData);
    EXPECT_EQ(r.line, 0);
    EXPECT_EQ(r.column, 0);
    EXPECT_TRUE(parseXml(nullptr, 100, nullptr, &r).isEmpty());
    EXPECT_EQ(r.error, kXmlErrorNoXmlData);
}

TEST(Xml, TreeLookupsAndAttributes) {
    // Names match without regard to case, so "</arena>" closes "<Arena" and POINT counts as a
    // point, yet getName keeps the spelling of the start tag. Values may stand in double quotes,
    // single quotes or none.
    const std::string doc =
        "<Arena width=\"10.5\" Name='main' flag>\n"
        "  <point x=\"1\"/>\n"
        "  <POINT x=\"2\" y=3 />\n"
        "  <line>first</line>\n"
        "  <point x=\"4\">text &amp; more</point>\n"
        "</arena>";
    XmlParseResult r;
    XmlNode root = parse(doc, nullptr, &r);
    EXPECT_EQ(r.error, kXmlErrorNone);
    ASSERT_FALSE(root.isEmpty());
    EXPECT_EQ(str(root.getName()), "Arena");
    EXPECT_EQ(root.childCount(), 4);
    EXPECT_EQ(root.countChildren("point"), 3);
    // The index counts from zero among the children of that name: 1 is the POINT element.
    // getChildAt below counts children of all names, so its 2 is the line element.
    EXPECT_EQ(str(root.getChild("Point", 1).getAttribute("X")), "2");
    EXPECT_EQ(str(root.getChild("point", 1).getAttribute("y")), "3");
    EXPECT_TRUE(root.getChild("point", 3).isEmpty());
    EXPECT_EQ(str(root.getChild("point", 2).getText()), "text & more");
    EXPECT_EQ(str(root.getChildAt(2).getText(0)), "first");
    EXPECT_TRUE(root.getChildAt(9).isEmpty());

    // findChild starts looking at child pos and leaves pos just after the match. The children are
    // point, POINT, line, point, so it goes 0, 1, 2, then skips line, matches child 3 and stops at
    // 4. A miss leaves it unchanged.
    int pos = 0;
    EXPECT_EQ(str(root.findChild("point", &pos).getAttribute("x")), "1");
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(str(root.findChild("point", &pos).getAttribute("x")), "2");
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(str(root.findChild("point", &pos).getAttribute("x")), "4");
    EXPECT_EQ(pos, 4);
    EXPECT_TRUE(root.findChild("point", &pos).isEmpty());
    EXPECT_EQ(pos, 4);

    EXPECT_EQ(str(root.getAttribute("NAME")), "main");
    EXPECT_EQ(root.attributeCount(), 3);
    // The bare attribute is counted among the three but has no value, so the string helper falls
    // back to its default.
    EXPECT_EQ(root.getAttribute("flag"), nullptr);  // written without "="
    EXPECT_EQ(Utils::getXmlStringAttribute(root, "flag", "dflt"), "dflt");
    EXPECT_EQ(Utils::getXmlStringAttribute(root, "name", "dflt"), "main");
    EXPECT_FLOAT_EQ(Utils::getXmlFloatAttribute(root, "width", 1.f), 10.5f);
    EXPECT_FLOAT_EQ(Utils::getXmlFloatAttribute(root, "height", 1.f), 1.f);

    // Every accessor of the empty node answers with none.
    XmlNode empty;
    EXPECT_EQ(empty.getName(), nullptr);
    EXPECT_EQ(empty.childCount(), 0);
    EXPECT_EQ(empty.getText(), nullptr);
    EXPECT_EQ(empty.getAttribute("x"), nullptr);
    EXPECT_TRUE(empty.findChild("x").isEmpty());
    EXPECT_EQ(Utils::getXmlFloatAttribute(empty, "x", 2.f), 2.f);
}

TEST(Xml, DeclarationHoldsTheDocumentAndTagSearchEntersIt) {
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict/></plist>\n";
    XmlParseResult r;
    XmlNode top = parse(doc, nullptr, &r);
    EXPECT_EQ(r.error, kXmlErrorNone);
    EXPECT_EQ(str(top.getName()), "xml");
    EXPECT_TRUE(top.isDeclaration());
    EXPECT_EQ(str(top.getAttribute("encoding")), "UTF-8");
    // The DOCTYPE is kept as a clear section and not as a child, which is why plist is child 0 of
    // the declaration.
    EXPECT_EQ(top.clearCount(), 1);
    EXPECT_EQ(str(top.getChildAt(0).getName()), "plist");

    // A tag search ignores case, looks below the declaration and returns the matching node itself.
    XmlNode plist = parse(doc, "PLIST", &r);
    EXPECT_EQ(r.error, kXmlErrorNone);
    EXPECT_EQ(str(plist.getName()), "plist");
    EXPECT_EQ(str(plist.getAttribute("version")), "1.0");
    EXPECT_EQ(plist.childCount(), 1);

    // The document is well formed here; the error speaks just of the search.
    EXPECT_TRUE(parse(doc, "missing", &r).isEmpty());
    EXPECT_EQ(r.error, kXmlErrorFirstTagNotFound);
}

TEST(Xml, ByteOrderMarkKeepsTheNamelessTop) {
    const std::string doc = "\xEF\xBB\xBF<?xml version=\"1.0\"?><plist><dict/></plist>";
    // The three mark bytes count as text ahead of the declaration, so the top node is a nameless
    // one that holds them. Searching by tag gives the same plist with or without the mark.
    XmlNode top = parse(doc);
    EXPECT_EQ(top.getName(), nullptr);
    EXPECT_EQ(str(top.getText(0)), "\xEF\xBB\xBF");
    EXPECT_EQ(str(parse(doc, "plist").getName()), "plist");
}

TEST(Xml, StructuralErrors) {
    struct Case {
        const char* doc;
        int error;
        // Whether a node comes back along with the error. In this table the missing end tag rows
        // keep what was built, and the other errors discard it.
        bool tree;
    };
    // An end tag that matches an open outer element closes the inner ones too; one that matches no
    // open element is unmatched inside an element but counts as a missing end tag at the top
    // level. A bare "&" is an error, not text.
    const Case cases[] = {
        {"<a><b>x</a>  ", kXmlErrorMissingEndTag, true},  // end tag of a before b's
        {"<a>  </b>", kXmlErrorUnmatchedEndTag, false},
        {"<a/></x> ", kXmlErrorMissingEndTag, true},  // stray end tag at the top level
        {"<a><b>", kXmlErrorMissingEndTag, true},
        {"<a>< ></a>", kXmlErrorMissingTagName, false},
        {"<a></ ></a>", kXmlErrorMissingEndTagName, false},
        {"<a><!-- open </a>", kXmlErrorUnmatchedClearTag, false},
        {"<a><pre>x</pre></a>", kXmlErrorUnmatchedClearTag, false},  // close delimiter is exact case
        {"<a x=>y</a>", kXmlErrorUnexpectedToken, false},
        {"<a \"q\">y</a>", kXmlErrorUnexpectedToken, false},
        {"<a>&foo;</a>", kXmlErrorUnknownCharEntity, false},
        {"<a>x & y</a>", kXmlErrorUnknownCharEntity, false},
        {"<a v=\"&#12\">y</a>", kXmlErrorUnknownCharEntity, false},
        {"<a>&#1z;</a>", kXmlErrorUnknownCharEntity, false},
    };
    for (const Case& c : cases) {
        XmlParseResult r;
        XmlNode n = parse(c.doc, nullptr, &r);
        EXPECT_EQ(r.error, c.error) << c.doc;
        EXPECT_EQ(!n.isEmpty(), c.tree) << c.doc;
    }

    // The kept tree has its nesting intact: "</a>" closes b as well, so x stays the text of b.
    XmlNode a = parse("<a><b>x</a>  ");
    EXPECT_EQ(str(a.getName()), "a");
    EXPECT_EQ(str(a.getChildAt(0).getName()), "b");
    EXPECT_EQ(str(a.getChildAt(0).getText()), "x");
}

TEST(Xml, ErrorPositionInLinesAndColumns) {
    XmlParseResult r;
    parse("<a>\n  <b>\n \xD0\xBF </c>\n", nullptr, &r);
    EXPECT_EQ(r.error, kXmlErrorUnmatchedEndTag);
    EXPECT_EQ(r.line, 3);
    EXPECT_EQ(r.column, 8);  // just after "</c>"; the two-byte letter counts once
}

TEST(Xml, ClearSectionsAndTexts) {
    const std::string doc =
        "<r><![CDATA[<raw> & stuff]]>before<!-- note -->after<PRE>a<b</PRE>"
        "<!DOCTYPE x [ <!ENTITY y 'z'> ]><!doctype simple>tail</r>";
    XmlParseResult r;
    XmlNode n = parse(doc, nullptr, &r);
    ASSERT_EQ(r.error, kXmlErrorNone);
    ASSERT_EQ(n.clearCount(), 5);
    // Clear content is taken as written: this "&" would be an error in ordinary text.
    EXPECT_EQ(str(n.getClear(0)), "<raw> & stuff");
    EXPECT_EQ(str(n.getClear(1)), " note ");
    EXPECT_EQ(str(n.getClear(2)), "a<b");
    // A DOCTYPE with a bracket runs to "]>", so the ">" of the inner ENTITY does not end it;
    // without a bracket the first ">" does.
    EXPECT_EQ(str(n.getClear(3)), " x [ <!ENTITY y 'z'> ");
    EXPECT_EQ(str(n.getClear(4)), " simple");
    // Texts and clear sections have separate indexes, so "before" is text 0 although a CDATA
    // section precedes it.
    ASSERT_EQ(n.textCount(), 3);
    EXPECT_EQ(str(n.getText(0)), "before");
    EXPECT_EQ(str(n.getText(1)), "after");
    EXPECT_EQ(str(n.getText(2)), "tail");
}

TEST(Xml, EntitiesAndCharacterReferences) {
    struct Case {
        const char* doc;
        const char* text;
    };
    // Character references become UTF-8: 1087 is 0x43F, whose upper bits give 0xD0 and lower six
    // bits 0xBF. A number that is no valid character, or overflows, becomes U+FFFD without an
    // error, unlike an unknown entity name.
    const Case cases[] = {
        {"<a>&AMP;&lt;&Gt;&quot;&apos;</a>", "&<>\"'"},
        {"<a>&#65;&#x42;&#X63;</a>", "ABc"},
        {"<a>&#1087;</a>", "\xD0\xBF"},            // U+043F as UTF-8, not one byte
        {"<a>&#x20AC;</a>", "\xE2\x82\xAC"},       // three bytes
        {"<a>&#x1F600;</a>", "\xF0\x9F\x98\x80"},  // four bytes
        {"<a>&#0;</a>", "\xEF\xBF\xBD"},           // 0 becomes U+FFFD
        {"<a>&#xD800;</a>", "\xEF\xBF\xBD"},       // surrogate
        {"<a>&#x110000;</a>", "\xEF\xBF\xBD"},     // beyond Unicode
        {"<a>&#99999999999999999999;</a>", "\xEF\xBF\xBD"},
        {"<a>&#x;</a>", "\xEF\xBF\xBD"},  // no digits
        {"<a>x&#1087;y&#65;z</a>", "x\xD0\xBFyAz"},
    };
    for (const Case& c : cases) {
        XmlParseResult r;
        XmlNode n = parse(c.doc, nullptr, &r);
        EXPECT_EQ(r.error, kXmlErrorNone) << c.doc;
        EXPECT_EQ(str(n.getText()), c.text) << c.doc;
    }
    XmlNode n = parse("<a v=\"&#1087;&amp;\">t</a>");
    EXPECT_EQ(str(n.getAttribute("v")), "\xD0\xBF&");
}

TEST(Xml, BufferWithTerminatingZerosIsReadInPlace) {
    const char doc[] = "<a>x</a>\0\0\0";  // plus the literal's own zero: four zero bytes
    // sizeof gives 12, eight bytes of markup plus the zeros, so a length that includes terminators
    // is accepted.
    XmlNode n = parseXml(doc, static_cast<int>(sizeof doc), nullptr, nullptr);
    EXPECT_EQ(str(n.getText()), "x");
    const char early[] = "<a>x</a>\0<b/>garbage";
    XmlParseResult r;
    // The first zero ends the document, so the markup and garbage after it raise no error. The
    // minus one leaves out the literal's own zero.
    n = parseXml(early, static_cast<int>(sizeof early - 1), nullptr, &r);
    EXPECT_EQ(r.error, kXmlErrorNone);
    EXPECT_EQ(str(n.getName()), "a");
}

TEST(Xml, NodesOutliveTheirDocument) {
    XmlNode child;
    {
        XmlNode root = parse("<a><b>one</b><c>two</c></a>");
        // child must keep its data alive by itself, since root and the source string are gone
        // after this block.
        child = root.getChild("c");
    }
    EXPECT_EQ(str(child.getName()), "c");
    EXPECT_EQ(str(child.getText()), "two");
    XmlNode copy = child;
    child = XmlNode();
    EXPECT_EQ(str(copy.getText()), "two");
}

TEST(Xml, DeepNestingIsRefused) {
    std::string deep;
    for (int i = 0; i < kXmlMaxDepth + 10; ++i) deep += "<a>";
    XmlParseResult r;
    // None of these tags is closed, but the depth error wins over the missing end tag one and
    // leaves no tree.
    EXPECT_TRUE(parse(deep, nullptr, &r).isEmpty());
    EXPECT_EQ(r.error, kXmlErrorTooDeep);

    std::string ok;
    for (int i = 0; i < 100; ++i) ok += "<a>";
    ok += "x";
    for (int i = 0; i < 100; ++i) ok += "</a>";
    XmlNode n = parse(ok, nullptr, &r);
    EXPECT_EQ(r.error, kXmlErrorNone);
    // n starts at the outermost of 100 elements, so 99 steps reach the innermost.
    for (int i = 0; i < 99; ++i) n = n.getChildAt(0);
    EXPECT_EQ(str(n.getText()), "x");
}

TEST(Xml, EveryPrefixAndMalformedByteSequenceIsSafe) {
    const std::string doc =
        "<?xml version=\"1.0\"?><plist><dict><key>k</key><string>v&amp;&#1087;</string>"
        "<!-- c --><![CDATA[d]]><x a='1' b=\"2\" c/></dict></plist>";
    // Results are ignored; the point is that parseXml returns for a cut at every byte, including
    // inside tags, entities and the two-byte letter's reference.
    for (size_t n = 0; n <= doc.size(); ++n) parse(doc.substr(0, n), "plist");
    // Each of these lead bytes announces more bytes than follow it, so a parser that skips by the
    // announced length would step over a quote, a "<" or the end of the input.
    const std::string bad = "<a b=\"\xF4\">\xE0<\xC3</a>\xFF\xF0";
    for (size_t n = 0; n <= bad.size(); ++n) parse(bad.substr(0, n));
    SUCCEED();
}

}  // namespace
