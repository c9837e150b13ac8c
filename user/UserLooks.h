#pragma once
// The player's appearance ("outward"): worn look parts by name.

#include <map>
#include <string>

class UserLooks {
public:
    const std::map<std::string, int>& getParts() const { return m_parts; }
    std::map<std::string, int>& getParts() { return m_parts; }
    void clear() { m_parts.clear(); }

private:
    std::map<std::string, int> m_parts;
};
