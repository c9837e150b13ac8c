/*
 * Shows a profession the player can switch to and offers the switch. init lays out a text view and
 * three empty rows once; setItem then refills them for the chosen reputation, so init must have
 * run first. The page turns the reputation into a profession, and the world tables supply its
 * text, its collection and the cost of the change. The button actions carry plain ids instead of
 * record pointers, so a click does not depend on where the records are stored by then.
 */
#include "modules/professions/farm/OtherProfessionInfo.h"

#include <cstdint>
#include <list>

#include "core/thread/MainThreadQueue.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/farm/FarmPage.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Professions {
namespace Farm {

namespace {

// These numbers index the records' property bags and must agree with the stored records; a wrong
// one compiles and reads a different value.
constexpr PropertyBag::Field kOtherProfId = 0;
constexpr PropertyBag::Field kOtherProfDescription = 10;
constexpr PropertyBag::Field kOtherProfCollection = 13;
constexpr PropertyBag::Field kOtherCollectionId = 2;
constexpr PropertyBag::Field kOtherCollectionTarget = 5;
constexpr PropertyBag::Field kOtherItemTitle = 1;
constexpr PropertyBag::Field kSettingsFreeProfChanges = 32;
constexpr PropertyBag::Field kSettingsProfChangePrice = 33;
const char* const kOtherNormalFont = "static/data/font/normal.fnt";
constexpr cocos2d::ccColor3B kCostColour{112, 78, 39};

// Takes the place of the switch as the button's action when the money is short. Without a main
// window it does nothing.
void showNoMoneyAlert() {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    gui->showAlert(
        localize("Информация"),
        localize("У вас недостаточно денег для смены профессии. Воспользуйтесь банком для пополнения "
                 "своего счета."),
        {GUIAlertButtonWithTag(nullptr, localize("Банк"), "Green", MainGUI::kOpenBankTag)}, false, true,
        nullptr);
}

}  // namespace

std::shared_ptr<GUIFrame> createProfessionCollectionButton(const Prof* prof) {
    World* world = World::getInstance();
    if (!prof) return nullptr;
    // The profession names a collection and the collection names its target item, whose title
    // becomes the caption; an item without a title still gives a button, with an empty caption.
    const Template::Collection* collection = world->getCollection(prof->m_fields.getInt(kOtherProfCollection));
    if (!collection) return nullptr;
    const ItemTpl* item = world->getItemTpl(collection->m_fields.getInt(kOtherCollectionTarget));
    if (!item) return nullptr;
    const int collectionId = collection->m_fields.getInt(kOtherCollectionId);
    const std::string title = item->m_fields.count(kOtherItemTitle) ? item->m_fields.getString(kOtherItemTitle) : "";
    return Gui::Default::createLightGreenGradientActionButton(title, [collectionId] {
        // Opened after the click has been handled.
        MainThreadQueue::getInstance()->post([collectionId] {
            // The main window is looked up when the queued task runs, as it may be gone by then.
            if (auto gui = World::getInstance()->getMainGUI()) gui->openCollections(collectionId);
        });
    });
}

OtherProfessionInfo::OtherProfessionInfo(Page* page, int width, int height)
    : m_page(page), m_width(width), m_height(height) {}

void OtherProfessionInfo::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(20);
    setSize(m_width, m_height);
    auto panel = GUIListPanel::create(false, false);
    panel->setSize(m_width, m_height);
    auto content = GUIFrame::create();
    content->setLayout(kLayoutVertical, 0);
    content->setLayoutAlign(20);
    content->setAutoHeight(true);
    content->setWidth(panel->getInnerWidth());
    content->setLayout(kLayoutVertical, S(20.f));
    content->setPadding(S(40.f), S(20.f), S(40.f), S(20.f));
    m_description = GUICustomRichTextView::create(static_cast<float>(content->getInnerWidth()), 0.f);
    RichTextStyle style;
    style.m_fontPath = kOtherNormalFont;
    style.m_color = getNamedColor("standart");
    m_description->pushStyle(style);
    // Borrows content by reference, so it must not be used after init. The rows start empty and
    // take their height from what setItem puts in.
    auto row = [&content](int layout, std::uint32_t align) {
        auto frame = GUIFrame::create();
        frame->setWidth(content->getInnerWidth());
        frame->setLayout(layout, 0);
        frame->setLayoutAlign(align);
        frame->setAutoHeight(true);
        return frame;
    };
    m_collectionRow = row(kLayoutVertical, 17);
    m_activateRow = row(kLayoutVertical, 17);
    m_costRow = row(kLayoutHorizontal, 3);
    // The order of these calls sets the order in the layout; the order in which the rows were
    // created does not matter.
    content->addChild(m_costRow, 0.f, 0);
    content->addChild(m_activateRow, 0.f, 0);
    content->addChild(m_collectionRow, 0.f, 0);
    content->addChild(m_description, 0.f, 0);
    panel->addItem(content);
    addChild(panel, 0.f, 0);
}

