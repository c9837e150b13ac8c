/*
 * Runs peer texts through markupPlain, markupNick and markupMessage and compares each result with
 * a table. Braces and angle brackets come out square, and markupNick also turns commas into dots.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/richtext/MarkupText.h"

namespace {

TEST(MarkupText, PeerTextCannotOpenMarkup) {
    struct Case {
        std::string text, plain, nick, message;
    };
    // The message column keeps a closed item element with a numeric id, with or without a plain
    // label; an id of x, a tag in the label or a missing brace turns it square.
    const Case cases[] = {
        {"x<b>y@z,{item 1}", "x[b]y@z,[item 1]", "x[b]y@z.[item 1]", "x[b]y@z,{item 1}"},
        {"{item 12,щит} {item 3}", "[item 12,щит] [item 3]", "[item 12.щит] [item 3]",
         "{item 12,щит} {item 3}"},
        {"{item x} {item 1,<b>} {user a}", "[item x] [item 1,[b]] [user a]", "[item x] [item 1.[b]] [user a]",
         "[item x] [item 1,[b]] [user a]"},
        {"{item 5", "[item 5", "[item 5", "[item 5"},
        {"(sm) *#FF0000", "(sm) *#FF0000", "(sm) *#FF0000", "(sm) *#FF0000"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichText::markupPlain(c.text), c.plain) << c.text;
        EXPECT_EQ(RichText::markupNick(c.text), c.nick) << c.text;
        EXPECT_EQ(RichText::markupMessage(c.text), c.message) << c.text;
    }
}

}  // namespace
