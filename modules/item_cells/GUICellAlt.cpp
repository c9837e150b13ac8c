/*
 * Builds the item tooltip as a vertical stack of widgets, reading the item's template and, when
 * there is one, the concrete item. Control starts in create, which builds one card and then looks
 * at the comparison item that card's constructor settled on; if there is one, it builds a second
 * card and wraps both in a pair. buildDetails fills the bordered block of requirements and notes,
 * and stores the offer and the expiry state that later steps of the constructor and update rely
 * on. After construction, update moves the tooltip with the pointer and rewrites the remaining
 * time.
 */
#include "modules/item_cells/GUICellAlt.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/inventory/NpcItemRestriction.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/enchants/MetaBlocks.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/widgets/GUIDurabilityWidget.h"

namespace {

// Fields of "itemTpls" read here (the rest are named in ItemTplBase).
constexpr PropertyBag::Field kCardMaxCharge = 5;
constexpr PropertyBag::Field kCardDescription = 8;
constexpr PropertyBag::Field kCardHidePrice = 13;
constexpr PropertyBag::Field kCardPrice = 24;
constexpr PropertyBag::Field kCardRealPrice = 26;
constexpr PropertyBag::Field kCardValidity = 43;
constexpr PropertyBag::Field kCardWeight = 45;
constexpr PropertyBag::Field kCardRecommendedTrend = 48;
constexpr PropertyBag::Field kCardEffectDescription = 57;
// Field numbers belong to one record type, so 0 and 1 recur below with different meanings. Use
// each constant only with the record named beside it.
constexpr PropertyBag::Field kCardTitleField = 1;     // "trends", "itemKinds"
constexpr PropertyBag::Field kCardMixTrendAttr = 64;  // "settings"
constexpr PropertyBag::Field kCardEnchants = 0;       // "enchantsInfo"
constexpr PropertyBag::Field kCardEnchants2 = 1;
constexpr PropertyBag::Field kCardEnchantsQuality = 2;
constexpr PropertyBag::Field kCardTargetNick = 0;  // an item's target record

// The tooltip's face and that of its details block (the ListFrame plate).
const cocos2d::ccColor3B kTooltipFace = GUIBaseAlt::kPanelFace;
// Text colours that go through Gui::readableOn must be matched to the face they are drawn on:
// kTooltipFace for text directly on the card, kDetailsFace for text inside a card_listFrame.
const cocos2d::ccColor3B kDetailsFace{236, 222, 186};

int card_S(float length) {
    return altScaled(length);
}

// Returns a copy, ordered by skill name. A null template, a missing field and a field of another
// type give an empty map, so a comparison with an unknown template still has two maps to merge.
std::map<std::string, double> card_skillsOf(const ItemTpl* tpl) {
    std::map<std::string, double> skills;
    if (!tpl) return skills;
    auto it = tpl->m_fields.find(ItemTplBase::kSkills);
    if (it == tpl->m_fields.end()) return skills;
    if (const auto* map = core::fieldCast<AmfMap<double>>(&it->second))
        skills.insert(map->begin(), map->end());
    return skills;
}

// The field may hold either of two map types, so both casts are tried in turn. A missing field or
// another type counts as 0, which callers treat the same as an empty map.
std::size_t card_mapSize(const PropertyBag& bag, PropertyBag::Field field) {
    auto it = bag.find(field);
    if (it == bag.end()) return 0;
    if (const auto* map = core::fieldCast<AmfMap<int>>(&it->second)) return map->size();
    if (const auto* map = core::fieldCast<AmfLongMap<std::string>>(&it->second)) return map->size();
    return 0;
}

// The grey look is a shader set on this background alone; widgets placed on it need the grey flag
// themselves, as the skill table does. The result may be null, and card_listFrame then leaves the
// decoration out.
std::shared_ptr<Tileset> card_listFrameBackground(bool grey) {
    auto background = Tileset::create(0, "static/data/gui/panels/ListFrame", 8);
    if (background && grey) background->setShaderProgram("blackandwhite");
    return background;
}

/// A frame of the width with the ListFrame background, padding 16/8 and a vertical layout.
std::shared_ptr<GUIFrame> card_listFrame(int width, bool grey) {
    // The height starts at 0 and grows with the content. Padding is set here, so callers read
    // getInnerWidth() from the finished frame when they size their text.
    auto frame = GUIFrame::create(width, 0);
    frame->setAutoHeight(true);
    if (auto background = card_listFrameBackground(grey)) frame->addDecoration(background);
    frame->setPadding(card_S(16.f), card_S(8.f), card_S(16.f), card_S(8.f));
    frame->setLayout(GUIFrame::kLayoutVertical, 0);
    frame->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    return frame;
}

// Passes the current child count as the position, so successive calls on one frame give 0, 1, 2
// and so on. A null child is skipped, which lets callers hand over the result of card_label
// unchecked.
void card_addBelow(GUIFrame& frame, const std::shared_ptr<GUIWidget>& child) {
    if (child) frame.addChild(child, 0.f, frame.getChildCount());
}

// May return null when the label cannot be created, so a caller that uses the result directly has
// to test it first.
std::shared_ptr<GUILabel> card_label(const std::string& text, bool bold, const cocos2d::ccColor3B& colour) {
    auto l =
        GUILabel::create(text, bold ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath(), 0, 0, false);
    if (l) l->setColor(colour);
    return l;
}

}  // namespace

