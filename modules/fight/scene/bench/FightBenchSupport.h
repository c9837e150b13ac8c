#pragma once
// What the fight benchmarks share: writer-made skeleton bodies served from memory as the resource
// manager would serve them (bus event 293), the two duels on a root node, and the frames that wait
// for their bodies to load.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/FighterReads.h"
#include "engine/nodes/CCNode.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "tests/support/TestBodies.h"

namespace qm::bench {

namespace bodies = qm::test::bodies;

inline core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

/// The body files the fighters' reads are served from, by path.
inline std::map<std::string, bodies::Bytes>& bodyFiles() {
    static std::map<std::string, bodies::Bytes> table;
    return table;
}

/// Serves `bodyFiles` to the fighters' reads; a path not in it reads as a failure.
inline void serveBodyFiles() {
    FighterReads::setReader([](const std::string& path) {
        EventParams params;
        params["url"] = path;
        const auto it = bodyFiles().find(path);
        params["success"] = it != bodyFiles().end();
        if (it != bodyFiles().end())
            params["data"] = cocos2d::CCData::createWithCopy(it->second.data(), it->second.size());
        Model::getInstance()->post(BusEvent::kResourceDataRead, params);
    });
}

/// The look of a body: its parts, their colours (red rising by part) and their places.
struct BodyShape {
    int parts;
    int redBase, redStep;
    unsigned char green, blue;
    float xBase, xStep;
    float yBase, yStep;
};
/// An action of a body: its steps and the flags of its first part's records by step.
struct BodyLabel {
    const char* name;
    int steps;
    std::map<int, std::uint8_t> flags;
};

/// A body archive (actions, skin texture and its frames) of the shape over the labels.
inline bodies::Bytes skeletonBody(const BodyShape& shape, const std::vector<BodyLabel>& labels) {
    bodies::BafDescription d;
    std::vector<qm::devcontent::AtlasFrame> frames;
    for (std::int16_t part = 0; part < shape.parts; ++part) {
        d.partNames.emplace_back("part" + std::to_string(part), part);
        d.imageNames.emplace_back(part, "image" + std::to_string(part) + ".png");
        const unsigned char c = static_cast<unsigned char>(shape.redBase + shape.redStep * part);
        frames.push_back({"image" + std::to_string(part) + ".png",
                          32,
                          48,
                          {c, shape.green, shape.blue},
                          {c, shape.green, shape.blue}});
    }
    std::int16_t id = 0;
    for (const BodyLabel& label : labels) {
        ++id;
        d.actionNames.emplace_back(label.name, id);
        bodies::BafAction action;
        action.id = id;
        for (std::int16_t part = 0; part < shape.parts; ++part) {
            bodies::BafTrack track;
            track.partId = part;
            for (int s = 0; s < label.steps; ++s) {
                bodies::BafRecord r;
                r.step = static_cast<std::int16_t>(s);
                r.x = shape.xBase + shape.xStep * part + static_cast<float>(s % 4);
                r.y = shape.yBase + shape.yStep * part;
                r.skewX = r.skewY = 0.f;
                r.bodyImage = part;
                r.decorationImage = 255;
                auto flag = label.flags.find(s);
                r.flags = part == 0 && flag != label.flags.end() ? flag->second : 0;
                track.records.push_back(r);
            }
            action.tracks.push_back(track);
        }
        d.actions.push_back(action);
    }
    const bodies::AtlasFiles skin = bodies::atlasFiles(frames);
    return bodies::ustarArchive({{"actions.baf", bodies::writeBaf(d)},
                                 {"skin.pvr.ccz", skin.texture},
                                 {"skin.pvr.plist", bodies::Bytes(skin.plist.begin(), skin.plist.end())}});
}

/// The two duels of a fight screen on a root node, the player's below the observed one; `nodes`
/// are the first duel's left and right, then the second's.
struct DuelsOnScene {
    DuelsOnScene() : screen(std::make_shared<GUIFightWidgets>()), pairs(screen), root(cocos2d::CCNode::create()) {
        pairs.getFirstPair()->setPosition(cocos2d::CCPoint(512.f, 100.f));
        pairs.getSecondPair()->setPosition(cocos2d::CCPoint(512.f, 420.f));
        root->addChild(pairs.getFirstPair());
        root->addChild(pairs.getSecondPair());
        nodes[0] = pairs.getFirstPair()->getLeft();
        nodes[1] = pairs.getFirstPair()->getRight();
        nodes[2] = pairs.getSecondPair()->getLeft();
        nodes[3] = pairs.getSecondPair()->getRight();
    }
    /// Runs `frame` until every node's body is in its main mode (at most 100000 frames); whether
    /// they all are.
    bool loadBodies(const std::function<void()>& frame) const {
        for (int i = 0; i < 100000 && !loaded(); ++i) {
            frame();
            std::this_thread::yield();
        }
        return loaded();
    }
    bool loaded() const {
        for (const auto& node : nodes)
            if (node->getModel()->getMode() != ModelMc::kModeMain) return false;
        return true;
    }

    std::shared_ptr<GUIFightWidgets> screen;
    Pairs pairs;
    std::shared_ptr<cocos2d::CCNode> root;
    std::shared_ptr<Char> nodes[4];
};

}  // namespace qm::bench
