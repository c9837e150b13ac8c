#pragma once
// A case of the readability audit on a location fixture: `audit` measures a state's texts as the
// player sees them (tests/support/world/ReadabilityAudit.h), and the case fails at its end with
// one row per text a player cannot read whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/nodes/CCNode.h"
#include "tests/support/world/ReadabilityAudit.h"

namespace qm::test {

template <class Base>
class ReadabilityAudited : public Base {
protected:
    using Base::Base;

    void TearDown() override {
        const std::string rows = table.text();
        if (!rows.empty()) std::printf("%s", rows.c_str());
        EXPECT_TRUE(table.failures().empty())
            << table.failures().size() << " texts a player cannot read whole:\n" << rows;
        Base::TearDown();
    }

    /// Measures the state's texts under the node as the player sees them now.
    void audit(const std::string& window, cocos2d::CCNode& node) {
        if (auto a = this->area()) {
            Base::windowProjection();
            a->update(0.f);
        }
        Base::windowProjection();
        table.add(audit::measure(window, node));
        EXPECT_GT(audit::lastMeasuredCount(), 0) << window << ": no text measured";
    }

    /// Every node of the kind under `node`, depth first.
    template <class T>
    static void findAll(cocos2d::CCNode& node, std::vector<std::shared_ptr<T>>& out) {
        for (const auto& child : node.cocos2d::CCNode::getChildren()) {
            if (auto t = std::dynamic_pointer_cast<T>(child)) out.push_back(t);
            findAll(*child, out);
        }
    }
    /// A call's arguments from pairs.
    static core::Amf args(std::initializer_list<std::pair<std::string, core::Amf>> members) {
        core::Amf out(core::AmfKind::Array);
        for (const auto& [key, value] : members) out[key] = value;
        return out;
    }

    audit::Table table;
};


}  // namespace qm::test
