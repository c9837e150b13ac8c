#pragma once

#include <string>
#include <utility>

/// One line of a store purchase: the offer, how many, and the offer's key.
class ProcessStoreItem {
public:
    ProcessStoreItem() = default;
    ProcessStoreItem(int npcItemId, int cnt, std::string key)
        : m_npcItemId(npcItemId), m_cnt(cnt), m_key(std::move(key)) {}

    int getNpcItemId() const { return m_npcItemId; }
    void setNpcItemId(int value) { m_npcItemId = value; }
    int getCnt() const { return m_cnt; }
    void setCnt(int value) { m_cnt = value; }
    const std::string& getKey() const { return m_key; }
    void setKey(const std::string& value) { m_key = value; }

private:
    int m_npcItemId = 0;
    int m_cnt = 0;
    std::string m_key;
};
