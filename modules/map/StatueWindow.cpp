/*
 * Builds the statue window and fills it from a history of holders. The constructor creates the
 * fixed widgets with empty content, init() places the window once it is owned by a shared_ptr, and
 * fill() puts in the picture, the caption, the current holder and the earlier ones. fill() follows
 * ids from the history record to its view and from there to the statue, and may be called again to
 * replace the content.
 */
#include "modules/map/StatueWindow.h"

#include <cmath>
#include <ctime>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIFilledRect.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Modules {
namespace Statue {
namespace {

// Positions belong to three record kinds: kRecord ones to StatueData, kView ones to StatueView and
// kStatueDescription to the statue. The same number means different things in each.
constexpr PropertyBag::Field kRecordCreateTime = 0;
constexpr PropertyBag::Field kRecordViewId = 1;
constexpr PropertyBag::Field kRecordChatData = 2;
constexpr PropertyBag::Field kViewStatueId = 1;
constexpr PropertyBag::Field kViewPicture = 4;
constexpr PropertyBag::Field kStatueDescription = 2;
constexpr int kBodyCentrePiece = 5;

// Returns a reference into the record, so it is valid only as long as the record is.
const BaseUser& holderOf(const StatueData& record) {
    return record.m_fields.get<BaseUser>(kRecordChatData);
}

// The alignment is a mask of the bits seen in MapFields: 20 is top left and 24 is top right.
std::shared_ptr<GUIFrame> frame(int mode, int spacing, std::uint32_t align) {
    auto f = GUIFrame::create();
    f->setLayout(static_cast<GUIFrame::LayoutMode>(mode), spacing);
    f->setLayoutAlign(align);
    return f;
}

}  // namespace

std::string formatStatueDate(double seconds) {
    // A value that is not finite has no calendar date and gives empty text, as does a time
    // localtime_r cannot convert.
    if (!std::isfinite(seconds)) return std::string();
    const std::time_t whole = static_cast<std::time_t>(Utils::serverInt(seconds));
    std::tm local{};
    if (!localtime_r(&whole, &local)) return std::string();
    char buffer[256];
    // Uses the device's time zone; 0 seconds reads 01.01.70 in UTC. The text is built from the
    // returned length, so a result that did not fit would come out empty.
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%d.%m.%y", &local);
    return std::string(buffer, n);
}

Window::Window(bool flag) : RecordableWindow("Modules::Statue::Window", "statueWindow", 0, 0), m_flag(flag) {
    logCall("construct", arg(flag));
    setCloseButtonVisible(false);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(17);
    setSize(S(1330.f), S(860.f));
    setPadding(0, 0, 0, 0);
    if (const auto& body = getBody()) body->setPiece(kBodyCentrePiece, "", true);

    auto content = frame(kLayoutVertical, 0, 20);
    content->setWidth(getInnerWidth());
    // One side gets 520 instead of 40. The panel below is sized from the inner measures, so it
    // leaves that much of the content free.
    content->setPadding(S(40.f), S(40.f), S(520.f), S(40.f));
    m_contentFrame = content;

    auto strip = frame(kLayoutVertical, 0, 3);
    strip->setAutoHeight(true);
    strip->setWidth(getInnerWidth());
    strip->setPadding(0, S(20.f), 0, S(10.f));
    if (auto deco = Tileset::create(0, "static/data/gui/tilesets/windows/general_", 8)) {
        for (int piece : {7, 8, 9}) deco->setPiece(piece, "", true);
        strip->addDecoration(deco);
    }
    // The local button is also named close, so the handler has to reach the window's method
    // through this.
    auto close = Gui::Default::createTextButton(Gui::Default::getLightGreenShadowButtonTileset(),
                                                Gui::Default::getLightGreenPressedButtonTileset(),
                                                Gui::getNormalFontPath(), Gui::getNamedColor("title"),
                                                localize("Закрыть"), [this] { this->close(); });
    close->setWidth(S(240.f));
    strip->addChild(close);

    addChild(strip, 0.f, 0);
    addChild(GUISeparator::create("static/data/gui/tilesets/windows/general_B.png",
                                  static_cast<int>(getWidth() + scaleToScreen(-8.f)), false),
             0.f, 0);
    addChild(content, 0.f, 0);
    // The strip sizes its own height, so the layout must run before the rest can be measured. Only
    // after fillRemainingHeight does the content have the height from which the panel, the shade
    // and the picture frame are sized.
    updateLayout();
    Gui::fillRemainingHeight(content);

    auto panel = frame(kLayoutVertical, 0, 20);
    panel->setSize(content->getInnerWidth(), content->getInnerHeight());
    if (auto back = Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_yellow_", 8))
        panel->addDecoration(back);

    auto list = GUIListPanel::create(false, false);
    list->setPadding(S(40.f), S(40.f), S(40.f), S(40.f));
    list->setSize(panel->getInnerWidth(), panel->getInnerHeight());

    m_caption = GUICustomRichTextView::create(static_cast<float>(list->getItemWidth()), 0.f);
    RichTextStyle style;
    style.m_fontPath = Gui::getNormalFontPath();
    style.m_color = Gui::getNamedColor("standart");
    style.m_hAlign = 2;
    // The style is in place before fill() sets the text.
    m_caption->pushStyle(style);

    // Starts without an action; fill() supplies one when the holder is known.
    m_holderRow = std::make_shared<Gui::Button::ActionAdapter::Widget<GUIFrame>>(nullptr);
    m_holderRow->init();
    m_holderRow->setLayout(kLayoutHorizontal, 0);
    m_holderRow->setLayoutAlign(3);
    m_holderRow->setAutoHeight(true);
    m_holderRow->setWidth(list->getItemWidth());
    m_holderRow->setPadding(0, S(40.f), 0, S(30.f));
    m_holderRow->addChild(GUILazySprite::create("static/data/gui/location/monster_info.png", 0.f));
    // An empty user holds the place, and fill() sets up this same widget again rather than making
    // a new one.
    m_holderLine = GUIChatUser::create(BaseUser(), 0, Gui::getNormalFontPath(), S(820.f), 0);
    m_holderRow->addChild(m_holderLine);

    m_historyList = frame(kLayoutVertical, S(8.f), 20);
    m_historyList->setAutoHeight(true);
    m_historyList->setWidth(list->getItemWidth());

    // The order of these calls is the order in the list: caption, current holder, earlier holders.
    list->addItem(m_caption);
    list->addItem(m_holderRow);
    list->addItem(m_historyList);
    panel->addChild(list);

    auto shade = GUIFilledRect::create(cocos2d::ccColor3B{0, 0, 0}, 128);
    // Left out of the vertical layout so that it overlaps the panel's area instead of taking a row
    // of its own. The picture frame is treated the same way, which leaves the panel as the only
    // child the layout arranges.
    shade->setLayoutIgnored(true);
    shade->setSize(static_cast<int>(content->getWidth() - scaleToScreen(16.f)),
                   static_cast<int>(content->getHeight() - scaleToScreen(8.f)));
    shade->setPosition(8, -2, 36);
    m_shade = shade;

    m_pictureFrame = frame(kLayoutVertical, 0, 24);
    m_pictureFrame->setLayoutIgnored(true);
    // Larger than the content by fixed margins and by the height of the strip, which gives the
    // picture room beyond the content area.
    m_pictureFrame->setSize(
        static_cast<int>(content->getWidth() + scaleToScreen(224.f)),
        static_cast<int>(content->getHeight() + strip->getHeight() + scaleToScreen(52.f)));
    m_pictureFrame->setClipping(false, true);
    m_picture = GUILazySprite::create("", 0.f);
    m_pictureFrame->addChild(m_picture);
    m_pictureFrame->setPosition(0, 0, 0);

    content->addChild(shade, 0.f, 0);
    content->addChild(panel, 0.f, 0);
    content->addChild(m_pictureFrame, 0.f, 0);
}

Window::~Window() = default;

void Window::init() {
    GUIWindow2::init();
    // shared_from_this() needs an owning shared_ptr, which does not exist yet inside the
    // constructor; that is why placing the window waits for init().
    auto self = std::static_pointer_cast<GUIWidget>(shared_from_this());
    // Centred, then 40 higher.
    centerOnScreen(self, 3);
    // Reads back the position that centring has just set, so it must come after it.
    setPosition(getLeft(), getBottom() + S(40.f), GUIWidget::kAlignDefault);
}

void Window::fill(const History& history) {
    logCall("fill");
    if (history.empty()) return;
    // The first entry counts as the current holder, so the ordering of the history decides who is
    // shown at the top.
    const StatueData& current = history.begin()->second;
    World* world = World::getInstance();
    const StatueView* view = world ? world->getStatueView(current.m_fields.getInt(kRecordViewId)) : nullptr;
    if (!view) return;
    // The leading :: is needed because inside this namespace plain Statue names the namespace, not
    // the record type.
    const ::Statue* statue = world->getStatue(view->m_fields.getInt(kViewStatueId));
    if (!statue) return;

    // Widgets are changed only from here on, after every lookup has succeeded, so a missing view
    // or statue leaves the earlier content whole.
    m_picture->load(view->m_fields.getString(kViewPicture), 0.f);
    // The description is the only pattern; the date is its argument.
    m_captionText = formatString(statue->m_fields.getString(kStatueDescription),
                                 "<font color=#1b455d>" + formatStatueDate(current.m_fields.getDouble(kRecordCreateTime)) +
                                     "</font>");
    m_caption->setText(m_captionText);

    const BaseUser& holder = holderOf(current);
    GUIChatUser::setup(*m_holderLine, holder, 1, "static/data/font/large_bold.fnt", S(820.f), false);
    const std::string nick = holder.m_fields.getString(GUIChatUser::kNickField);
    // The name is captured by value because the history may be gone by the time of the click. The
    // world and the user are looked up at that moment for the same reason.
    m_holderRow->setAction([nick] {
        if (World* w = World::getInstance())
            if (UserVO* user = w->getUserVO()) user->requestUserPubData(nick, false);
    });

    // Old rows go first, so a second fill() does not append to them.
    m_historyList->removeAllChildren(true);
    // Walks from the last entry back and stops before the first, which is already shown above.
    // Entries A, B, C give the rows C and B; a single entry gives none.
    for (auto it = history.rbegin(); it != history.rend() && std::next(it) != history.rend(); ++it) {
        auto row = frame(kLayoutHorizontal, S(10.f), 6);
        row->setAutoWidth(true);
        row->setAutoHeight(true);
        auto date = GUILabel::create(formatStatueDate(it->second.m_fields.getDouble(kRecordCreateTime)),
                                     Gui::getNormalFontPath(), 0, 0, false);
        date->setColor(Gui::getNamedColor("standart"));
        row->addChild(date, 0.f, 0);
        row->addChild(GUIChatUser::create(holderOf(it->second), 1, Gui::getNormalFontPath(), S(820.f), 0), 0.f,
                      0);
        m_historyList->addChild(row, 0.f, 0);
    }
}

}  // namespace Statue
}  // namespace Modules
