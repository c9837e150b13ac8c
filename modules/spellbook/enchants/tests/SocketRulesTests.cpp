#include <gtest/gtest.h>

#include <string>

#include "modules/spellbook/enchants/SocketRules.h"

namespace {

TEST(SocketMaps, FreeAndMetaByCode) {
    AmfMap<int> sockets;
    sockets["ruby"] = 9160;
    sockets["topaz"] = 0;
    struct Case {
        const char* code;
        bool free;
        int meta;
    } cases[] = {{"ruby", false, 9160}, {"topaz", true, 0}, {"opal", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(isSocketFree(sockets, c.code), c.free);
        EXPECT_EQ(getSocketMeta(sockets, c.code), c.meta);
    }
}

}  // namespace
