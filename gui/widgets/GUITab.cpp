/*
 * Lays a caption and a fixed-width spacer out in a column whose width follows its children, and
 * maps the selected and interactive states onto whatever faces are attached. The faces are not
 * created here: GUITabPanel adds them, possibly after a delay, and then sets both states again so
 * that the new faces match.
 */
#include "gui/widgets/GUITab.h"

#include "gui/GuiUnits.h"
#include "gui/Tileset.h"

using Gui::Units::S;

GUITab::GUITab(const std::shared_ptr<GUIWidget>& content) {
    setRaiseOnActivate(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(Gui::Units::kCentre);
    setPadding(S(4.f), S(2.f), S(4.f), S(2.f));
    setAutoWidth(true);
    // The spacer keeps the tab from getting narrower than 100 scaled pixels plus its paddings.
    auto spacer = GUIWidget::create();
    spacer->setWidth(S(100.f));
    addChild(spacer, 0.f, 0);
    setContent(content);
}

GUITab::~GUITab() = default;

std::shared_ptr<GUITab> GUITab::create(const std::shared_ptr<GUIWidget>& content) {
    auto tab = std::make_shared<GUITab>(content);
    tab->init();
    return tab;
}

void GUITab::setSelected(bool on) {
    GUIFrame::setSelected(on);
    // Either face may still be absent; the base state is kept and shown once the faces arrive.
    if (auto face = getDecoration(kUnselectedFace)) face->setVisible(!on);
    if (auto face = getDecoration(kSelectedFace)) face->setVisible(on);
}

void GUITab::setInteractive(bool on) {
    GUIFrame::setInteractive(on);
    const cocos2d::ccColor3B tint =
        on ? cocos2d::ccColor3B{255, 255, 255} : cocos2d::ccColor3B{128, 128, 128};
    for (const auto& entry : getDecorations())
        if (auto* face = dynamic_cast<Tileset*>(entry.second.get())) face->setColor(tint);
}

void GUITab::setContent(const std::shared_ptr<GUIWidget>& content) {
    // The old caption leaves first, otherwise both would stay in the column.
    if (m_content) removeChild(m_content, true);
    m_content = content;
    if (m_content) addChild(m_content, 0.f, 0);
}
