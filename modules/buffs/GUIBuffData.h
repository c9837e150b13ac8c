#pragma once
// The record of one buff, fight effect or injury as the buff cells show it, whatever its source,
// with the price of removing it. A plain value: copied freely, carried in parameter maps ("buff").

#include <string>

struct BuffData;
class FightEffectVO;
class Injury;

class GUIBuffData {
public:
    GUIBuffData() = default;
    /// One entry of a buff map: id, template, expiry, "denyDrop" and injury id.
    explicit GUIBuffData(const BuffData& buff);
    /// A fight effect: never removable for money.
    explicit GUIBuffData(const FightEffectVO& effect);
    /// An injury: never removable for money.
    explicit GUIBuffData(const Injury& injury);

    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    int getTargetId() const { return m_targetId; }
    void setTargetId(int value) { m_targetId = value; }
    bool getDragon() const { return m_dragon; }
    void setDragon(bool value) { m_dragon = value; }
    bool getNotifyExpiry() const { return m_notifyExpiry; }
    void setNotifyExpiry(bool value) { m_notifyExpiry = value; }
    int getInjuryId() const { return m_injuryId; }
    void setInjuryId(int value) { m_injuryId = value; }
    int getItemTplId() const { return m_itemTplId; }
    void setItemTplId(int value) { m_itemTplId = value; }
    int getDropRound() const { return m_dropRound; }
    void setDropRound(int value) { m_dropRound = value; }
    double getCreateTime() const { return m_createTime; }
    void setCreateTime(double value) { m_createTime = value; }
    double getExpireTime() const { return m_expireTime; }
    void setExpireTime(double value) { m_expireTime = value; }
    bool getDenyDrop() const { return m_denyDrop; }
    void setDenyDrop(bool value) { m_denyDrop = value; }
    const std::string& getInitNick() const { return m_initNick; }
    void setInitNick(const std::string& value) { m_initNick = value; }
    const std::string& getTargetNick() const { return m_targetNick; }
    void setTargetNick(const std::string& value) { m_targetNick = value; }

    /// The money price of removing the buff or healing the injury; 0 when it cannot be removed.
    int getRemovePrice() const;

private:
    int m_id = 0;
    int m_targetId = 0;
    bool m_dragon = false;
    bool m_notifyExpiry = false;
    int m_injuryId = 0;
    int m_itemTplId = 0;
    int m_dropRound = 0;
    double m_createTime = 0.0;
    double m_expireTime = 0.0;
    bool m_denyDrop = false;
    std::string m_initNick;
    std::string m_targetNick;
};
