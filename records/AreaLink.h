#pragma once
// One row of the static table "areaLinks": an edge of the location graph.

#include "core/amf/Amf.h"

class AreaLink {
public:
    AreaLink() = default;
    explicit AreaLink(const core::Amf& source)
        : m_id(source.get("id").toInt()), m_toId(source.get("toId").toInt()) {}

    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    /// The area the link leads to; 0 for a link that leads to no other area.
    int getToId() const { return m_toId; }
    void setToId(int value) { m_toId = value; }

private:
    int m_id = 0;
    int m_toId = 0;
};
