// Field lists of the name-keyed tables. Indexes and kinds are fixed: other code reads these
// records by field index.
#include "data/NameKeyedRecords.h"

#include "core/amf/Amf.h"

namespace {

using namespace records;

const FieldSpec kAttrFields[] = {
    {0, "title", readString},    {1, "icon", readString},     {2, "code", readString},
    {3, "groupId", readInt},     {4, "visibility", readBool}, {5, "visibilityExt", readBool},
    {6, "reputation", readBool},
};
const FieldSpec kCatacombImageFields[] = {
    {0, "code", readString},
    {1, "picture", readString},
};
const FieldSpec kChatPictureFields[] = {
    {0, "code", readString}, {1, "urlMobile", readString},         {2, "width", readInt},
    {3, "height", readInt},  {4, "userCondition", readExpression}, {5, "clientData", readString},
};
// Index 1 has to equal ClientColor::kColor and be filled by readColor, because getColor() reads
// that slot as a colour; with another reader or number it would not find the value stored here.
const FieldSpec kClientColorFields[] = {
    {0, "code", readString},
    {1, "color", readColor},
};
const FieldSpec kEnchantSlotFields[] = {
    {0, "id", readInt},    {1, "title", readString},       {2, "code", readString},
    {3, "order", readInt}, {4, "backPicture", readString}, {5, "backPictureBig", readString},
};
const FieldSpec kHelpPictureFields[] = {
    {0, "code", readString},
    {1, "url", readString},
};
const FieldSpec kLabeledStepFields[] = {
    {0, "label", readString}, {1, "module", readString}, {2, "action", readString},
    {3, "minLevel", readInt}, {4, "maxLevel", readInt},
};
const FieldSpec kLangFields[] = {
    {0, "code", readString},
    {1, "parentId", readInt},
    {2, "flag", readString},
};
// level must stay at 3, the number of MenuButton::kLevel; the enum and this list repeat the number
// separately, so change them together.
const FieldSpec kMenuButtonFields[] = {
    {0, "id", readInt},    {1, "title", readString},     {2, "code", readString},
    {3, "level", readInt}, {4, "tasks", readIntLongMap},
};
// order is a double here, unlike the int order of kSmileFields, so 1.5 can sort between 1 and 2.
const FieldSpec kMsgTypeFields[] = {
    {0, "code", readString},
    {1, "title", readString},
    {2, "order", readDouble},
    {3, "important", readBool},
};
const FieldSpec kShareBonusFields[] = {
    {0, "code", readString}, {1, "amount", readInt},     {2, "moneyType", readInt},
    {3, "money", readInt},   {4, "picture", readString}, {5, "congratulation", readString},
};
const FieldSpec kSmileFields[] = {
    {0, "id", readInt},    {1, "title", readString},  {2, "code", readString},
    {3, "order", readInt}, {4, "personal", readBool}, {5, "pictureMobile", readString},
};
// The sort key is spelled ord, not order, and is looked up that way. share and silentShare are
// separate flags.
const FieldSpec kSocnetFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "code", readString},
    {3, "smallPicture", readString},
    {4, "tinyPicture", readString},
    {5, "groupUrl", readString},
    {6, "share", readBool},
    {7, "silentShare", readBool},
    {8, "imageSupport", readBool},
    {9, "adminOnly", readBool},
    {10, "ord", readInt},
};
// Position is split by kind: the relative target values at 9 and 10 are doubles, the deltas at 11
// and 12 ints. tutorialId is text despite its name, and code is at 1, not 2 as in kSmileFields.
const FieldSpec kTutorialTipFields[] = {
    {0, "title", readString},
    {1, "code", readString},
    {2, "targetCode", readString},
    {3, "tutorialId", readString},
    {4, "order", readInt},
    {5, "picture", readString},
    {6, "pictureAngle", readDouble},
    {7, "width", readInt},
    {8, "height", readInt},
    {9, "targetRelativeX", readDouble},
    {10, "targetRelativeY", readDouble},
    {11, "targetDeltaX", readInt},
    {12, "targetDeltaY", readInt},
    {13, "clientData", readString},
};
// code comes before title, the reverse of kSmileFields, and both are text, so a mix-up gives no
// mismatch of kind.
const FieldSpec kUrlFields[] = {
    {0, "id", readInt},
    {1, "code", readString},
    {2, "title", readString},
    {3, "url", readString},
};

}  // namespace

// ClientColor and MenuButton are written out by hand in the header but get their element
// constructor and fieldList() from this macro too, so those two declarations must keep the form it
// defines.
QM_TABLE_RECORD_FIELDS(Attr, kAttrFields)
QM_TABLE_RECORD_FIELDS(CatacombImage, kCatacombImageFields)
QM_TABLE_RECORD_FIELDS(ChatPicture, kChatPictureFields)
QM_TABLE_RECORD_FIELDS(ClientColor, kClientColorFields)
QM_TABLE_RECORD_FIELDS(EnchantSlot, kEnchantSlotFields)
QM_TABLE_RECORD_FIELDS(HelpPicture, kHelpPictureFields)
QM_TABLE_RECORD_FIELDS(LabeledStep, kLabeledStepFields)
QM_TABLE_RECORD_FIELDS(Lang, kLangFields)
QM_TABLE_RECORD_FIELDS(MenuButton, kMenuButtonFields)
QM_TABLE_RECORD_FIELDS(MsgType, kMsgTypeFields)
QM_TABLE_RECORD_FIELDS(ShareBonus, kShareBonusFields)
QM_TABLE_RECORD_FIELDS(Smile, kSmileFields)
QM_TABLE_RECORD_FIELDS(Socnet, kSocnetFields)
QM_TABLE_RECORD_FIELDS(TutorialTip, kTutorialTipFields)
QM_TABLE_RECORD_FIELDS(Url, kUrlFields)
