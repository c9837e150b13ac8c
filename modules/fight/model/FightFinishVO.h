#pragma once
// The finish of a fight: the winning team.

class FightFinishVO {
public:
    virtual ~FightFinishVO() = default;
    virtual const int& getWinnerTeam() const { return m_winnerTeam; }
    virtual void setWinnerTeam(const int& value) { m_winnerTeam = value; }

private:
    int m_winnerTeam = 0;
};
