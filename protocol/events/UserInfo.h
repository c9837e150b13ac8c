#pragma once
// The player's complete state ("userInfo") and the public data of a clan (reply to
// "getClanPubInfo").

#include "protocol/events/EventMacros.h"
#include "protocol/events/PayloadRecords.h"

/// "userInfo": 79 optional fields, indexes 0 to 78 (see the field list in UserInfo.cpp). A
/// member that is absent, undefined or null leaves its index absent; a present member is stored
/// as an engaged boost::optional.
class UserInfo : public BaseEvent {
public:
    static constexpr int kType = 9;

    /// The player's tasks: 0 "active", 1 "finished", 2 "notActual" AmfLongMap<TaskData>.
    QM_BAG_RECORD(Tasks);

    explicit UserInfo(const core::Amf& data);
    PropertyBag m_fields;
};

/// Reply to "getClanPubInfo": field 0 holds a ClanType read from "clan", absent when the
/// response has no value there.
class ClanPubInfoReply : public BaseEvent {
public:
    static constexpr int kType = 112;
    explicit ClanPubInfoReply(const core::Amf& data);
    PropertyBag m_fields;
};

namespace records {
void readOptionalUserInfoTasks(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
}
