/*
 * Shows a clan from either of two sources, an entry of an alliance map or a full clan object. Each
 * constructor first reduces its source to the same small property bag, and build() makes the
 * widgets from that bag alone, so both sources look the same. The widgets are made once; a change
 * in the clan needs a new emblem object.
 */
#include "modules/clans/GUIClanEmblem.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "records/ClanRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kBadgeEmblemPicture = 4;  // "clanEmblems" "picture"

}  // namespace

GUIClanEmblem::GUIClanEmblem(const Alliancer& entry, bool compact) {
    PropertyBag summary;
    // Relies on the entry using the same field numbers 0 to 6 as the summary. Fields the entry
    // lacks stay out of the bag, which is why build() asks count() before each read.
    for (PropertyBag::Field f = kId; f <= kEmblemId; ++f)
        if (entry.m_fields.count(f)) summary[f] = entry.m_fields.at(f);
    build(summary, compact);
}

GUIClanEmblem::GUIClanEmblem(const ClanType& clan, bool compact) {
    PropertyBag summary;
    summary[kId] = clan.getId();
    summary[kTitle] = clan.getTitle();
    summary[kLevel] = clan.getLevel();
    summary[kKind] = clan.getKind();
    summary[kIcon] = std::string();
    summary[kAllianceId] = clan.getClanAllianceId();
    summary[kEmblemId] = clan.getEmblemId();
    build(summary, compact);
}

GUIClanEmblem::~GUIClanEmblem() = default;

// Leaves some members null: m_picture when no emblem is found, m_factionLabel and m_column in the
// compact form. Users of the getters must expect that.
void GUIClanEmblem::build(const PropertyBag& summary, bool compact) {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(compact ? kLayoutVertical : kLayoutHorizontal, static_cast<int>(S(10.f)));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);

    World* world = World::getInstance();
    const int kind = summary.count(kKind) ? summary.getInt(kKind) : 0;
    // Any kind other than "sadar", a missing one or a missing world included, gets the "valor"
    // colour and, in the full form, that faction's name.
    const bool sadar = world && kind == world->getEnumValue("kind", "sadar");
    const cocos2d::ccColor3B& colour = Gui::getNamedColor(sadar ? "sadar" : "valor");

    const int emblemId = summary.count(kEmblemId) ? summary.getInt(kEmblemId) : 0;
    // An emblem id of 0 counts as no emblem and isn't looked up.
    if (const auto* emblem = world && emblemId != 0 ? world->getClanEmblem(emblemId) : nullptr)
        m_picture = GUILazySprite::create(emblem->m_fields.getString(kBadgeEmblemPicture), 0.f);

    const std::string title = summary.count(kTitle) ? summary.getString(kTitle) : std::string();
    m_titleLabel = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    m_titleLabel->setColor(colour);
    if (compact) {
        // Wrapped within the compact width rather than cut short: the cells are narrow.
        m_titleLabel->setText(title, static_cast<int>(S(140.f)), 1, false);
        // A vertical frame lays its first child lowest: the picture first, the title on top.
        if (m_picture) addChild(m_picture);
        addChild(m_titleLabel);
    } else {
        m_titleLabel->setText(title);
        m_factionLabel = GUILabel::create(localize(sadar ? "Империя Садар" : "Империя Валор"),
                                          Gui::getNormalFontPath(), 0, 0, false);
        m_factionLabel->setColor(colour);
        m_column = GUIFrame::createAutoSized();
        m_column->setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
        m_column->setLayoutAlign(kAlignLeft | kAlignTop);
        // The title is added first so that it ends up under the faction name, as a vertical frame
        // fills from the bottom.
        m_column->addChild(m_titleLabel);
        m_column->addChild(m_factionLabel);
        if (m_picture) addChild(m_picture);
        addChild(m_column);
    }
    updateLayout();
}