// ---- the card -----------------------------------------------------------------------------------

GUICellAlt::GUICellAlt(const EventParams& params) : GUIBaseAlt(params) {
    const int itemTplId = getParam<int>(m_params, "itemTplId", 0);
    const bool grey = getParam<bool>(m_params, "grey", false);
    // Width and padding come before any content because getInnerWidth() below depends on both, and
    // the sections are sized from that value.
    setWidth(card_S(720.f));
    setAutoHeight(true);
    setPadding(card_S(16.f), card_S(8.f), card_S(16.f), card_S(8.f));
    setLayout(kLayoutVertical, card_S(8.f));
    auto background = Tileset::create(0, kPanelTileset, 8);
    if (background) {
        if (grey) background->setShaderProgram("blackandwhite");
        addDecoration(background);
    }
    World* world = World::getInstance();
    // An unknown template id leaves just the background: the sections are skipped, m_details stays
    // null and m_compareItem stays empty, so create returns this single card.
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    if (tpl) {
        const PropertyBag& f = tpl->m_fields;
        const int inner = getInnerWidth();
        m_item = getParam<ItemData>(m_params, "itemData", ItemData());

        // Title: the quality's colour, as deep as the tooltip's face needs.
        cocos2d::ccColor3B titleColour = Gui::getNamedColor("title");
        // Without a quality record the title keeps the named "title" colour set above. With one,
        // the record's colour is first adjusted to be legible on the card's face.
        if (const Quality* quality = world->getQuality(f.getInt(ItemTplBase::kQuality)))
            titleColour = Gui::readableOn(Utils::colorFromInt(quality->getColor().value), kTooltipFace);
        auto title =
            GUILabel::create(f.getString(ItemTplBase::kTitle), Gui::getNormalBoldFontPath(), inner, 1, false);
        if (title) {
            title->setColor(titleColour);
            card_addBelow(*this, title);
        }

        // Must run before the restriction section and the final update: it sets m_npcItem, which
        // the former reads, and m_expireTime with m_expireLabel, which the latter reads.
        m_details = buildDetails(m_params, grey);
        card_addBelow(*this, m_details);

        // The item to compare with.
        ItemData compare = getParam<ItemData>(m_params, "compareItem", ItemData());
        const int slotId = f.getInt(ItemTplBase::kSlotId);
        // An item passed by the caller wins. Otherwise the worn item of the same slot is taken,
        // but only if the template has a slot and the shown item is a bare template or has slot 0;
        // an item that already occupies a slot is not compared by default.
        if (compare.isEmpty() && slotId > 0 && (m_item.isEmpty() || m_item.getSlot() == 0))
            compare = world->getUserVO()->getWornItemForSlot(slotId);
        // This member is how the constructor tells create whether a second card is needed.
        m_compareItem = compare;

        // Effects and skills: the skill table stands above the effect text.
        auto effects = GUIFrame::create(inner, 0);
        effects->setAutoHeight(true);
        effects->setLayout(kLayoutVertical, 0);
        effects->setPadding(card_S(4.f), card_S(4.f), card_S(4.f), card_S(4.f));
        const std::string& effectText = f.getString(kCardEffectDescription);
        if (!effectText.empty()) {
            auto box = GUIFrame::create(effects->getInnerWidth(), 0);
            box->setAutoHeight(true);
            box->setPadding(card_S(4.f), 0, card_S(4.f), 0);
            box->setLayout(kLayoutVertical, 0);
            auto text = GUICustomRichTextView::create(static_cast<float>(box->getInnerWidth()), 0.f);
            // Starting from the view's current style keeps its font settings and changes the
            // colour alone. The style has to be pushed before setText to apply to the text.
            RichTextStyle style = text->currentStyle();
            style.m_color = Gui::getNamedColor("title");
            text->pushStyle(style);
            text->setText(effectText);
            box->addChild(text, 0.f, 0);
            effects->addChild(box, 0.f, 0);
            effects->open();
        }
        const std::map<std::string, double> skills = card_skillsOf(tpl);
        if (!skills.empty()) {
            const int w = effects->getInnerWidth();
            // The columns share the width 3 to 1 in integer arithmetic: 600 gives 450 and 150,
            // while 602 gives 451 and 150, so the sum may fall slightly short of the width but
            // never exceeds it.
            const std::vector<int> widths{w * 3 / 4, w / 4};
            std::shared_ptr<StatsViewImmutable> table;
            // With a comparison item, the skills of both templates are merged into one table, this
            // card's template being the first argument. The values come from the templates, not
            // from the concrete items.
            if (compare.isEmpty())
                table = StatsViewImmutable::create(skills, widths, false, false, grey);
            else
                table = StatsViewImmutable::create(
                    mergeSkillsForCompare(skills, card_skillsOf(world->getItemTpl(compare.getItemTplId()))),
                    widths, false, false, grey);
            effects->addChild(table, 0.f, 0);
            effects->open();
        }
        // m_effects is set only when something was added, so getEffects() returns null for a card
        // without this section.
        if (effects->getChildCount() > 0) {
            m_effects = effects;
            card_addBelow(*this, effects);
        }

        // Improvements.
        const PropertyBag& enchants = m_item.getEnchantsInfo().m_fields;
        // Needs a real item with an entry in at least one of the two enchant maps and an enchant
        // quality of 0. One entry in the second map with quality 0 shows the section; the same
        // entry with quality 2 does not.
        if (!m_item.isEmpty() &&
            (card_mapSize(enchants, kCardEnchants) > 0 || card_mapSize(enchants, kCardEnchants2) > 0) &&
            enchants.getInt(kCardEnchantsQuality) == 0) {
            auto box = GUIFrame::create(inner, 0);
            box->setAutoHeight(true);
            box->setLayout(kLayoutVertical, 0);
            box->setPadding(card_S(4.f), card_S(4.f), card_S(4.f), card_S(4.f));
            card_addBelow(*box, card_label(localizeCopy("Улучшения"), true, Gui::getNamedColor("title")));
            appendItemMetaBlocks(*box, m_item, PropertyBag(), box->getInnerWidth(), 0, grey);
            card_addBelow(*this, box);
        }

        // Why the offer cannot be bought.
        if (m_npcItem.m_fields.getInt(NpcItem::kId) != 0) {
            const std::string restriction = npcItemRestrictionText(m_npcItem);
            if (!restriction.empty()) {
                auto box = GUIFrame::create(inner, 0);
                box->setAutoHeight(true);
                box->setPadding(card_S(16.f), card_S(8.f), card_S(16.f), card_S(8.f));
                box->setLayout(kLayoutVertical, 0);
                box->setLayoutAlign(kAlignLeft | kAlignCenterY);
                auto text = GUICustomRichTextView::create(static_cast<float>(box->getInnerWidth()), 0.f);
                RichTextStyle style;
                style.setFont(Gui::getNormalFontPath());
                // The box has no background of its own, so the red is matched to the card's face
                // rather than to that of the details block.
                style.m_color = Gui::readableOn(Gui::getNamedColor("red"), kTooltipFace);
                style.setBold(true);
                text->pushStyle(style);
                text->setText(restriction);
                box->addChild(text, 0.f, 0);
                card_addBelow(*this, box);
            }
        }

        // Description.
        const std::string& description = f.getString(kCardDescription);
        if (!description.empty()) {
            auto box = card_listFrame(inner, grey);
            auto text = GUICustomRichTextView::create(static_cast<float>(box->getInnerWidth()), 0.f);
            RichTextStyle style = text->currentStyle();
            style.m_color = cocos2d::ccColor3B{32, 32, 0};
            text->pushStyle(style);
            text->setText(description);
            box->addChild(text, 0.f, 0);
            card_addBelow(*this, box);
        }

        // Charge.
        const int maxCharge = f.getInt(kCardMaxCharge);
        // A template maximum of 0 means the item has no charge; the test also keeps the percentage
        // below from dividing by zero.
        if (maxCharge != 0) {
            // A bare template has no charge of its own and is shown as empty, for example 0 of
            // 120. Durability further down does the opposite and shows a bare template as full.
            const int charge = m_item.isEmpty() ? 0 : m_item.getCharge();
            auto outer = GUIFrame::create(inner - card_S(24.f), 0);
            outer->setLayout(kLayoutVertical, 0);
            outer->setAutoHeight(true);
            // The bars ignore the layout, so the frame takes their size instead of an automatic one.
            auto bars = GUIFrame::create();
            bars->setLayout(kLayoutHorizontal, 0);
            bars->setLayoutAlign(kAlignCenterX | kAlignCenterY);
            const std::string prefix = "static/data/gui/tilesets/progressbars/progressBarPanel";
            // Both bars use the same tileset and differ in tint: the orange one shows the charge,
            // the pale one is the full-length track behind it.
            auto fill = Tileset::create(0, prefix, 8);
            auto back = Tileset::create(0, prefix, 8);
            // If either tileset is missing, the bars are left out and m_chargeBar stays null, but
            // the caption below still gives the numbers.
            if (fill && back) {
                fill->setColor(cocos2d::ccColor3B{255, 165, 0});
                back->setColor(cocos2d::ccColor3B{206, 178, 96});
                // The height is that of the tileset's borders, so the bar is exactly as tall as
                // its top and bottom edges together.
                const cocos2d::CCSize size(static_cast<float>(outer->getInnerWidth()),
                                           static_cast<float>(fill->getBordersHeight()));
                auto chargeBar = GUIProgressBar::create(size);
                chargeBar->setLayoutIgnored(true);
                chargeBar->setPosition(0, 0, kAlignLeft | kAlignBottom);
                chargeBar->setFill(fill);
                // The division is done in float, so small charges are not cut to 0 beforehand: 30
                // of 120 gives 30 * 100 / 120 = 25.
                chargeBar->setPercent(
                    Utils::serverInt(static_cast<float>(charge) * 100.f / static_cast<float>(maxCharge)),
                    false);
                auto backBar = GUIProgressBar::create(size);
                backBar->setLayoutIgnored(true);
                backBar->setPosition(0, 0, kAlignLeft | kAlignBottom);
                backBar->setFill(back);
                backBar->setPercent(100, false);
                bars->setSize(static_cast<int>(size.width), static_cast<int>(size.height));
                // The two bars overlap completely, so the depth decides what is seen: the track at
                // 1 lies beneath the charge at 2.
                bars->addChild(backBar, 1.f, 0);
                bars->addChild(chargeBar, 2.f, 0);
                m_chargeBar = chargeBar;
            }
            // The translated words are joined around the two placeholders before formatting;
            // charge fills the first and the maximum the second, as in "30 из 120".
            m_chargeCaption =
                card_label(formatString(localizeCopy("Уровень заряда") + ": %d " + localizeCopy("из") + " %d",
                                        charge, maxCharge),
                           true, Gui::getNamedColor("standart"));
            outer->addChild(bars, 0.f, 0);
            if (m_chargeCaption) outer->addChild(m_chargeCaption, 0.f, 0);
            card_addBelow(*this, outer);
        }

        // Durability.
        const int maxDurability = f.getInt(ItemTplBase::kMaxDurability);
        // The section depends on the template's maximum, even when the concrete item carries its
        // own values.
        if (maxDurability > 0) {
            auto durability = GUIDurabilityWidget::create(localizeCopy("Состояние предмета"),
                                                          static_cast<float>(inner - card_S(24.f)),
                                                          "static/data/font/small.fnt", false);
            // An item with both values below 1 is taken to carry no durability data and shows the
            // template's maximum as full: 0/0 with a template maximum of 40 becomes 40/40. An item
            // at 0/40 is really worn out and keeps 0/40.
            if (m_item.isEmpty() || (m_item.getDurability() < 1 && m_item.getMaxDurability() < 1))
                durability->setValues(maxDurability, maxDurability);
            else
                durability->setValues(m_item.getDurability(), m_item.getMaxDurability());
            m_durability = durability;
            card_addBelow(*this, durability);
        }

        // The caller's caption.
        const std::string compareText = getParam<std::string>(m_params, "compareText", std::string());
        if (!compareText.empty()) {
            auto box = card_listFrame(inner, grey);
            const cocos2d::ccColor3B base = Gui::getNamedColor("title");
            // Each channel falls back separately to the "title" colour, so a caller may override
            // just one. Values belong in 0 to 255, as the cast keeps only the low eight bits.
            const cocos2d::ccColor3B colour{
                static_cast<std::uint8_t>(getParam<int>(m_params, "compareTextColorR", base.r)),
                static_cast<std::uint8_t>(getParam<int>(m_params, "compareTextColorG", base.g)),
                static_cast<std::uint8_t>(getParam<int>(m_params, "compareTextColorB", base.b))};
            auto caption =
                GUILabel::create(compareText, Gui::getNormalBoldFontPath(), box->getInnerWidth(), 0, false);
            if (caption) {
                caption->setColor(Gui::readableOn(colour, kDetailsFace));
                box->addChild(caption, 0.f, 0);
            }
            card_addBelow(*this, box);
        }
    }
    // Runs once now so that the position and the remaining time are set before the first frame. It
    // has to stay last, after the label and the content exist.
    update(0.f);
}

