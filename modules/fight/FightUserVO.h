#pragma once
// One fighter of the current fight: its id (the persId) and its health and mana. Main thread
// only.

class FightUserVO {
public:
    FightUserVO() = default;
    explicit FightUserVO(int id) : m_id(id) {}
    virtual ~FightUserVO() = default;

    virtual int getId() const { return m_id; }
    virtual void setId(int value) { m_id = value; }
    virtual int getHp() const { return m_hp; }
    virtual void setHp(int value) { m_hp = value; }
    virtual int getMaxHp() const { return m_maxHp; }
    virtual void setMaxHp(int value) { m_maxHp = value; }
    virtual int getMp() const { return m_mp; }
    virtual void setMp(int value) { m_mp = value; }
    virtual int getMaxMp() const { return m_maxMp; }
    virtual void setMaxMp(int value) { m_maxMp = value; }
    /// The fighter's current round.
    virtual int getRound() const { return m_round; }
    virtual void setRound(int value) { m_round = value; }

private:
    int m_id = 0;
    int m_hp = -1;  // not known yet
    int m_maxHp = 0;
    int m_mp = 0;
    int m_maxMp = 0;
    int m_round = 0;
};
