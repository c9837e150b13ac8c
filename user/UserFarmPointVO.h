#pragma once
// One farm point of the player or of the current location.

class UserFarmPointVO {
public:
    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }

private:
    int m_id = 0;
};
