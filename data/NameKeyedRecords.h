#pragma once
// Records of the name-keyed static tables.
// Field bags; each record's field list comes with its reader.

#include <string>

#include "core/amf/Amf.h"
#include "core/utils/Format.h"
#include "data/HtmlColor.h"
#include "records/FieldReaders.h"

struct Smile : records::BagRecord {};          // "smiles"
struct Url : records::BagRecord {};            // "urls"
struct Socnet : records::BagRecord {};         // "socnets"
struct ShareBonus : records::BagRecord {};     // "shareBonuses"
struct EnchantSlot : records::BagRecord {};    // "enchantSlots"
struct HelpPicture : records::BagRecord {};    // "helpPictures"
struct MsgType : records::BagRecord {};        // "msgTypes"
struct CatacombImage : records::BagRecord {};  // "catacombImages"
/// "menuButtons"
struct MenuButton : records::BagRecord {
    enum Field : PropertyBag::Field {
        kLevel = 3,  // "level", int: the menu level from which the button is open
    };
};
struct ChatPicture : records::BagRecord {};  // "chatPictures"
struct Attr : records::BagRecord {};         // "attrs"
struct TutorialTip : records::BagRecord {};  // "clientTutorialTips"
struct LabeledStep : records::BagRecord {};  // "labeledSteps"
struct Lang : records::BagRecord {};         // "langs"
/// "clientColors": a named colour that overrides or adds to the GUI's built-in colours.
struct ClientColor : records::BagRecord {
    enum Field : PropertyBag::Field {
        kCode = 0,   // "code", string
        kColor = 1,  // "color", HtmlColor (text parsed as hexadecimal 0xRRGGBB)
    };
    ClientColor() = default;
    explicit ClientColor(const core::Amf& source) {
        PropertyBag::readString(m_fields, source, kCode, "code");
        if (const core::Amf* member = records::fieldMember(m_fields, source, kColor, "color"))
            records::storeField(m_fields, kColor, boost::any(HtmlColor(Utils::parseAmfColor(*member))));
    }
    /// The colour; black when the record has none.
    const HtmlColor& getColor() const { return m_fields.getColor(kColor); }
};