// Takes two existing cards, neither of them null. The pair shows no item of its own, so its item,
// comparison item and offer stay empty and the data has to be read through getFirst() and
// getSecond().
GUICellAlt::GUICellAlt(std::shared_ptr<GUICellAlt> first, std::shared_ptr<GUICellAlt> second)
    : GUIBaseAlt(EventParams()) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    setAutoHeight(true);
    setAutoWidth(true);
    m_first = std::move(first);
    m_second = std::move(second);
    addChild(m_first, 0.f, 0);
    addChild(m_second, 0.f, 0);
    // The horizontal layout is applied once, to size the pair and place the cards. It is then
    // switched off, because update positions the cards itself and an active layout would compete
    // with it.
    updateLayout();
    setLayout(kLayoutNone, 0);
}

GUICellAlt::~GUICellAlt() {
    m_first.reset();
    m_second.reset();
    m_npcItem = NpcItem();
    m_compareItem.reset();
    m_item.reset();
    m_expireLabel.reset();
}

// The pairing decision is made here and not in the constructor, so a second card that has a
// comparison item in turn does not produce a third one.
std::shared_ptr<GUIBaseAlt> GUICellAlt::create(const EventParams& params) {
    auto first = std::make_shared<GUICellAlt>(params);
    first->init();
    if (first->m_compareItem.isEmpty()) return first;
    // The roles are swapped: the comparison item becomes the shown one and the first card's item
    // its counterpart. The offer, the buff expiry and the caption are not passed on, so the second
    // card has no restriction or caption and prices itself from its template.
    EventParams other{{"type", getParam<std::string>(params, "type", std::string())},
                      {"place", getParam<std::string>(params, "place", std::string())},
                      {"itemTplId", first->m_compareItem.getItemTplId()},
                      {"itemData", first->m_compareItem},
                      {"compareItem", first->m_item},
                      {"grey", true}};
    auto second = std::make_shared<GUICellAlt>(other);
    second->init();
    // Inside a pair only the wrapper follows the pointer. If the cards kept the flag, each would
    // move itself on every update and leave its place in the pair.
    first->m_followsPointer = false;
    second->m_followsPointer = false;
    auto pair = std::make_shared<GUICellAlt>(first, second);
    pair->init();
    pair->update(0.f);
    return pair;
}

