/*
 * Draws a character portrait that is assembled from pieces arriving at different times. setImage
 * and setLooks start the loads; the answers come back through onEvent, which hands archives to
 * onPartArrived and the base picture to onBaseArrived. Both paths meet in showIfReady, which
 * reveals the portrait once the base is settled and m_pending is empty. m_looks says which parts
 * are wanted, m_parts holds the built sprites, tagged with look ids, and m_snapshot caches a
 * rendering that is dropped when parts are attached or tinted. build must have run before setImage
 * or setLooks.
 */
#include "modules/main_screen/hud/GUIAvatarCircle.h"

#include <algorithm>
#include <cstdio>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Plist.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/GetParam.h"
#include "engine/cache/ImageService.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/NamedColors.h"
#include "gui/GUILabel.h"
#include "records/HtmlColor.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "engine/sprites/CCSprite.h"
#include "resources/RenderTextureFactory.h"
#include "resources/ResourceManager.h"
#include "resources/TarArchive.h"
#include "world/World.h"

namespace {

namespace LookField {
constexpr PropertyBag::Field kSwfMobile = 3, kLookGroupId = 4, kSkin = 8, kRebornRingIndex = 10;
}
// Field numbers count within one kind of record, so equal numbers are unrelated: 4 is the group id
// in a look but the icon path in a rank.
constexpr PropertyBag::Field kLookGroupPainted = 5;
constexpr PropertyBag::Field kLookGroupTinted = 6;
constexpr PropertyBag::Field kSkinTintColor = 1;
constexpr PropertyBag::Field kAvatarRankBigIcon = 4;

constexpr int kDefaultHairColor = 0x5D5D5D;
constexpr int kWhite = 0xFFFFFF;
// The window cut out of a head frame and the size of the texture it is drawn into. buildPart's
// offsets are worked out against these two numbers.
constexpr int kHeadWidth = 38;
constexpr int kHeadHeight = 50;
// Blend factors for the mask merge: with destination alpha as the source factor and zero as the
// destination factor, a drawn pixel is scaled by the alpha already in the target, and the target's
// own colour is dropped.
constexpr std::uint32_t kGlDstAlpha = 0x0304;
constexpr std::uint32_t kGlZero = 0;
const char* const kRenderTextureName = "GUIAvatarCircle";

// One hook shared by all circles, created on first use. While it is empty, requestPart goes to the
// resource manager.
GUIAvatarCircle::ReadHook& readHook() {
    static GUIAvatarCircle::ReadHook hook;
    return hook;
}

// Splits a 0xRRGGBB number and ignores higher bits: 0xFF8000 gives 255, 128, 0.
cocos2d::ccColor3B toColor(int rgb) {
    return cocos2d::ccColor3B{static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
                              static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                              static_cast<std::uint8_t>(rgb & 0xFF)};
}

// Index 3 gives "static/data/gui/toppanel/ring3.png". The longest int takes 11 characters, which
// makes 44 in all, so the buffer of 64 does not cut the path.
std::string ringPath(int index) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "static/data/gui/toppanel/ring%i.png", index);
    return buffer;
}

std::shared_ptr<cocos2d::CCTexture2D> textureOf(const std::shared_ptr<cocos2d::CCRenderTexture>& target) {
    if (!target || !target->getSprite()) return nullptr;
    return target->getSprite()->getTexture();
}

}  // namespace

// The bus is touched only when build reached its end, so a circle that was constructed but never
// built does not ask for the model here.
GUIAvatarCircle::~GUIAvatarCircle() {
    if (m_busListening) Model::getInstance()->removeListener(BusEvent::kResourceDataRead, this);
    if (m_baseImage) m_baseImage->removeListener(GUISprite::kImageChangedEvent, this);
}

// The order matters: build adds children to an initialised frame, and setImage and setLooks use
// the sprites it makes without checking them for null.
std::shared_ptr<GUIAvatarCircle> GUIAvatarCircle::create(const std::shared_ptr<GUISprite>& background,
                                                         int mode) {
    auto circle = std::make_shared<GUIAvatarCircle>(mode);
    circle->init();
    circle->build(background);
    return circle;
}

void GUIAvatarCircle::setReadHook(ReadHook hook) {
    readHook() = std::move(hook);
}

// Ten levels make a stage, held within 1 to 4: level 7 gives 0 and is raised to 1, level 25 gives
// 2, level 73 gives 7 and is cut to 4.
int GUIAvatarCircle::stageForLevel(int level) {
    return std::max(std::min(level / 10, 4), 1);
}

