#include "protocol/account/LoginRecords.h"

#include "core/amf/Amf.h"
#include "core/log/SecretMask.h"

namespace Varnok {
namespace Login {

using records::FieldSpec;

namespace {

const FieldSpec kClanFields[] = {
    {Clan::kIcon, "icon", records::readString},
    {Clan::kTitle, "title", records::readString},
};

const FieldSpec kUserFields[] = {
    {User::kUid, "uid", records::readInt},
    {User::kNick, "nick", records::readString},
    {User::kLevel, "level", records::readInt},
    {User::kGender, "gender", records::readInt},
    {User::kKind, "kind", records::readInt},
    {User::kClanId, "clanId", records::readInt},
    {User::kClan, "clan", readLoginClan},
    {User::kRank, "rank", records::readInt},
    {User::kRankIcon, "rankIcon", records::readString},
    {User::kRank2, "rank2", records::readInt},
    {User::kRank2Icon, "rank2Icon", records::readString},
    {User::kFlags, "flags", records::readInt},
    {User::kAccess, "access", records::readInt},
    {User::kLoginTime, "loginTime", records::readInt},
    {User::kShard, "shard", records::readString},
    {User::kRefId, "refId", records::readString},
};

const FieldSpec kLoginFields[] = {
    {Event::ActionLogin::kStatus, "status", records::readBool},
    {Event::ActionLogin::kError, "error", records::readOptionalString},
    {Event::ActionLogin::kUsers, "users", readOptionalLoginUserLongMap},
};

const FieldSpec kEnterFields[] = {
    {Event::ActionEnter::kStatus, "status", records::readBool},
    {Event::ActionEnter::kError, "error", records::readOptionalString},
    {Event::ActionEnter::kHost, "host", records::readString},
    {Event::ActionEnter::kPort, "port", records::readInt},
    {Event::ActionEnter::kHttp, "http", records::readString},
    {Event::ActionEnter::kEnv, "env", records::readInt},
    {Event::ActionEnter::kCid, "cid", records::readInt},
    {Event::ActionEnter::kKey, "key", records::readString},
    {Event::ActionEnter::kCcid, "ccid", records::readString},
    {Event::ActionEnter::kConfig, "config", records::readString},
    {Event::ActionEnter::kSwfPath, "swf_path", records::readString},
    {Event::ActionEnter::kDataFiles, "dataFiles", records::readString},
    {Event::ActionEnter::kEmail, "email", records::readString},
    {Event::ActionEnter::kLang, "lang", records::readString},
    {Event::ActionEnter::kInfoDomain, "info_domain", records::readString},
    {Event::ActionEnter::kGameDomain, "game_domain", records::readString},
    {Event::ActionEnter::kMobileDomain, "mobile_domain", records::readString},
    {Event::ActionEnter::kInitTime, "init_time", records::readDouble},
    {Event::ActionEnter::kLog, "log", records::readInt},
    {Event::ActionEnter::kBankOff, "bank_off", records::readInt},
};

const FieldSpec kNoAdditionalDataFields[] = {
    {Event::ActionNoAdditionalData::kStatus, "status", records::readBool},
    {Event::ActionNoAdditionalData::kError, "error", records::readOptionalString},
};

}  // namespace

Clan::Clan(const core::Amf& value) {
    records::readFields(m_fields, value, kClanFields);
}

User::User(const core::Amf& value) {
    records::readFields(m_fields, value, kUserFields);
}

void readOptionalLoginUserLongMap(PropertyBag& bag, const core::Amf& source, std::uint8_t index,
                                  const char* key) {
    records::readOptionalField<AmfLongMap<User>>(bag, source, index, key);
}

void readLoginClan(PropertyBag& bag, const core::Amf& source, std::uint8_t index, const char* key) {
    records::readField<Clan>(bag, source, index, key);
}

std::shared_ptr<Event::ActionLogin> readActionLogin(const core::Amf& reply) {
    auto record = std::make_shared<Event::ActionLogin>();
    records::readFields(record->m_fields, reply, kLoginFields);
    return record;
}

std::shared_ptr<Event::ActionEnter> readActionEnter(const core::Amf& reply) {
    auto record = std::make_shared<Event::ActionEnter>();
    records::readFields(record->m_fields, reply, kEnterFields);
    return record;
}

std::shared_ptr<Event::ActionNoAdditionalData> readActionNoAdditionalData(const core::Amf& reply) {
    auto record = std::make_shared<Event::ActionNoAdditionalData>();
    records::readFields(record->m_fields, reply, kNoAdditionalDataFields);
    return record;
}

std::string maskedReplyDump(const core::Amf& reply) {
    return Log::maskSecrets(reply).dump();
}

}  // namespace Login
}  // namespace Varnok
