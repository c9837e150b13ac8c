#include "gui/GuiUnits.h"
#include "modules/login/pages/KindSelect.h"

#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/utils/Random.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "modules/login/FrameBase.h"

namespace Modules::Login::Page::KindSelect {

namespace {

const std::string& lookUp(const std::unordered_map<int, std::string>& table, int value) {
    const auto found = table.find(value);
    if (found == table.end()) throw std::out_of_range("invalid unordered_map<K, T> key");
    return found->second;
}

const std::string& loginSmallFont() {
    static const std::string path = "static/data/font/login_small.fnt";
    return path;
}

/// The name label under the logo: x = offset + half the frame's width, y = its lower edge.
void addNameLabel(GUIFrame& frame, const std::string& name, float xOffset, float y) {
    auto label = GUILabel::create(name, loginSmallFont(), 0, 0, false);
    label->setColor(Gui::getNamedColor("sandyBrown"));
    label->setLayoutIgnored(true);
    frame.addChild(label);
    label->setPosition(Gui::Units::S(xOffset) + frame.getWidth() / 2, Gui::Units::S(y), 0x21);
}

}  // namespace

const std::string& getKindSelectedImage(Kind kind) {
    static const std::unordered_map<int, std::string> table{
        {1, "static/data/gui/login/logo_sadar_selected.png"},
        {2, "static/data/gui/login/logo_valor_selected.png"}};
    return lookUp(table, kind);
}

const std::string& getKindUnselectedImage(Kind kind) {
    static const std::unordered_map<int, std::string> table{
        {1, "static/data/gui/login/logo_sadar_unselected.png"},
        {2, "static/data/gui/login/logo_valor_unselected.png"}};
    return lookUp(table, kind);
}

const std::string& getGenderSelectedImage(Gender gender) {
    static const std::unordered_map<int, std::string> table{
        {1, "static/data/gui/login/logo_man_selected.png"},
        {2, "static/data/gui/login/logo_woman_selected.png"}};
    return lookUp(table, gender);
}

const std::string& getGenderUnselectedImage(Gender gender) {
    static const std::unordered_map<int, std::string> table{
        {1, "static/data/gui/login/logo_man_unselected.png"},
        {2, "static/data/gui/login/logo_woman_unselected.png"}};
    return lookUp(table, gender);
}

// ---- the selectable logos ---------------------------------------------------------------------------

template <class T>
SelectableFrame<T>::SelectableFrame(T value, std::function<const std::string&(T)> unselectedImagePath,
                                    std::function<const std::string&(T)> selectedImagePath)
    : Gui::Button::ActionAdapter::Widget<GUIFrame>(nullptr),
      m_value(value),
      m_unselectedImagePath(std::move(unselectedImagePath)),
      m_selectedImagePath(std::move(selectedImagePath)) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x14);
    setAutoWidth(true);
    setAutoHeight(true);
    m_unselectedImage = GUILazySprite::create(m_unselectedImagePath(m_value), 0);
    m_selectedImage = GUILazySprite::create(m_selectedImagePath(m_value), 0);
    addChild(m_unselectedImage);
    addChild(m_selectedImage);
    updateLook();
}

template <class T>
void SelectableFrame<T>::setSelected(bool on) {
    GUIFrame::setSelected(on);
    updateLook();
}

template <class T>
void SelectableFrame<T>::updateLook() {
    const bool selected = isSelected();
    if (m_unselectedImage) m_unselectedImage->setVisible(!selected);
    if (m_selectedImage) m_selectedImage->setVisible(selected);
}

template class SelectableFrame<int>;

KindFrame::KindFrame(Kind kind)
    : SelectableFrame<Kind>(kind, &getKindUnselectedImage, &getKindSelectedImage) {
    addNameLabel(*this, getKindName(kind), 4.f, 84.f);
}

GenderFrame::GenderFrame(Gender gender)
    : SelectableFrame<Gender>(gender, &getGenderUnselectedImage, &getGenderSelectedImage) {
    addNameLabel(*this, getGenderName(gender), 2.f, 90.f);
}

std::shared_ptr<GUIFrame> createHeader(const std::string& text) {
    auto header = GUIFrame::create();
    header->setLayout(GUIFrame::kLayoutVertical, 0);
    header->setLayoutAlign(3);
    auto arrows = GUISprite::create("static/data/gui/login/left_right_arrow.png");
    arrows->setLayoutIgnored(true);
    header->setSize(arrows->getWidth(), arrows->getHeight());
    auto label =
        GUILabel::create(text, "static/data/font/normal_bold.fnt", header->getInnerWidth(), 1, false);
    label->setColor(Gui::getNamedColor("title"));
    label->setLineSpacing(-10);
    header->addChild(label, 2.f);
    header->addChild(arrows, 1.f);
    return header;
}