std::string GUIAvatarCircle::textureKeyForUrl(const std::string& url) {
    // Only the query goes: hosts and folders may hold dots, and every look needs its own key.
    const std::size_t query = url.find('?');
    // Without a '?' find returns npos and substr keeps the whole URL. URLs that differ only in
    // their query share one key.
    return url.substr(0, query) + "/atlas.pvr.ccz";
}

void GUIAvatarCircle::build(const std::shared_ptr<GUISprite>& background) {
    // Without a background the circle gets size zero, and the children are placed around that
    // point.
    const cocos2d::CCSize backSize = background ? background->getSize() : cocos2d::CCSize();
    const int width = static_cast<int>(backSize.width);
    const int height = static_cast<int>(backSize.height);
    setSize(width, height);
    if (background) {
        background->setPosition(0, 0, kAlignDefault);
        addChild(background, 0.f);
    }
    const bool left = m_mode == kModeOpponent;
    // The player mode skips both badges, so m_levelLabel and m_rankIcon stay null there and
    // setLevelAndRank has to check them.
    if (m_mode != kModePlayer) {
        auto levelBack = GUIFrame::create();
        auto levelSprite = GUISprite::create("static/data/gui/toppanel/back_level.png");
        const cocos2d::CCSize levelSize = levelSprite->getSize();
        const int levelW = static_cast<int>(levelSize.width);
        const int levelH = static_cast<int>(levelSize.height);
        levelBack->setSize(levelW, levelH);
        levelSprite->setPosition(0, 0, kAlignDefault);
        levelBack->addChild(levelSprite, 0.f);
        // The centre of the plate, since it is aligned by its centre. With a width of 100, a plate
        // of 40 and a margin of 10, it is 30 on the left side and 70 on the right.
        const int levelX =
            left ? Gui::Units::S(10.f) + levelW / 2 : width - (Gui::Units::S(10.f) + levelW / 2);
        levelBack->setPosition(levelX, height - levelH / 2 + Gui::Units::S(10.f),
                               kAlignCenterX | kAlignCenterY);
        addChild(levelBack, 4.f);
        // Plain bold on the level's dark plate (the gradient's yellow reads at 2.5:1 there, and an
        // outline is lost in the plate), and its smaller line keeps the box on the screen at the top edge.
        m_levelLabel = GUILabel::create("", Gui::getSmallBoldFontPath(), 0, 1, false);
        m_levelLabel->setColor(Gui::getNamedColor("lightYellow"));
        // Low on its plate, which reaches over the panel's top: at the screen's edge the figure stays
        // on the screen.
        m_levelLabel->setPosition(levelW / 2, levelH / 2 - Gui::Units::S(8.f), kAlignCenterX | kAlignCenterY);
        levelBack->addChild(m_levelLabel, 1.f);

        auto rankBack = GUIFrame::create();
        auto rankSprite = GUISprite::create("static/data/gui/toppanel/back_rank1.png");
        const cocos2d::CCSize rankSize = rankSprite->getSize();
        const int rankW = static_cast<int>(rankSize.width);
        const int rankH = static_cast<int>(rankSize.height);
        rankBack->setSize(rankW, rankH);
        rankSprite->setPosition(0, 0, kAlignDefault);
        rankBack->addChild(rankSprite, 0.f);
        // Half of the plate hangs outside: its left edge lies half its width before the circle's
        // side edge, so the plate straddles that edge.
        rankBack->setPosition(left ? -rankW / 2 : width - rankW / 2, height / 2 - Gui::Units::S(10.f),
                              kAlignDefault);
        addChild(rankBack, 4.f);
        m_rankIcon = GUILazySprite::create("", 0.f);
        m_rankIcon->setPosition(rankW / 2, rankH / 2, kAlignCenterX | kAlignCenterY);
        rankBack->addChild(m_rankIcon, 1.f);
    }
    m_baseImage = GUILazySprite::create("", 0.f);
    m_baseImage->setVisible(false);
    m_baseImage->setPosition(width / 2, height / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_baseImage, 1.f);
    // Subscribed before setImage or setLooks can start a load, so the outcome of the first picture
    // reaches onEvent too.
    m_baseImage->addListener(GUISprite::kImageChangedEvent, this);

    m_ringSprite = GUISprite::create();
    m_ringSprite->setVisible(false);
    m_ringSprite->setPosition(width / 2, height / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_ringSprite, 1.f);

    m_partsFrame = GUIFrame::create(Gui::Units::S(140.f), Gui::Units::S(140.f));
    m_partsFrame->setVisible(false);
    m_partsFrame->setPosition(width / 2, height / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_partsFrame, 1.f);

    // The bus reports reads for the whole program, so onEvent filters them by m_pending.
    Model::getInstance()->addListener(BusEvent::kResourceDataRead, this);
    m_busListening = true;
}

