#pragma once
// A clan shown by its emblem: the emblem picture and the title in the faction's colour; the full
// form also names the faction. Compact: the title above the picture; full: the picture left of a
// column of the faction name over the title.

#include <memory>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class ClanType;
class GUILabel;
class GUILazySprite;
struct Alliancer;

class GUIClanEmblem : public GUIFrame {
public:
    /// Summary fields: 0 id, 1 title, 2 level, 3 faction, 4 icon, 5 alliance id, 6 emblem id.
    enum Field : PropertyBag::Field { kId = 0, kTitle = 1, kLevel = 2, kKind = 3, kIcon = 4, kAllianceId = 5, kEmblemId = 6 };

    /// An entry of a clan's "alliance" map.
    explicit GUIClanEmblem(const Alliancer& entry, bool compact = true);
    explicit GUIClanEmblem(const ClanType& clan, bool compact = true);
    ~GUIClanEmblem() override;

    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getFactionLabel() const { return m_factionLabel; }
    const std::shared_ptr<GUIFrame>& getColumn() const { return m_column; }

private:
    void build(const PropertyBag& summary, bool compact);

    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_factionLabel;
    std::shared_ptr<GUIFrame> m_column;
};
