#pragma once
// One quest task of the player.

class TaskVO {
public:
    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }

private:
    int m_id = 0;
};
