#pragma once
// Records of the name-keyed static tables: field bags, each read from one AMF element by its
// field list (NameKeyedRecords.cpp). "mobilePayments" holds Payment (records/Payment.h).

#include "records/HtmlColor.h"
#include "records/TableRecord.h"

QM_TABLE_RECORD(Attr);           // "attrs"
QM_TABLE_RECORD(CatacombImage);  // "catacombImages"
QM_TABLE_RECORD(ChatPicture);    // "chatPictures"
/// "clientColors": a named colour that overrides or adds to the GUI's built-in colours.
struct ClientColor : records::BagRecord {
    enum Field : PropertyBag::Field {
        kCode = 0,   // "code", string
        kColor = 1,  // "color", HtmlColor (text parsed as hexadecimal 0xRRGGBB)
    };
    ClientColor() = default;
    explicit ClientColor(const core::Amf& source);
    static records::FieldList fieldList();
    /// The colour; black when the record has none.
    const HtmlColor& getColor() const { return m_fields.getColor(kColor); }
};
QM_TABLE_RECORD(EnchantSlot);  // "enchantSlots"
QM_TABLE_RECORD(HelpPicture);  // "helpPictures"
QM_TABLE_RECORD(LabeledStep);  // "labeledSteps"
QM_TABLE_RECORD(Lang);         // "langs"
/// "menuButtons"
struct MenuButton : records::BagRecord {
    enum Field : PropertyBag::Field {
        kLevel = 3,  // "level", int: the menu level from which the button is open
    };
    MenuButton() = default;
    explicit MenuButton(const core::Amf& source);
    static records::FieldList fieldList();
};
QM_TABLE_RECORD(MsgType);      // "msgTypes"
QM_TABLE_RECORD(ShareBonus);   // "shareBonuses"
QM_TABLE_RECORD(Smile);        // "smiles"
QM_TABLE_RECORD(Socnet);       // "socnets"
QM_TABLE_RECORD(TutorialTip);  // "clientTutorialTips"
QM_TABLE_RECORD(Url);          // "urls"
