#pragma once
// The equipment slot map: slot key to slot name. A reset of the user record never empties it.

#include <map>
#include <string>

class UserSlots {
public:
    const std::map<int, std::string>& getSlots() const { return m_slots; }
    std::map<int, std::string>& getSlots() { return m_slots; }
    bool empty() const { return m_slots.empty(); }

private:
    std::map<int, std::string> m_slots;
};