// Compares the path with the current one: an unchanged path keeps the loaded picture and goes on
// to the level and rank, a new one throws away all that the looks mode or the former picture left
// behind.
void GUIAvatarCircle::setImage(const std::string& path, int level, int rank, int ringIndex,
                               bool nativeScale) {
    m_looksMode = false;
    m_nativeScale = nativeScale;
    if (path != m_imagePath) {
        m_partsFrame->removeAllChildren(true);
        m_partsFrame->setVisible(false);
        m_parts.clear();
        m_baseImage->setVisible(false);
        m_baseLoaded = false;
        m_ringSprite->setVisible(false);
        m_shown = false;
        // With the pending set empty, archives still on their way for former looks are ignored by
        // onEvent. With m_looks empty, the next setLooks finds no previous ids and requests its
        // parts anew.
        m_pending.clear();
        m_looks.clear();
        m_imagePath.clear();
        m_gender = 0;
        m_kind = 0;
        m_hairColor = 0;
        m_skinColor = kWhite;
        m_snapshot.reset();
        m_ringIndex = ringIndex;
        showRing();
        m_imagePath = path;
        // onBaseArrived leaves the sprite flipped for its merged texture, so the flips are taken
        // off before a new picture is loaded and merged.
        m_baseImage->setFlipX(false);
        m_baseImage->setFlipY(false);
        m_baseImage->setVisible(false);
        m_baseImage->load(path, 0.f);
    }
    setLevelAndRank(level, rank);
}

// Works by difference: looks that were worn before keep their parts, looks taken off are pruned,
// and archives are requested just for the new ones. The base picture is reloaded only when its
// file name changes.
void GUIAvatarCircle::setLooks(const UserLooks& looks, int level, int rank, int gender, int kind) {
    m_looksMode = true;
    m_nativeScale = false;
    m_gender = gender;
    m_kind = kind;

    World* world = World::getInstance();
    const core::Amf& source = looks.getSource();
    const int hair = source.hasKey("hairColor") ? source.get("hairColor").toInt() : kDefaultHairColor;
    const SkinTint* tint = world->getSkinTint(looks.getSkinTint());
    // White is the neutral tint and stands in when the tint record is missing. The mask keeps the
    // colour's lower 24 bits, the form toColor expects.
    const int skin =
        tint ? static_cast<int>(tint->m_fields.getColor(kSkinTintColor).value & 0xFFFFFF) : kWhite;
    // Parts already built are recoloured in place, with no new download; those still to come are
    // tinted in buildPart from the same two fields.
    if (hair != m_hairColor || skin != m_skinColor) {
        m_hairColor = hair;
        m_skinColor = skin;
        for (const auto& part : m_parts) tintPart(part);
    }

    // This may refer to the list inside m_looks, so the loop below has to finish before m_looks is
    // overwritten.
    const std::list<int>& previous = m_looks.getLookIds();
    std::list<std::string> requests;
    m_ringIndex = 0;
    for (const Look& look : looks.getLookRecords()) {
        const int ring = look.m_fields.getInt(LookField::kRebornRingIndex);
        // The last ring other than 0 wins: records with 0, 2, 5 give 5. This runs before the skips
        // below, so a look without an archive can still bring a ring.
        if (ring != 0) m_ringIndex = ring;
        const std::string& url = look.m_fields.getString(LookField::kSwfMobile);
        if (url.empty() || look.m_fields.getBool(LookField::kSkin)) continue;
        const int id = look.m_fields.getInt(0);
        if (std::find(previous.begin(), previous.end(), id) != previous.end()) continue;
        requests.push_back(url);
        m_pending.insert(url);
    }
    // Must come before pruneParts, which compares parts and pending URLs with the new looks and
    // would otherwise drop the URLs just added.
    m_looks = looks;
    pruneParts();
    if (!requests.empty()) {
        m_shown = false;
        m_partsFrame->setVisible(false);
        // All URLs are in m_pending before the first request goes out, so an answer that comes
        // back inside the call cannot show the portrait while others are outstanding.
        for (const std::string& url : requests) requestPart(url);
    }
    showRing();

    const int male = world->getEnumValue("gender", "male");
    const int female = world->getEnumValue("gender", "female");
    const char* genderWord = nullptr;
    // The head offsets say where the window lies in a head frame, the part offsets where the cut
    // piece sits in m_partsFrame; buildPart reads them. A gender that is neither value leaves
    // them, and the base picture, as they were.
    if (gender == male) {
        m_headX = 50.f;
        m_headY = 20.f;
        m_partX = static_cast<float>(Gui::Units::S(34.f));
        m_partY = 0.f;
        genderWord = "male";
    } else if (gender == female) {
        m_headX = 44.f;
        m_headY = 34.f;
        m_partX = static_cast<float>(Gui::Units::S(30.f));
        m_partY = static_cast<float>(Gui::Units::S(10.f));
        genderWord = "female";
    }
    if (genderWord) {
        // A male of kind 2 at level 25 gives "male_kind2_2.png". Level 29 gives the same name and
        // loads nothing, level 30 moves to stage 3.
        const std::string name = std::string(genderWord) + "_kind" + std::to_string(kind) + "_" +
                                 std::to_string(stageForLevel(level)) + ".png";
        const bool changed = name != m_imagePath;
        m_imagePath = name;
        // Kind 0 has no base picture. Marking it as loaded lets showIfReady wait for the parts
        // alone.
        if (kind == 0) {
            m_baseLoaded = true;
            m_baseImage->setVisible(false);
            m_baseImage->load("", 0.f);
        } else if (changed) {
            m_shown = false;
            m_baseLoaded = false;
            m_baseImage->setVisible(false);
            m_baseImage->setFlipX(false);
            m_baseImage->setFlipY(false);
            m_baseImage->load("static/data/gui/avatar/" + name, 0.f);
        }
    }
    setLevelAndRank(level, rank);
    // Needed when nothing had to be loaded: no event would come to reveal the portrait.
    showIfReady();
}

