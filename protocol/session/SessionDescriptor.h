#pragma once
// The connection data of one entry into the game, read from the account endpoint's reply that
// accepted an enter-type request: where the game server is and the key to enter it with.
// Owned by the command sender until the next reset; not changed after it has been handed over.

#include <cstdint>
#include <memory>

#include "core/props/PropertyBag.h"

namespace core {
class Amf;
}

class SessionDescriptor : public PropertyBag {
public:
    /// Field indexes; the comment gives the reply's key and the stored type.
    enum Field : std::uint8_t {
        Cid = 0,           // "cid", text (an integer cid is stored as its decimal text)
        Config = 1,        // "config", text
        Env = 2,           // "env", int
        Host = 3,          // "host", text
        Http = 4,          // "http", text: URL of the game server's HTTP endpoint
        InfoDomain = 5,    // "info_domain", text
        GameDomain = 6,    // "game_domain", text
        MobileDomain = 7,  // "mobile_domain", text
        Key = 8,           // "key", text: the entry key (secret)
        Lang = 9,          // "lang", text
        Ccid = 10,         // "ccid", text
        Port = 11,         // "port", int
        Status = 12,       // "status", int
        MobileToken = 13,  // "mobileToken", text (secret)
        SwfPath = 14,      // "swf_path", text
    };

    /// Reads every field from the reply; a missing, undefined or null member leaves its field
    /// absent (it reads back as 0 or the empty text).
    static std::unique_ptr<SessionDescriptor> fromReply(const core::Amf& reply);
};
