#pragma once
// What moves inside a location: its monsters (AreaBotInfo), the zones of its picture in which
// they walk (AreaZone, read from the location's zone file), and the assaults the server offers.
// Plain records; a missing or null member reads 0, false or "".

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "records/RecordMember.h"

namespace core {
class Amf;
}

/// One monster present in the current location.
class AreaBotInfo {
public:
    AreaBotInfo() = default;
    explicit AreaBotInfo(const core::Amf& source);

    /// Its id in the location.
    QM_PLAIN_MEMBER(int, Id, m_id)
    /// Its template in "areaBots".
    QM_PLAIN_MEMBER(int, AreaBotId, m_areaBotId)
    /// The fight it is in; empty when none.
    QM_PLAIN_MEMBER(std::string, FightId, m_fightId)
    QM_PLAIN_MEMBER(int, Npc, m_npc)

private:
    int m_id = 0;
    int m_areaBotId = 0;
    std::string m_fightId;
    int m_npc = 0;
};

/// One assault offered by the server.
class Assault {
public:
    Assault() = default;
    explicit Assault(const core::Amf& source);

    QM_PLAIN_MEMBER(int, AssaultId, m_assaultId)
    QM_PLAIN_MEMBER(bool, Status, m_status)
    QM_PLAIN_MEMBER(std::string, Restricted, m_restricted)

private:
    int m_assaultId = 0;
    bool m_status = false;
    std::string m_restricted;
};

/// One named zone of a location picture: a grid of "subdivs" cells per row over the rectangle,
/// each cell filled (1) or empty (0), row by row.
class AreaZone {
public:
    AreaZone() = default;
    /// Reads the members of the source by their exact names; other members are skipped.
    explicit AreaZone(const core::Amf& source);

    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, Name, m_name)
    QM_PLAIN_MEMBER(int, X, m_x)
    QM_PLAIN_MEMBER(int, Y, m_y)
    QM_PLAIN_MEMBER(int, Width, m_width)
    QM_PLAIN_MEMBER(int, Height, m_height)
    QM_PLAIN_MEMBER(int, Subdivs, m_subdivs)
    QM_PLAIN_MEMBER(int, Color, m_color)
    /// One flag per character of the "fills" text: 0 for the character '0', 1 for any other.
    QM_PLAIN_MEMBER(std::vector<std::uint8_t>, Fills, m_fills)

private:
    int m_id = 0;
    std::string m_name;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_subdivs = 0;
    int m_color = 0;
    std::vector<std::uint8_t> m_fills;
};

/// The zones of a location by name.
using AreaZoneMap = std::map<std::string, AreaZone>;

/// The zones of a zone file's content: each element of "masks" is a byte array holding one
/// AMF3-encoded zone (decoded under the codec's depth and size caps); the first zone of a name
/// wins. An element that does not decode to an object gives a default zone (empty name).
AreaZoneMap readAreaZoneMap(const core::Amf& source);