void GUICellAlt::update(float dt) {
    if (m_followsPointer) {
        followCursor(56, 56, 56);
        // Only a pair has both members set, so a single card just follows the pointer.
        if (m_first && m_second) {
            World* world = World::getInstance();
            cocos2d::CCPoint p = world->getLastTouchPoint();
            int screenWidth = 0;
            // The touch point is converted to the main GUI's coordinates to be comparable with its
            // width. Without a main GUI the width stays 0, and any positive x counts as the right
            // half.
            if (auto gui = world->getMainGUI()) {
                p = gui->worldToNode(p);
                screenWidth = gui->getWidth();
            }
            const int top = getHeight() - getPaddingTop();
            // The first card stays on the pointer's side of the pair. With a screen width of 1920
            // and x at 1200, 1200 > 960 holds, so the first card goes to the right edge and the
            // grey one to the left.
            if (p.x > static_cast<float>(screenWidth) / 2.f) {
                m_first->setPosition(getWidth() - getPaddingRight(), top, kAlignRight | kAlignTop);
                m_second->setPosition(getPaddingLeft(), top, kAlignLeft | kAlignTop);
            } else {
                m_first->setPosition(getPaddingLeft(), top, kAlignLeft | kAlignTop);
                m_second->setPosition(getWidth() - getPaddingRight(), top, kAlignRight | kAlignTop);
            }
        }
    }
    // The label is null when nothing expires. Once the time has passed, the text is no longer
    // rewritten and keeps its last value instead of showing a negative duration.
    if (m_expireLabel) {
        const double left = m_expireTime - Utils::serverTime();
        if (left >= 0) m_expireLabel->setText(Utils::formatDuration(Utils::serverInt(left), false, 2));
    }
    GUIWidget::update(dt);
}