void OtherProfessionInfo::setItem(const Reputation* reputation) {
    // The bare pointer is kept for getReputation, so the record has to live as long as somebody
    // may ask for it.
    m_reputation = reputation;
    // A null reputation, a null page or an unknown profession all end in a null prof, which
    // empties the panel below instead of leaving the previous profession on it.
    const Prof* prof = reputation && m_page ? m_page->profOfReputation(reputation->m_fields.getInt(0)) : nullptr;
    m_description->setText(prof && prof->m_fields.count(kOtherProfDescription)
                               ? prof->m_fields.getString(kOtherProfDescription)
                               : std::string());
    m_collectionRow->removeAllChildren(true);
    if (auto button = createProfessionCollectionButton(prof)) m_collectionRow->addChild(button, 0.f, 0);
    m_activateRow->removeAllChildren(true);
    m_costRow->removeAllChildren(true);
    if (!prof) return;
    const int profId = prof->m_fields.getInt(kOtherProfId);
    const UserVO* user = World::getInstance()->getUserVO();
    const PropertyBag& settings = World::getInstance()->getSettings().m_fields;
    // Free changes left are the allowance minus the changes made, subtracted in 64 bits and
    // clamped to int. With 3 allowed and 1 made, 2 are left; with 3 allowed and 5 made the result
    // is -2, which takes the paid branch just as 0 does.
    const int free = Utils::clampedInteger<int>(std::int64_t{settings.count(kSettingsFreeProfChanges)
                                                                 ? settings.getInt(kSettingsFreeProfChanges)
                                                                 : 0} -
                                                (user ? user->getProfChangeCount() : 0));
    std::function<void()> action = [profId] { ScriptClient::changeActiveFarmProf(profId); };
    if (free > 0) {
        auto label = GUILabel::create(formatString("Количество бесплатных смен профессий: %s", free), kOtherNormalFont,
                                      m_costRow->getInnerWidth(), 0, false);
        label->setColor(kCostColour);
        m_costRow->addChild(label, 0.f, 0);
    } else {
        // A missing price counts as 0, and a missing user as having no money, so the two together
        // still pass as affordable.
        const double price = settings.count(kSettingsProfChangePrice) ? settings.getDouble(kSettingsProfChangePrice) : 0;
        const bool affordable = static_cast<double>(user ? user->getMoney() : 0) >= price;
        auto label = GUILabel::create(localize("Стоимость смены профессии") + ": ", kOtherNormalFont, 0, 0, false);
        label->setColor(affordable ? kCostColour : getNamedColor("brown"));
        auto money = GUIMoney::create(false, false, {});
        money->setMoney(Utils::serverInt(price), true);
        money->setFieldsAutoSize(true);
        m_costRow->addChild(label, 0.f, 0);
        m_costRow->addChild(money, 0.f, 0);
        // The button stays in place and clickable; a click explains the shortage and sends no
        // change command.
        if (!affordable) action = showNoMoneyAlert;
    }
    auto button = Gui::Default::createLightGreenGradientActionButton(localize("Сделать активной"), std::move(action));
    button->setAutoWidth(false);
    button->setWidth(S(400.f));
    m_activateRow->addChild(button, 0.f, 0);
}

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
