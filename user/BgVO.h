#pragma once
// The battleground the player takes part in. A reset of the user record keeps it.

class BgVO {
public:
    int getTplId() const { return m_tplId; }
    void setTplId(int value) { m_tplId = value; }

private:
    int m_tplId = 0;
};
