/*
 * Builds a SessionDescriptor from a reply by pairing each Field index with its key in the reply.
 * The index picks the slot and the key picks the member, so a new field needs both an enum entry
 * and a line here.
 */
#include "protocol/session/SessionDescriptor.h"

#include "core/amf/Amf.h"

std::unique_ptr<SessionDescriptor> SessionDescriptor::fromReply(const core::Amf& reply) {
    auto descriptor = std::make_unique<SessionDescriptor>();
    PropertyBag& bag = *descriptor;
    readString(bag, reply, Cid, "cid");
    readString(bag, reply, Config, "config");
    // Converted on reading: a reply holding the text "3" gives the integer 3.
    readInt(bag, reply, Env, "env");
    readString(bag, reply, Host, "host");
    readString(bag, reply, Http, "http");
    readString(bag, reply, InfoDomain, "info_domain");
    readString(bag, reply, GameDomain, "game_domain");
    readString(bag, reply, MobileDomain, "mobile_domain");
    readString(bag, reply, Key, "key");
    readString(bag, reply, Lang, "lang");
    readString(bag, reply, Ccid, "ccid");
    readInt(bag, reply, Port, "port");
    readInt(bag, reply, Status, "status");
    readString(bag, reply, MobileToken, "mobileToken");
    readString(bag, reply, SwfPath, "swf_path");
    return descriptor;
}
