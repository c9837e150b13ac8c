// Element handlers not built yet: each declines, so its element shows as its text in braces.
// A handler moves out of this file when its element is built.

#include "gui/richtext/GUIRichTextView.h"

#define QM_ELEMENT_NOT_BUILT(Handler)                                                                        \
    bool GUICustomRichTextView::Handler(const std::shared_ptr<GUIFrame>& /*container*/,                      \
                                        WidgetList& /*widgets*/, const std::vector<std::string>& /*args*/) { \
        return false;                                                                                        \
    }

// Achievement, collection and item-template elements
QM_ELEMENT_NOT_BUILT(addAchievElement)
QM_ELEMENT_NOT_BUILT(addBadgeElement)
QM_ELEMENT_NOT_BUILT(addItemIconElement)
QM_ELEMENT_NOT_BUILT(addAucItemElement)
QM_ELEMENT_NOT_BUILT(addCollectionElement)

// Counter elements
QM_ELEMENT_NOT_BUILT(addExpElement)
QM_ELEMENT_NOT_BUILT(addExpNormElement)
QM_ELEMENT_NOT_BUILT(addHonorElement)
QM_ELEMENT_NOT_BUILT(addHonorNormElement)
QM_ELEMENT_NOT_BUILT(addHonor2Element)
QM_ELEMENT_NOT_BUILT(addHonor2NormElement)

// Page and module link elements
QM_ELEMENT_NOT_BUILT(addBankElement)
QM_ELEMENT_NOT_BUILT(addEventElement)
QM_ELEMENT_NOT_BUILT(addBotInfoElement)
QM_ELEMENT_NOT_BUILT(addFightElement)
QM_ELEMENT_NOT_BUILT(addInfoElement)

// Name and label elements
QM_ELEMENT_NOT_BUILT(addClearElement)
QM_ELEMENT_NOT_BUILT(addInvisElement)
QM_ELEMENT_NOT_BUILT(addBotElement)
QM_ELEMENT_NOT_BUILT(addClanElement)

// Picture elements
QM_ELEMENT_NOT_BUILT(addImgElement)
QM_ELEMENT_NOT_BUILT(addHelpImgElement)

bool GUICustomRichTextView::addTemplateIconElement(const std::shared_ptr<GUIFrame>& /*container*/,
                                                   WidgetList& /*widgets*/,
                                                   const std::vector<std::string>& /*args*/,
                                                   IconLookup /*getIconPathForId*/) {
    return false;
}

// Rank, reputation, template and ship elements
QM_ELEMENT_NOT_BUILT(addObjElement)
QM_ELEMENT_NOT_BUILT(addShipElement)
QM_ELEMENT_NOT_BUILT(addRepElement)
QM_ELEMENT_NOT_BUILT(addRepRankElement)
QM_ELEMENT_NOT_BUILT(addRankElement)
QM_ELEMENT_NOT_BUILT(addRank2Element)

#undef QM_ELEMENT_NOT_BUILT
