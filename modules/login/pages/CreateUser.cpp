#include "gui/GuiUnits.h"
#include "modules/login/pages/CreateUser.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"

namespace Modules::Login::Page::CreateUser {

namespace {

std::shared_ptr<GUILabel> createStandartLabel(const std::string& text) {
    auto label = GUILabel::create(text, Gui::getLargeFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

std::shared_ptr<GUIFrame> createRow(int width) {
    auto row = GUIFrame::create(width, 0);
    row->setLayout(GUIFrame::kLayoutHorizontal, 0);
    row->setLayoutAlign(6);
    row->setAutoHeight(true);
    return row;
}

/// The nick of the shard with that code in the directory; empty when it is not listed.
std::string shardNick(const std::string& code) {
    for (const auto& entry : getShardList().getShards()) {
        if (entry.second.getString(Varnok::Shard::Description::kCode) == code)
            return entry.second.getString(Varnok::Shard::Description::kNick);
    }
    return {};
}

}  // namespace

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Новый персонаж")) {}

void Frame::setupWidgets() {
    ++m_setups;
    removeAllChildren(true);
    m_spacer.reset();
    m_nameEdit.reset();
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x14);
    const int inner = getInnerWidth();

    auto serverRow = createRow(inner);
    serverRow->addChild(createStandartLabel(localize("Текущий сервер") + ": "));
    m_serverNameLabel = createStandartLabel(m_host ? shardNick(m_host->getShardCode()) : std::string());
    serverRow->addChild(m_serverNameLabel);
    auto gap = GUIFrame::create();
    serverRow->addChild(gap);
    Detail::FrameBase* host = m_host;
    auto change = createLightYellowTextButton(localize("Изменить"), [host] {
        if (host) host->showShardsPage();
    });
    change->setAutoWidth(false);
    change->setWidth(Gui::Units::S(200.f));
    m_changeButton = change;
    serverRow->addChild(change);
    Gui::fillRemainingWidth(gap);

    auto nameRow = createCharacterNameField(inner, getEditWidth(), m_nameEdit);
    m_spacer = GUIFrame::create();
    ButtonSpec back{true, localize("Назад"),
                    [host] {
                        if (host) host->goBack();
                    },
                    false};
    ButtonSpec forward{true, localize("Далее"), [this] { create(); }, false};
    const ButtonBar bar = createButtonBar(inner, back, forward, false);

    addChild(bar.bar);
    addChild(createSeparator(inner));
    addChild(m_spacer);
    addChild(nameRow);
    addChild(createSeparator(inner));
    addChild(createSummaryRow(inner));
    addChild(createSeparator(inner));
    addChild(serverRow);
    Gui::fillRemainingHeight(m_spacer);
}

std::shared_ptr<GUIFrame> Frame::createSummaryRow(int width) {
    auto row = createRow(width);
    const int kind = m_host ? m_host->getKind() : 0;
    const int gender = m_host ? m_host->getGender() : 0;
    row->addChild(createStandartLabel(localize("Вы выбрали расу") + ": "));
    auto kindLabel = createStandartLabel(kind == 1 || kind == 2 ? getKindName(kind) : std::string());
    kindLabel->setColor(getKindColor(kind));
    row->addChild(kindLabel);
    auto gap = GUIFrame::create();
    row->addChild(gap);
    row->addChild(createStandartLabel(localize("Пол персонажа") + ": "));
    row->addChild(createStandartLabel(gender == 1 || gender == 2 ? getGenderText(gender, std::string())
                                                                 : std::string()));
    Gui::fillRemainingWidth(gap);
    return row;
}

void Frame::create() {
    if (!m_host) return;
    m_host->setUserNick(m_nameEdit ? m_nameEdit->getText() : std::string());
    m_host->sendCreateUserRequest(m_host->getUserNick(), m_host->getKind(), m_host->getGender(),
                                  m_host->getShardCode());
}

void Frame::relayout() {
    PageBase::relayout();
    if (m_spacer) Gui::fillRemainingHeight(m_spacer);
}

}  // namespace Modules::Login::Page::CreateUser