// ---- the details block --------------------------------------------------------------------------

std::shared_ptr<GUIFrame> GUICellAlt::buildDetails(const EventParams& params, bool grey) {
    // Reads the item from the parameters rather than from m_item, so its result does not depend on
    // the constructor's progress, apart from the inner width used for the block.
    const ItemData item = getParam<ItemData>(params, "itemData", ItemData());
    const int itemTplId = getParam<int>(params, "itemTplId", 0);
    const bool showNpcPrice = getParam<bool>(params, "showNpcPrice", false);
    m_npcItem = getParam<NpcItem>(params, "npcItem", NpcItem());
    const double buffExpireTime = getParam<double>(params, "buffExpireTime", 0.0);
    const std::string place = getParam<std::string>(params, "place", std::string());

    auto block = card_listFrame(getInnerWidth(), grey);
    // Cleared before the early return below, so a call that finds no expiry leaves no countdown
    // from a previous call running in update.
    m_expireTime = 0.0;
    m_expireLabel.reset();

    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    // An unknown template yields an empty but valid frame, so the result needs no null check.
    if (!tpl) return block;
    const PropertyBag& f = tpl->m_fields;
    UserVO* user = world->getUserVO();
    const Slot* slot = world->getSlot(f.getInt(ItemTplBase::kSlotId));
    // The slot's masks decide whose level and class the requirements are checked against. A
    // template without a known slot has both flags false and is checked against the player.
    const bool dragonItem = slot && slot->getDragonMask() != 0;
    const bool dragonformItem = slot && slot->getDragonFormMask() != 0;
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
    const cocos2d::ccColor3B red = Gui::readableOn(cocos2d::ccColor3B{255, 0, 0}, kDetailsFace);
    const int rowWidth = block->getInnerWidth();

    // A row: caption at the left edge, value at the right edge; returns the value card_label.
    auto row = [&](const std::string& caption, const std::shared_ptr<GUIWidget>& value, bool alarm) {
        // With alarm set, caption and value turn red to mark an unmet requirement. The cast limits
        // the recolouring to labels, so a money widget keeps its own colours.
        auto r = GUIFrame::create(rowWidth, 0);
        r->setAutoHeight(true);
        r->setLayout(kLayoutJustified, 0);
        auto captionLabel = card_label(caption, alarm, alarm ? red : standart);
        if (captionLabel) r->addChild(captionLabel, 0.f, 0);
        if (value) {
            if (auto* valueLabel = dynamic_cast<GUILabel*>(value.get()))
                valueLabel->setColor(alarm ? red : standart);
            r->addChild(value, 0.f, 0);
        }
        card_addBelow(*block, r);
    };
    auto valueLabel = [&](const std::string& text, bool bold) { return card_label(text, bold, standart); };

    // 1. Level.
    const int level = f.getInt(ItemTplBase::kLevel);
    if (level != 0) {
        // Only dragon items use the dragon's level; a dragonform item is still checked against the
        // player's. A requirement of 15 with an owner at 12 gives a bold red row.
        const int ownerLevel = dragonItem ? user->getDragon().getLevel() : user->getLevel();
        const bool alarm = ownerLevel < level;
        row(localizeCopy(dragonItem ? "Уровень дракона" : "Уровень"),
            valueLabel(Utils::intToString(level), alarm), alarm);
    }
    // 2. Class.
    const int trendId = f.getInt(ItemTplBase::kTrend);
    if (trendId != 0) {
        if (const Trend* trend = world->getTrend(trendId)) {
            const std::string caption = localizeCopy(dragonItem       ? "Класс дракона"
                                                     : dragonformItem ? "Класс нефилима"
                                                                      : "Класс");
            const std::string& mixAttr = world->getSettings().m_fields.getString(kCardMixTrendAttr);
            // The dragon mask takes precedence when both masks are set, in the same order as for
            // the caption above.
            const int ownerTrend = dragonItem       ? user->getDragon().getTrend()
                                   : dragonformItem ? user->getDragonformTrend()
                                                    : user->getTrend();
            // The row is red only if the player lacks the attribute named in the settings, the
            // owner has a class, and it differs. With class 3 required, an owner of class 2 gets
            // the alarm, while an owner of class 0 does not.
            const bool alarm = !(user->getAttr(mixAttr) > 0) && ownerTrend != 0 && ownerTrend != trendId;
            row(caption, valueLabel(trend->m_fields.getString(kCardTitleField), alarm), alarm);
        }
    }
    // 3. Recommended class.
    const int recommended = f.getInt(kCardRecommendedTrend);
    if (recommended != 0)
        if (const Trend* trend = world->getTrend(recommended))
            row(localizeCopy("Рекомендуемый класс"),
                valueLabel(trend->m_fields.getString(kCardTitleField), false), false);
    // 4. Kind.
    const int kindId = f.getInt(ItemTplBase::kKindId);
    if (kindId != 0)
        if (const ItemKind* kind = world->getItemKind(kindId))
            row(localizeCopy("Вид предмета"), valueLabel(kind->m_fields.getString(kCardTitleField), false),
                false);
    // 5. Price.
    if (showNpcPrice && m_npcItem.m_fields.getInt(NpcItem::kId) != 0) {
        // A requested offer replaces the template's price entirely: an offer with price 0 shows no
        // price row and does not fall back to the template. The template's hide flag has no effect
        // here.
        const int price = m_npcItem.m_fields.getInt(NpcItem::kPrice);
        if (price > 0) {
            auto money = GUIMoney::create(false, false, nullptr);
            if (m_npcItem.m_fields.getInt(NpcItem::kMoneyType) == world->getEnumValue("moneyType", "real"))
                money->setReal(price);
            else
                money->setMoney(price, true);
            // The tooltip's light face carries the dark captions: the figures get their plate.
            money->addPlate();
            row(localizeCopy("Цена"), money, false);
        }
    } else {
        const int price = f.getInt(kCardPrice);
        const int realPrice = f.getInt(kCardRealPrice);
        if ((price != 0 || realPrice != 0) && !f.getBool(kCardHidePrice)) {
            auto money = GUIMoney::create(false, false, nullptr);
            // The real-money price wins if the template has both: with price 500 and realPrice 3
            // the row shows 3 in real money.
            if (realPrice != 0)
                money->setReal(realPrice);
            else
                money->setMoney(price, true);
            money->addPlate();
            row(localizeCopy("Цена"), money, false);
        }
    }
    // 6. Volume.
    const int weight = f.getInt(kCardWeight);
    if (weight != 0) row(localizeCopy("Объем"), valueLabel(Utils::intToString(weight), false), false);
    // 7. Time left.
    std::string expireCaption;
    // The item's own expiry takes precedence over the buff's; the buff time is used only when the
    // item is empty or has no expiry.
    if (!item.isEmpty() && item.getExpireTime() > 0) {
        m_expireTime = item.getExpireTime();
        expireCaption = "Оставшееся время жизни";
    } else if (buffExpireTime > 0) {
        m_expireTime = buffExpireTime;
        expireCaption = "Истекает через";
    }
    if (!expireCaption.empty()) {
        // The label is kept in the member as well as in the row, because update rewrites its text
        // while the countdown runs.
        m_expireLabel = valueLabel(
            Utils::formatDuration(Utils::secondsUntil(m_expireTime, Utils::serverTime()), false, 2), false);
        row(localizeCopy(expireCaption), m_expireLabel, false);
    }
    // 8. Lifetime.
    const double validity = f.getDouble(kCardValidity);
    if (validity != 0)
        row(localizeCopy("Время жизни"),
            valueLabel(Utils::formatDuration(Utils::serverInt(validity), false, 2), false), false);

    // Notes.
    const ItemTpl* ownTpl = item.isEmpty() ? nullptr : world->getItemTpl(item.getItemTplId());
    if (ownTpl) {
        bool upgradable = false;
        const PropertyBag& enchants = item.getEnchantsInfo().m_fields;
        // With a slot group, both enchant maps are added up and compared with the group's slots: 1
        // + 1 of 3 leaves room and shows the note, 2 + 1 of 3 does not. Without a group, the note
        // depends on whether the world finds upgrades for the item.
        if (const EnchantSlotGroup* group =
                world->getEnchantSlotGroup(ownTpl->m_fields.getInt(ItemTplBase::kEnchantSlotGroupId)))
            upgradable = card_mapSize(enchants, kCardEnchants) + card_mapSize(enchants, kCardEnchants2) <
                         card_mapSize(group->m_fields, EnchantSlotGroup::kSlots);
        else
            upgradable = world->findItemUpgrades(item.getItemTplId());
        if (upgradable)
            card_addBelow(*block, card_label(localizeCopy("Предмет можно улучшить"), true,
                                             Gui::readableOn(Gui::getNamedColor("green"), kDetailsFace)));
    }
    // A concrete item's own flag overrides the template's, so an item can be bound although its
    // template is tradable.
    const bool tradable = item.isEmpty() ? f.getBool(ItemTplBase::kTradable) : item.getTradable();
    if (!tradable) card_addBelow(*block, card_label(localizeCopy("Предмет нельзя передать!"), true, red));
    // Shown only while the item can still be traded, so it never appears together with the note
    // above.
    if (tradable && !item.isEmpty() && item.getBindOnEquip())
        card_addBelow(*block, card_label(localizeCopy("Становится непередаваемым при одевании"), false, red));
    if (!item.isEmpty() && item.getClanItem() != 0)
        card_addBelow(*block, card_label(localizeCopy("Клановый предмет!"), true, red));
    // Both conditions are needed: the card was opened for the auction, and the item has a count
    // there.
    if (!item.isEmpty() && place == "auction" && item.getPlace("auction") > 0)
        card_addBelow(*block, card_label(localizeCopy("Предмет выставлен на аукцион"), true,
                                         cocos2d::ccColor3B{0, 0, 255}));
    const std::string& nick = item.getTarget().m_fields.getString(kCardTargetNick);
    if (!item.isEmpty() && !nick.empty()) {
        // While the interface is hidden for a battleground, the target's real nick must not be
        // shown, so a fixed word takes its place.
        const std::string name = user->isInterfaceHiddenForBg() ? localizeCopy("Морок") : nick;
        card_addBelow(*block, card_label(formatString(localizeCopy("Для игрока: %s"), name), true,
                                         cocos2d::ccColor3B{191, 0, 0}));
    }
    return block;
}
