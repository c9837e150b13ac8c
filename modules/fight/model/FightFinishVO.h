#pragma once
// The finish of a fight: the winning team (0 when the server named none).

#include "core/amf/Amf.h"

class FightFinishVO {
public:
    FightFinishVO() = default;
    /// winnerTeam from "winnerTeam"; 0 when absent.
    explicit FightFinishVO(const core::Amf& source) : m_winnerTeam(source.get("winnerTeam").toInt()) {}
    virtual ~FightFinishVO() = default;
    virtual const int& getWinnerTeam() const { return m_winnerTeam; }
    virtual void setWinnerTeam(const int& value) { m_winnerTeam = value; }

private:
    int m_winnerTeam = 0;
};
