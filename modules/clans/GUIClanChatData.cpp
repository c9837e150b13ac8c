/*
 * Builds the whole badge in the constructor from one clan record, adding the icon, title and level
 * from left to right; later changes to the record don't reach it.
 */
#include "modules/clans/GUIClanChatData.h"

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/clans/LevelIndicator.h"
#include "records/ClanRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Field numbers belong to their record type: 3 is the faction in the clan record but the icon in
// the emblem record.
constexpr PropertyBag::Field kChatTitle = 1;
constexpr PropertyBag::Field kChatLevel = 2;
constexpr PropertyBag::Field kChatKind = 3;
constexpr PropertyBag::Field kChatEmblemId = 6;
constexpr PropertyBag::Field kBadgeEmblemIcon = 3;

}  // namespace

GUIClanChatData::GUIClanChatData(const ClanChatData& record, int width, const std::string& fontPath) {
    setSize(width, 0);
    setAutoWidth(width == 0);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 10);
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    World* world = World::getInstance();
    // Without a world or a known emblem the badge simply starts with the title.
    if (const auto* emblem = world ? world->getClanEmblem(record.m_fields.getInt(kChatEmblemId)) : nullptr)
        addChild(GUILazySprite::create(emblem->m_fields.getString(kBadgeEmblemIcon), 0.f));
    const bool sadar = world && record.m_fields.getInt(kChatKind) == world->getEnumValue("kind", "sadar");
    // A fixed width leaves S(100.f) of it to the other children; with width 0 the title gets no
    // width limit.
    m_title = width > 0 ? GUILabel::create(record.m_fields.getString(kChatTitle), fontPath, width - S(100.f), 0, true)
                        : GUILabel::create(record.m_fields.getString(kChatTitle), fontPath, 0, 0, false);
    m_title->setColor(Gui::getNamedColor(sadar ? "sadar" : "valor"));
    addChild(m_title);
    addChild(LevelIndicator::create(record.m_fields.getInt(kChatLevel)));
    updateLayout();
}

GUIClanChatData::~GUIClanChatData() = default;
