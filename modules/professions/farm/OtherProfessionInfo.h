#pragma once
// Another gathering profession's panel: its description, its collection button, "Сделать
// активной" and the free-change count or the price of the change.

#include <memory>

#include "gui/GUIFrame.h"

class GUICustomRichTextView;
struct Reputation;

namespace Gui {
namespace Professions {
namespace Farm {

class Page;

class OtherProfessionInfo : public GUIFrame {
public:
    OtherProfessionInfo(Page* page, int width, int height);
    void init() override;
    /// Fills the panel for the profession of the reputation.
    void setItem(const Reputation* reputation);

    const Reputation* getReputation() const { return m_reputation; }
    const std::shared_ptr<GUIFrame>& getActivateRow() const { return m_activateRow; }
    const std::shared_ptr<GUIFrame>& getCostRow() const { return m_costRow; }
    const std::shared_ptr<GUIFrame>& getCollectionRow() const { return m_collectionRow; }

private:
    Page* m_page;
    int m_width;
    int m_height;
    const Reputation* m_reputation = nullptr;
    std::shared_ptr<GUICustomRichTextView> m_description;
    std::shared_ptr<GUIFrame> m_collectionRow;
    std::shared_ptr<GUIFrame> m_activateRow;
    std::shared_ptr<GUIFrame> m_costRow;
};

/// The button opening the collections window on the profession's collection; null when the
/// profession, its collection or the collection's target item is missing.
std::shared_ptr<GUIFrame> createProfessionCollectionButton(const Prof* prof);

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
