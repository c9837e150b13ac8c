#pragma once
// The picture of a dragon (or of a mount shown as one): the "avatar" (field 12) of a bot
// template record, read lazily. Narrow form; the character window completes it.

#include <memory>

#include "gui/GUIFrame.h"
#include "gui/GUILazySprite.h"
#include "records/BotTpl.h"

class GUIDragonAvatar : public GUIFrame {
public:
    static constexpr PropertyBag::Field kAvatarField = 12;

    explicit GUIDragonAvatar(int mode) : m_mode(mode) {}

    static std::shared_ptr<GUIDragonAvatar> create(int mode) {
        auto avatar = std::make_shared<GUIDragonAvatar>(mode);
        avatar->init();
        avatar->m_picture = GUILazySprite::create("", 0.f);
        avatar->setSize(48, 48);
        avatar->m_picture->setPosition(24, 24, kAlignCenterX | kAlignCenterY);
        avatar->addChild(avatar->m_picture, 1.f);
        return avatar;
    }

    /// Shows the record's picture.
    void setDragon(const BotTpl& record, int mode) {
        m_displayMode = mode;
        m_picture->load(record.m_fields.getString(kAvatarField), 0.f);
        // The choice's avatars (made with the badge) draw their picture at half size in the ring.
        if (m_mode != 0) m_picture->setScale(0.5f);
    }

    int getMode() const { return m_mode; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }

private:
    int m_mode;
    int m_displayMode = 0;
    std::shared_ptr<GUILazySprite> m_picture;
};