// ---- the page ---------------------------------------------------------------------------------------

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Выберите фракцию и пол")) {
    build();
}

namespace {

std::shared_ptr<GUIFrame> createBox(int width, int bottomPadding) {
    auto box = GUIFrame::create(width, 0);
    box->setLayout(GUIFrame::kLayoutVertical, 0);
    box->setLayoutAlign(0x11);
    box->setAutoHeight(true);
    box->setPadding(0, Gui::Units::S(static_cast<float>(bottomPadding)), 0, 0);
    return box;
}

std::shared_ptr<GUIFrame> createRow() {
    auto row = GUIFrame::create();
    row->setLayout(GUIFrame::kLayoutHorizontal, 0);
    row->setLayoutAlign(0x11);
    row->setAutoWidth(true);
    row->setAutoHeight(true);
    return row;
}

void placeHeader(const std::shared_ptr<GUIFrame>& row, const std::string& text, int spacing) {
    auto header = createHeader(text);
    header->setLayoutIgnored(true);
    row->addChild(header);
    row->setLayout(GUIFrame::kLayoutHorizontal, Gui::Units::S(static_cast<float>(spacing)));
    header->setPosition(row->getInnerWidth() / 2, row->getInnerHeight() / 2, 3);
}

}  // namespace

void Frame::build() {
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x11);
    const int inner = getInnerWidth();
    std::map<int, std::vector<std::function<void()>>> fitting;

    m_kindBox = createBox(inner, -20);
    m_kindsRow = createRow();
    fitting[3].emplace_back([this] { m_kindsRow->setPadding(0, Gui::Units::S(-30.f), 0, Gui::Units::S(-30.f)); });
    for (Kind kind : {1, 2}) {
        auto frame = std::make_shared<KindFrame>(kind);
        frame->init();
        std::weak_ptr<KindFrame> weak = frame;
        frame->setAction([this, weak] {
            if (auto self = weak.lock()) selectKind(self);
        });
        m_kindsRow->addChild(frame);
    }
    placeHeader(m_kindsRow, localize("Выберите\nфракцию"), 360);
    m_kindBox->addChild(m_kindsRow);

    m_genderBox = createBox(inner, -40);
    m_gendersRow = createRow();
    for (Gender gender : {1, 2}) {
        auto frame = std::make_shared<GenderFrame>(gender);
        frame->init();
        std::weak_ptr<GenderFrame> weak = frame;
        frame->setAction([this, weak] {
            if (auto self = weak.lock()) selectGender(self);
        });
        m_gendersRow->addChild(frame);
    }
    placeHeader(m_gendersRow, localize("Выберите пол\nперсонажа"), 260);
    m_genderBox->addChild(m_gendersRow);

    m_filler = GUIFrame::create();
    Detail::FrameBase* host = m_host;
    ButtonSpec back{true, localize("Назад"),
                    [host] {
                        if (host) host->goBack();
                    },
                    false};
    ButtonSpec forward{true, localize("Далее"), [this] { next(); }, false};
    const ButtonBar bar = createButtonBar(inner, back, forward, false);

    m_barSeparator = createSeparator(inner);
    m_boxSeparator = createSeparator(inner);
    addChild(bar.bar);
    addChild(m_barSeparator);
    addChild(m_filler);
    addChild(m_genderBox);
    addChild(m_boxSeparator);
    addChild(m_kindBox);
    fitting[0].emplace_back([this] { removeChild(m_boxSeparator, true); });
    fitting[1].emplace_back([this] { removeChild(m_barSeparator, true); });

    for (const auto& step : fitting) {
        Gui::fillRemainingHeight(m_filler);
        if (m_filler->getHeight() != 0) break;
        for (const auto& fn : step.second) fn();
    }
    Gui::fillRemainingHeight(m_filler);

    // The preselection: the gender first, then the faction.
    const int genderIndex = Utils::rand() % 2;
    selectGender(std::dynamic_pointer_cast<GenderFrame>(m_gendersRow->getChildAt(genderIndex)));
    const int kindIndex = Utils::rand() % 2;
    selectKind(std::dynamic_pointer_cast<KindFrame>(m_kindsRow->getChildAt(kindIndex)));
}

void Frame::selectKind(const std::shared_ptr<KindFrame>& frame) {
    m_selectedKind = frame;
    if (frame) m_kindsRow->selectChild(frame);
}

void Frame::selectGender(const std::shared_ptr<GenderFrame>& frame) {
    if (!frame) return;
    m_selectedGender = frame;
    m_gendersRow->selectChild(frame);
}

void Frame::next() {
    if (!m_selectedKind || !m_selectedGender || !m_host) return;
    m_host->setKind(m_selectedKind->getValue());
    m_host->setGender(m_selectedGender->getValue());
    m_host->createCharacter();
}

}  // namespace Modules::Login::Page::KindSelect
