/*
 * Shows a caption with health and, where there is any, mana, for a fighter or for one of the main
 * screen's icons. The constructor builds the lines and picks the caption by "type", then calls
 * update() to fill in the numbers. No events are involved: each update() reads the values again,
 * from the fight model for "fightUser" and from the character panel for the icon types.
 */
#include "modules/tooltips/GUIHealAlt.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "world/World.h"

namespace {

// May return null when the label cannot be created, so callers check before adding or writing to
// it.
std::shared_ptr<GUILabel> makeLine(const std::string& font, int width) {
    auto label = GUILabel::create("", font, width, 1, false);
    if (label) label->setColor(Gui::getNamedColor("title"));
    return label;
}

}  // namespace

GUIHealAlt::GUIHealAlt(const EventParams& params)
    : GUIBaseAlt(params), m_type(getParam<std::string>(params, "type", std::string())) {
    setWidth(altScaled(480.f));
    setLayout(kLayoutVertical, altScaled(8.f));
    const int padding = altScaled(16.f);
    setPadding(padding, padding, padding, padding);
    setAutoHeight(true);
    addBackground();

    const int inner = getInnerWidth();
    // Lines are added bottom first, so the caption sits lowest and health ends up on top.
    m_caption = makeLine(Gui::getNormalFontPath(), inner);
    if (m_caption) addChild(m_caption, 0.f, 0);
    if (auto separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", 0, false))
        addChild(separator, 0.f, 0);
    m_manaLabel = makeLine(Gui::getNormalBoldFontPath(), inner);
    if (m_manaLabel) {
        // Hidden until update() finds a maximum above 0.
        m_manaLabel->setVisible(false);
        addChild(m_manaLabel, 0.f, 0);
    }
    m_healthLabel = makeLine(Gui::getNormalBoldFontPath(), inner);
    if (m_healthLabel) addChild(m_healthLabel, 0.f, 0);

    // Stays empty for an unknown type, and for a fighter whose "nick" is missing.
    std::string caption;
    if (m_type == "userIcon")
        caption = localize(std::string("Открыть окно Персонажа"));
    else if (m_type == "dragonIcon")
        caption = localize(std::string("Открыть окно Дракона"));
    else if (m_type == "mountIcon")
        caption = localize(std::string("Открыть окно Маунта"));
    else if (m_type == "fightUser")
        caption = getParam<std::string>(m_params, "nick", std::string());
    if (m_caption) m_caption->setText(caption);

    // Fills in the numbers and places the tooltip during construction, without waiting for the
    // first regular update.
    GUIHealAlt::update(0.f);
}

GUIHealAlt::~GUIHealAlt() = default;

void GUIHealAlt::update(float dt) {
    // These zeros are also the fallback: if the fighter, main screen or panel is not found, health
    // reads 0/0 and the mana line is hidden.
    int hp = 0, maxHp = 0, mp = 0, maxMp = 0;
    if (m_type == "fightUser") {
        const int persId = getParam<int>(m_params, "persId", 0);
        // Looked up again on every update and not stored, so a fighter who is no longer found
        // falls back to the zeros.
        if (auto fighter = FightModel::getInstance()->getUsers().findUser(persId)) {
            hp = fighter->getHp();
            maxHp = fighter->getMaxHp();
            mp = fighter->getMp();
            maxMp = fighter->getMaxMp();
        }
    } else if (auto gui = World::getInstance()->getMainGUI()) {
        if (auto panel = gui->getPersPanel()) {
            // The icon branches set health only. maxMp therefore stays 0 and the mana line never
            // shows for them.
            if (m_type == "userIcon") {
                hp = panel->getHp();
                maxHp = panel->getMaxHp();
            } else if (m_type == "dragonIcon") {
                hp = panel->getDragonHp();
                maxHp = panel->getDragonMaxHp();
            } else if (m_type == "mountIcon") {
                hp = panel->getMountHp();
                maxHp = panel->getMountMaxHp();
            }
        }
    }
    if (m_healthLabel)
        m_healthLabel->setText(localize(std::string("Здоровье")) + ": " + formatString("%i/%i", hp, maxHp));
    if (m_manaLabel) {
        // Visibility follows the maximum, not the current value: 0 of 300 mana is still shown as
        // 0/300.
        m_manaLabel->setVisible(maxMp > 0);
        if (maxMp > 0)
            m_manaLabel->setText(localize(std::string("Мана")) + ": " + formatString("%i/%i", mp, maxMp));
    }
    // Comes after the texts and the mana visibility are settled, so placement and the widget pass
    // work with this update's content.
    followCursor(20, 60, 20);
    GUIWidget::update(dt);
}
