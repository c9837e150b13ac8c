#pragma once
// The round picture of a dragon (or of a mount shown as one): the ring, the template's "avatar"
// (field 12) read lazily and cut to the ring's circle by the avatar mask, the gender badge (when
// made with it) and the selection halo shown while selected; tinted while pressed or hovered.
// A picture that never arrives leaves the ring alone. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"
#include "gui/GUILazySprite.h"
#include "records/BotTpl.h"

class GUISprite;

class GUIDragonAvatar : public GUIFrame {
public:
    static constexpr PropertyBag::Field kAvatarField = 12;
    static constexpr PropertyBag::Field kGenderField = 14;
    static constexpr int kGenderMale = 1;
    static constexpr const char* kRingPath = "static/data/gui/toppanel/avatarCircle.png";
    static constexpr const char* kMaskPath = "static/data/gui/toppanel/avatar_mask.png";
    /// The picture's tints: pressed, hovered, neither.
    static constexpr unsigned char kPressedShade = 164;
    static constexpr unsigned char kHoveredShade = 192;

    /// mode non-zero: with the gender badge.
    explicit GUIDragonAvatar(int mode) : m_mode(mode) {}
    ~GUIDragonAvatar() override;

    static std::shared_ptr<GUIDragonAvatar> create(int mode);

    /// Shows the record's picture (mode non-zero: the large cut, for the portrait and the fight
    /// button), its gender's badge and halo; the tag becomes the template's id.
    void setDragon(const BotTpl& record, int mode);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setSelected(bool on) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;

    int getMode() const { return m_mode; }
    bool isLarge() const { return m_large; }
    /// Whether the picture has arrived and was cut to the circle.
    bool isMasked() const { return m_masked; }
    const BotTpl& getRecord() const { return m_record; }
    const std::shared_ptr<GUISprite>& getRing() const { return m_ring; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    /// Null on an avatar made without the badge.
    const std::shared_ptr<GUISprite>& getBadge() const { return m_badge; }
    const std::shared_ptr<GUISprite>& getSelection() const { return m_selection; }

private:
    void build();
    void applyMask();
    void updateTint();
    void stopListening();

    int m_mode;
    bool m_large = false;
    bool m_masked = false;
    bool m_listening = false;
    BotTpl m_record;
    std::shared_ptr<GUISprite> m_ring;
    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUISprite> m_badge;
    std::shared_ptr<GUISprite> m_selection;
};
