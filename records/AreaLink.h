#pragma once
// One row of the static table "areaLinks": an edge of the location graph, with its costs,
// conditions and captions. A missing or null member reads 0, false or "".

#include <string>

#include "records/RecordMember.h"

namespace core {
class Amf;
}

class AreaLink {
public:
    AreaLink() = default;
    explicit AreaLink(const core::Amf& source);

    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(int, Order, m_order)
    /// The area the link leaves from.
    QM_PLAIN_MEMBER(int, FromId, m_fromId)
    /// The area the link leads to; 0 for a link that leads to no other area.
    QM_PLAIN_MEMBER(int, ToId, m_toId)
    /// Money cost of the move.
    QM_PLAIN_MEMBER(int, Cost, m_cost)
    /// Stamina cost of the move.
    QM_PLAIN_MEMBER(int, AgilAmount, m_agilAmount)
    QM_PLAIN_MEMBER(int, NpcId, m_npcId)
    QM_PLAIN_MEMBER(int, ActionId, m_actionId)
    /// 0: open to every player; otherwise the only player kind that may use the link.
    QM_PLAIN_MEMBER(int, Kind, m_kind)
    QM_PLAIN_MEMBER(int, HouseId, m_houseId)
    QM_PLAIN_MEMBER(int, SubAreaId, m_subAreaId)
    QM_PLAIN_MEMBER(int, MiniGameId, m_miniGameId)
    /// Seconds of the timed action before the move; 0 for none.
    QM_PLAIN_MEMBER(int, ActionDuration, m_actionDuration)
    QM_PLAIN_MEMBER(bool, NoConfirm, m_noConfirm)
    /// When not 0, the "areaLinkConfirmations" record shown before the move.
    QM_PLAIN_MEMBER(int, AreaLinkConfirmationId, m_areaLinkConfirmationId)
    QM_PLAIN_MEMBER(bool, ClanChest, m_clanChest)
    QM_PLAIN_MEMBER(bool, VisibleFromDistance, m_visibleFromDistance)
    QM_PLAIN_MEMBER(int, AttrId, m_attrId)
    QM_PLAIN_MEMBER(bool, GardenBed, m_gardenBed)
    QM_PLAIN_MEMBER(int, EventId, m_eventId)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(std::string, AreaObjBtnTitle, m_areaObjBtnTitle)
    QM_PLAIN_MEMBER(std::string, AreObjAlt, m_areObjAlt)
    QM_PLAIN_MEMBER(std::string, ConfirmText, m_confirmText)
    QM_PLAIN_MEMBER(std::string, Group, m_group)
    QM_PLAIN_MEMBER(std::string, LocIcon, m_locIcon)
    /// Text description for the client ("module:" and "component:" entries).
    QM_PLAIN_MEMBER(std::string, ClientData, m_clientData)
    /// A second copy of "areObjAlt", set independently of the first.
    QM_PLAIN_MEMBER(std::string, AreObjAlt2, m_areObjAlt2)
    QM_PLAIN_MEMBER(std::string, Component, m_component)
    QM_PLAIN_MEMBER(std::string, LocationFilter, m_locationFilter)
    QM_PLAIN_MEMBER(std::string, ShipRoute, m_shipRoute)
    QM_PLAIN_MEMBER(bool, ReverseRoute, m_reverseRoute)

private:
    int m_id = 0;
    int m_order = 0;
    int m_fromId = 0;
    int m_toId = 0;
    int m_cost = 0;
    int m_agilAmount = 0;
    int m_npcId = 0;
    int m_actionId = 0;
    int m_kind = 0;
    int m_houseId = 0;
    int m_subAreaId = 0;
    int m_miniGameId = 0;
    int m_actionDuration = 0;
    bool m_noConfirm = false;
    int m_areaLinkConfirmationId = 0;
    bool m_clanChest = false;
    bool m_visibleFromDistance = false;
    int m_attrId = 0;
    bool m_gardenBed = false;
    int m_eventId = 0;
    std::string m_title;
    std::string m_areaObjBtnTitle;
    std::string m_areObjAlt;
    std::string m_confirmText;
    std::string m_group;
    std::string m_locIcon;
    std::string m_clientData;
    std::string m_areObjAlt2;
    std::string m_component;
    std::string m_locationFilter;
    std::string m_shipRoute;
    bool m_reverseRoute = false;
};
