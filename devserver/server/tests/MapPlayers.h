#pragma once
// A player directory over characters the test holds, found by uid or nick; all of them online.

#include <map>
#include <string>

#include "devserver/server/GameCommands.h"

namespace qm::devserver::test {

template <typename C>
class MapPlayers : public PlayerDirectory {
public:
    std::map<int, C*> byUid;
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, c] : byUid)
            if (c->nick == nick) return c;
        return nullptr;
    }
    bool isOnline(int) const override { return true; }
    const Character* findByUid(int uid) const override {
        auto it = byUid.find(uid);
        return it == byUid.end() ? nullptr : it->second;
    }
};

}  // namespace qm::devserver::test
