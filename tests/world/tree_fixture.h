// What the tree tests stand on: the skinned-model world plus a billboard tree of skin type 104.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "skin_fixture.h"
#include "world/jtree.h"

namespace world_test {

using test_support::SkinQuadSpec;

constexpr int kTreeType = 7501;

class TreeTest : public SkinTest {
protected:
    void SetUp() override {
        StartSkins({{"texture\\tr05010201.jit", 0xFF00FF00}, {"texture\\tr05ab0251.jit", 0xFFFF0000}});
        LookFrom({0, 0, -5}, {0, 0, 0});
    }
    void ScaleRecord(int index, const char* name, float width, float height, float offset, int32_t slot) {
        TreeScaleRecord& record = meshes->m_TreeScale[index];
        std::memset(&record, 0, sizeof(record));
        std::strncpy(record.szName, name, sizeof(record.szName));
        const float values[3] = {width, height, offset};
        std::memcpy(record.byData + 8, values, sizeof(values));
        std::memcpy(record.byData + 20, &slot, sizeof(slot));
    }
    // A billboard tree of skin type 104 ("tr05") with one quad part, model 2, variant 1.
    std::unique_ptr<JTree> Tree() {
        DescribeSkinKind({.index = 104, .name = "tr05"});
        WritePart("tr05010201.msh", SkinQuadSpec(1.0f, 0, 0, 0, 1));
        auto tree = std::make_unique<JTree>("Ani\\Tree\\TR05ab0201", 0);
        tree->m_nType = kTreeType;
        tree->Init();
        tree->SetAngleNow(0, 0, 0);
        tree->SetPosition(0, 0, 0);
        return tree;
    }
    // The draws of one frame at squared distance d2 from the tree: 'M' model, 'B' billboard.
    std::string Frame(JTree& tree, float d2, uint32_t* billboard_colour = nullptr) {
        LookFrom({0, 0, -std::sqrt(d2)}, {0, 0, 0});
        tree.FrameMove();
        render->ResetStateCache();
        recorder->ClearCalls();
        tree.Render();
        std::string order;
        for (const Call& c : Calls({Op::kDraw})) {
            order += c.draw->user_pointer ? 'B' : 'M';
            if (c.draw->user_pointer && billboard_colour != nullptr)
                *billboard_colour = c.draw->Vertices().at(0).diffuse;
        }
        return order;
    }
};

}  // namespace world_test
