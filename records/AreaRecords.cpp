/*
 * Fills the area records from AMF values. Most constructors look up each member by name, while
 * AreaZone walks the members that are present and picks out those it knows. Zones arrive packed:
 * readAreaZoneMap decodes each byte array into a value, builds an AreaZone from it and files the
 * zone under its own name.
 */
#include "records/AreaRecords.h"

#include "core/amf/Amf.h"
#include "records/AreaLink.h"

// A member without a line here keeps its in-class default, whatever the table holds.
AreaLink::AreaLink(const core::Amf& s) {
    // Read in the order of the table's own reader; "areObjAlt" fills both alt texts.
    m_id = s.get("id").toInt();
    m_order = s.get("order").toInt();
    m_fromId = s.get("fromId").toInt();
    m_toId = s.get("toId").toInt();
    m_cost = s.get("cost").toInt();
    m_agilAmount = s.get("agilAmount").toInt();
    m_npcId = s.get("npcId").toInt();
    m_actionId = s.get("actionId").toInt();
    m_kind = s.get("kind").toInt();
    m_houseId = s.get("houseId").toInt();
    m_subAreaId = s.get("subAreaId").toInt();
    m_actionDuration = s.get("actionDuration").toInt();
    m_noConfirm = s.get("noConfirm").toBool();
    m_areaLinkConfirmationId = s.get("areaLinkConfirmationId").toInt();
    m_title = s.get("title").toString();
    m_areaObjBtnTitle = s.get("areaObjBtnTitle").toString();
    m_areObjAlt = s.get("areObjAlt").toString();
    m_confirmText = s.get("confirmText").toString();
    m_group = s.get("group").toString();
    m_locIcon = s.get("locIcon").toString();
    m_clientData = s.get("clientData").toString();
    m_areObjAlt2 = s.get("areObjAlt").toString();
    m_visibleFromDistance = s.get("visibleFromDistance").toBool();
    m_attrId = s.get("attrId").toInt();
    m_gardenBed = s.get("gardenBed").toBool();
    m_eventId = s.get("eventId").toInt();
    m_clanChest = s.get("clanChest").toBool();
    m_component = s.get("component").toString();
    m_locationFilter = s.get("locationFilter").toString();
    m_shipRoute = s.get("shipRoute").toString();
    m_reverseRoute = s.get("reverseRoute").toBool();
    m_miniGameId = s.get("miniGameId").toInt();
}

// fightId is kept as text, unlike the three integer members.
AreaBotInfo::AreaBotInfo(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_areaBotId(s.get("areaBotId").toInt()),
      m_fightId(s.get("fightId").toString()),
      m_npc(s.get("npc").toInt()) {}

Assault::Assault(const core::Amf& s)
    : m_assaultId(s.get("assaultId").toInt()),
      m_status(s.get("status").toBool()),
      m_restricted(s.get("restricted").toString()) {}

// Unknown members are ignored, and a member that is not present leaves its field at the default.
AreaZone::AreaZone(const core::Amf& source) {
    for (auto it = source.membersBegin(); it != source.membersEnd(); ++it) {
        const std::string& name = it->first;
        const core::Amf& value = it->second;
        if (name == "name") {
            m_name = value.toString();
        } else if (name == "fills") {
            const std::string text = value.toString();
            m_fills.clear();
            m_fills.reserve(text.size());
            // One entry per character, where anything but '0' counts as filled: "0120" gives 0, 1,
            // 1, 0. A separator in the text would count as a filled cell too.
            for (char c : text) m_fills.push_back(c == '0' ? 0 : 1);
        } else if (name == "x") {
            m_x = value.toInt();
        } else if (name == "y") {
            m_y = value.toInt();
        } else if (name == "id") {
            m_id = value.toInt();
        } else if (name == "height") {
            m_height = value.toInt();
        } else if (name == "width") {
            m_width = value.toInt();
        } else if (name == "subdivs") {
            m_subdivs = value.toInt();
        } else if (name == "color") {
            m_color = value.toInt();
        }
    }
}

AreaZoneMap readAreaZoneMap(const core::Amf& source) {
    AreaZoneMap zones;
    const core::Amf* masks = source.find("masks");
    // Without "masks" the result is an empty map, not an error.
    if (!masks) return zones;
    for (auto it = masks->elementsBegin(); it != masks->elementsEnd(); ++it) {
        core::Amf decoded;
        // An element of another kind is not skipped: `decoded` stays empty and a default zone is
        // built from it.
        if (it->getKind() == core::AmfKind::ByteArray) {
            // Decoding works on a copy, so the source keeps its bytes.
            core::Amf bytes = *it;
            // A value that does not decode whole is no zone: the default one stands for it.
            if (decoded.decode(bytes.getByteArray()) < 0) decoded = core::Amf();
        }
        AreaZone zone(decoded);
        // The name is copied out first, because the zone is moved into the map on the next line
        // and its own text may be gone by then.
        const std::string name = zone.getName();
        zones.emplace(name, std::move(zone));
    }
    return zones;
}