// Acts on changes only, so repeated calls do not reload the icon. The values are stored even
// without badges. A rank with no record hides the icon, and level 0 hides the figure.
void GUIAvatarCircle::setLevelAndRank(int level, int rank) {
    if (rank != m_rank) {
        m_rank = rank;
        if (m_rankIcon) {
            const Rank* record = World::getInstance()->getRank(rank);
            if (record) {
                m_rankIcon->load(record->m_fields.getString(kAvatarRankBigIcon), 0.f);
                m_rankIcon->setVisible(true);
            } else {
                m_rankIcon->setVisible(false);
            }
        }
    }
    if (level != m_level) {
        m_level = level;
        if (m_levelLabel) {
            if (level == 0) {
                m_levelLabel->setVisible(false);
            } else {
                m_levelLabel->setText(std::to_string(level));
                m_levelLabel->setVisible(true);
            }
        }
    }
}

void GUIAvatarCircle::requestPart(const std::string& url) {
    if (readHook()) {
        readHook()(url);
        return;
    }
    ResourceManager::getInstance()->read(url, getDefaultLoadParams());
}

void GUIAvatarCircle::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    GUIFrame::onEvent(eventId, sender, params);
    if (eventId == BusEvent::kResourceDataRead) {
        const std::string url = getParam<std::string>(params, "url", std::string());
        // Leaves out reads that belong to others, and a second answer for a URL already handled,
        // since onPartArrived erases it.
        if (m_pending.count(url) == 0) return;
        const bool success = getParam<bool>(params, "success", false);
        const auto data =
            success ? getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr) : nullptr;
        // Called for a failed read as well, with null data, so that the URL leaves m_pending.
        onPartArrived(url, data);
    } else if (eventId == GUISprite::kImageChangedEvent && sender == m_baseImage.get()) {
        if (getParam<bool>(params, "success", false)) {
            onBaseArrived();
        } else {
            // A base image that cannot be read must not keep the parts from showing.
            m_baseLoaded = true;
            showIfReady();
        }
    }
}

// The URL is erased first because showIfReady waits for an empty set. An archive that failed or is
// empty counts as done without a part, so it does not hold back the others.
void GUIAvatarCircle::onPartArrived(const std::string& url, const std::shared_ptr<cocos2d::CCData>& data) {
    m_pending.erase(url);
    if (data && data->getSize() > 0) buildPart(url, data);
    showIfReady();
}

