#include <gtest/gtest.h>

#include "game/script/UrlQuery.h"

namespace {

struct Case {
    const char* url;
    const char* expected;
};

TEST(ReencodeUrlQuery, Cases) {
    const Case cases[] = {
        // No query: unchanged, spaces and plus signs included.
        {"", ""},
        {"https://game.example/news", "https://game.example/news"},
        {"https://game.example/a b+c%20", "https://game.example/a b+c%20"},
        // The base before the first "?" is never touched.
        {"https://game.example/a b%20c?x=1", "https://game.example/a b%20c?x=1"},
        {"?a=b", "?a=b"},
        // Separators: doubled "&" and a second "?" both split tokens; empty tokens vanish.
        {"https://h/p?a=1&&b=2", "https://h/p?a=1&b=2"},
        {"https://h/p?a=1?b=2", "https://h/p?a=1&b=2"},
        {"https://h/p?&a=1&", "https://h/p?a=1"},
        // Spaces written as "+" or "%20" become "%20"; an encoded plus sign is encoded again.
        {"https://h/p?q=a+b%20c", "https://h/p?q=a%20b%20c"},
        {"https://h/p?q=%2B", "https://h/p?q=%252B"},
        {"https://h/p?q=%%2020", "https://h/p?q=%25%2020"},
        // Only key=value pairs survive.
        {"https://h/p?flag", "https://h/p"},
        {"https://h/p?", "https://h/p"},
        {"https://h/p?a=b=c&d=1", "https://h/p?d=1"},
        {"https://h/p?k=", "https://h/p?k="},
        {"https://h/p?=v", "https://h/p?=v"},
        // Keys and values are percent-encoded byte by byte; "#" in the query is just a byte.
        {"https://h/game/user.php?nick=Оля", "https://h/game/user.php?nick=%D0%9E%D0%BB%D1%8F"},
        {"https://h/p?x=1#top", "https://h/p?x=1%23top"},
        {"https://h/p?a/b=c.d-e_f~g", "https://h/p?a/b=c.d-e_f~g"},
        {"https://h/p?q=\"<script>\"", "https://h/p?q=%22%3Cscript%3E%22"},
    };
    for (const Case& c : cases) EXPECT_EQ(reencodeUrlQuery(c.url), c.expected) << "url: " << c.url;
}

}  // namespace
