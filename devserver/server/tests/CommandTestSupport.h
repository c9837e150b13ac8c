#pragma once
// Runs one game command of the double through its command table, on a character held by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver::test {

/// The table with every command group of the double.
inline const CommandTable& gameCommandTable() {
    static const CommandTable table = [] {
        CommandTable t;
        addGameCommands(t);
        return t;
    }();
    return table;
}

/// Runs the command named by the message's "cmd" on the character at the server time `now`; the
/// call as the handler left it. A name the table does not know fails the test.
inline CommandCall runGameCommand(Character& character, const core::Amf& msg, double now) {
    CommandCall call{character, msg, now};
    const std::string name = msg.get("cmd").toString();
    const CommandHandler* handler = gameCommandTable().find(name);
    EXPECT_NE(handler, nullptr) << name;
    if (handler) (*handler)(call);
    return call;
}

/// The character as its account file keeps it, encoded: equal before and after a command that
/// changed nothing.
inline std::vector<std::uint8_t> storedCharacter(const Character& character) {
    return AccountStore::characterRecord(character).encodeToVector();
}

}  // namespace qm::devserver::test