// Unpacks the atlas and its frame list, registers the frames, draws a window of the head frame
// into a small texture and keeps that as the part. Without either file or the texture, no part is
// added.
void GUIAvatarCircle::buildPart(const std::string& url, const std::shared_ptr<cocos2d::CCData>& data) {
    const TarArchive archive(data);
    const auto atlas = archive.getFileCopy("atlas.pvr.ccz");
    const auto plistBytes = archive.getFileCopy("atlas.pvr.plist");
    if (!atlas || !plistBytes) return;
    const auto texture = Image::createTexture(textureKeyForUrl(url), atlas, false);
    if (!texture) return;
    const auto plist = Utils::parsePlist(plistBytes);
    // The frames have to be in the cache before the head sprite below is created by its frame
    // name.
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(plist, texture);

    auto head = GUISprite::create(Utils::getBaseName(url) + "_head_02.png");
    head->setScale(1.f);
    auto part = GUISprite::create();
    const auto target =
        createRenderTexture(kRenderTextureName, static_cast<float>(kHeadWidth),
                            static_cast<float>(kHeadHeight), cocos2d::CCTexture2D::kFormatRGBA8888);
    // If the head frame is missing or there is no render target, the part is still kept, just
    // without a texture.
    if (target && head->getImageWidth() > 0) {
        auto canvas = GUIFrame::create(kHeadWidth, kHeadHeight);
        const int imageHeight = head->getImageHeight();
        // The offsets count from the frame's left and top, while positions count from the bottom.
        // For a male (50, 20) and a frame 120 high this gives x -50 and y -(120 - 20 - 50) = -50:
        // the window covers heights 50 to 100, so its top is 20 below the frame's top.
        head->setPosition(static_cast<int>(-m_headX),
                          -(imageHeight - static_cast<int>(m_headY) - kHeadHeight), kAlignDefault);
        canvas->addChild(head);
        canvas->renderContentTo(target, cocos2d::CCRect(0.f, 0.f, static_cast<float>(kHeadWidth),
                                                        static_cast<float>(kHeadHeight)));
        part->setTexture(textureOf(target), true);
    }
    // The tag ties the sprite to its look: pruneParts, attachParts and tintPart find it by this
    // id, so it is set before the tint.
    part->setTag(findLookIdByUrl(url));
    part->setScreenScale(1.f);
    // A render texture holds its rows bottom up, so the sprite is turned over.
    part->setFlipY(true);
    part->setFlipX(m_mode == kModeOpponent);
    const int frameHeight = static_cast<int>(m_partsFrame->getSize().height);
    part->setPosition(static_cast<int>(m_partX), frameHeight - static_cast<int>(m_partY),
                      kAlignLeft | kAlignTop);
    tintPart(part);
    m_parts.push_back(part);
}

// Replaces the loaded picture with one multiplied by the mask. If the merge fails, the plain
// picture stays. The scale is set before the merge, the flips and the screen scale after it, as
// they concern the result.
void GUIAvatarCircle::onBaseArrived() {
    auto mask = GUISprite::create("static/data/gui/toppanel/avatar_mask.png");
    mask->setScale(1.f);
    m_baseImage->setScale(m_nativeScale ? 1.f : 2.f);
    const auto merged = mergeSprites(mask, m_baseImage, kGlDstAlpha, kGlZero);
    if (merged) m_baseImage->setTexture(merged, true);
    m_baseImage->setFlipX(m_mode == kModeOpponent);
    m_baseImage->setFlipY(true);
    m_baseImage->setScreenScale(0.5f);
    m_baseLoaded = true;
    m_snapshot.reset();
    if (m_shown) return;
    if (!m_looksMode) {
        m_baseImage->setVisible(true);
        m_shown = true;
        return;
    }
    showIfReady();
}

