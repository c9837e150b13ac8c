/*
 * Checks which module and which stretch of script text findTutorialRequests reports, in script
 * order.
 */
#include <gtest/gtest.h>

#include "user/TutorialRequests.h"

namespace {

TEST(TutorialRequestsTest, ShowTutorialTokensNameTheirModule) {
    struct Case {
        const char* script;
        std::vector<std::pair<std::string, std::string>> expected;  // module, line
    };
    // A token runs to the next "}" or to the end of the text. The module is trimmed while the line
    // keeps its spaces, and the match is case-sensitive, so "showtutorial" finds nothing.
    const Case cases[] = {
        {"type:showTutorial,module:bag}type:other,module:x}", {{"bag", "type:showTutorial,module:bag"}}},
        {"type: showTutorial ,module: bag }", {{"bag", "type: showTutorial ,module: bag "}}},
        {"type:showTutorial,module:map", {{"map", "type:showTutorial,module:map"}}},
        {"type:showTutorial,module:a}type:showTutorial,module:b}",
         {{"a", "type:showTutorial,module:a"}, {"b", "type:showTutorial,module:b"}}},
        {"type:showtutorial,module:a}", {}},
        {"", {}},
        {"}}}", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> found;
        for (const TutorialRequest& r : findTutorialRequests(c.script)) found.emplace_back(r.module, r.line);
        EXPECT_EQ(found, c.expected) << c.script;
    }
}

}  // namespace