// Removes parts whose look is no longer worn, then forgets pending URLs that no current look uses;
// their late answers are then ignored and do not hold back the display.
void GUIAvatarCircle::pruneParts() {
    const std::list<int>& ids = m_looks.getLookIds();
    for (auto it = m_parts.begin(); it != m_parts.end();) {
        if (std::find(ids.begin(), ids.end(), (*it)->getTag()) == ids.end()) {
            m_partsFrame->removeChild(*it, true);
            it = m_parts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (findLookIdByUrl(*it) == 0)
            it = m_pending.erase(it);
        else
            ++it;
    }
}

// Called after each arrival and does its work once, as m_shown blocks repeats. With a base and two
// parts outstanding, the first two arrivals return early and the third one shows everything
// together.
void GUIAvatarCircle::showIfReady() {
    if (m_shown || !m_baseLoaded) return;
    if (!m_looksMode) {
        m_baseImage->setVisible(true);
        m_shown = true;
        return;
    }
    if (!m_pending.empty()) return;
    attachParts();
    m_partsFrame->setVisible(true);
    m_baseImage->setVisible(m_kind != 0);
    m_shown = true;
}

void GUIAvatarCircle::attachParts() {
    // Parts arrive in download order, so they are taken out and added again in the order of the
    // look records. Cleanup is off because the same sprites go back in.
    m_partsFrame->removeAllChildren(false);
    for (const Look& look : m_looks.getLookRecords()) {
        const int id = look.m_fields.getInt(0);
        for (const auto& part : m_parts) {
            if (part->getTag() != id) continue;
            m_partsFrame->addChild(part, 0.f);
            break;
        }
    }
    m_snapshot.reset();
}

// Gives the id of the first look with this URL, or 0 when no look has it; pruneParts relies on
// that 0.
int GUIAvatarCircle::findLookIdByUrl(const std::string& url) const {
    for (const Look& look : m_looks.getLookRecords())
        if (look.m_fields.getString(LookField::kSwfMobile) == url) return look.m_fields.getInt(0);
    return 0;
}

// The look's group decides the colour: a painted group takes the hair colour, else a tinted one
// takes the skin colour, and the rest, or a look without a record, stays white. A coloured part
// changes the picture, so the cached snapshot is dropped.
void GUIAvatarCircle::tintPart(const std::shared_ptr<GUISprite>& part) {
    int rgb = kWhite;
    World* world = World::getInstance();
    if (const Look* look = world->getLook(part->getTag())) {
        if (const LookGroup* group = world->getLookGroup(look->m_fields.getInt(LookField::kLookGroupId))) {
            if (group->m_fields.getBool(kLookGroupPainted)) {
                rgb = m_hairColor;
                m_snapshot.reset();
            } else if (group->m_fields.getBool(kLookGroupTinted)) {
                rgb = m_skinColor;
                m_snapshot.reset();
            }
        }
    }
    cocos2d::ccColor3B color = toColor(rgb);
    // Pressed wins over hovered. Hair 0x5D is 93 per channel: pressed gives 93 * 164 / 255 = 59,
    // hovered 70. The products are computed as int, so 255 * 255 does not overflow.
    const int factor = isPressed() ? 164 : (isHovered() ? 192 : 255);
    color.r = static_cast<std::uint8_t>(color.r * factor / 255);
    color.g = static_cast<std::uint8_t>(color.g * factor / 255);
    color.b = static_cast<std::uint8_t>(color.b * factor / 255);
    part->setColor(color);
}

void GUIAvatarCircle::updateTint() {
    const std::uint8_t shade = isPressed() ? 164 : (isHovered() ? 192 : 255);
    m_baseImage->setColor(cocos2d::ccColor3B{shade, shade, shade});
    for (const auto& part : m_parts) tintPart(part);
}

void GUIAvatarCircle::setPressed(bool on) {
    // The base class comes first, because updateTint reads the state back through isPressed and
    // isHovered.
    GUIFrame::setPressed(on);
    updateTint();
}

void GUIAvatarCircle::setHovered(bool on) {
    GUIFrame::setHovered(on);
    updateTint();
}

void GUIAvatarCircle::showRing() {
    if (m_ringIndex != 0) {
        m_ringSprite->setImage(ringPath(m_ringIndex), false);
        m_ringSprite->setVisible(true);
    } else {
        m_ringSprite->setVisible(false);
    }
}

// Draws the circle into a texture of its own size on the first call and returns the cached one
// afterwards. A failed target is not cached, so the next call tries again.
std::shared_ptr<cocos2d::CCTexture2D> GUIAvatarCircle::createSnapshot() {
    if (!m_snapshot) {
        const cocos2d::CCSize size = getSize();
        auto target = createRenderTexture(kRenderTextureName, size.width, size.height,
                                          cocos2d::CCTexture2D::kFormatRGBA8888);
        if (!target) return nullptr;
        renderContentTo(target, cocos2d::CCRect(0.f, 0.f, size.width, size.height));
        m_snapshot = target;
    }
    return textureOf(m_snapshot);
}
