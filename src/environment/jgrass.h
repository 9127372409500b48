// JGrass: a placed tuft of grass (types 7651..7700). A small skinned model whose idle motion loops
// so the grass sways, and which bends away from the own character walking through it. Grass is
// not drawn in the water reflection and cannot be picked.
#pragma once

#include <cstdint>

#include "world/jobject.h"

class JSkinMesh;

// The one grass skin type that bends under the own character.
inline constexpr int kReactingGrassSkin = 130;

class JGrass : public JObject {
public:
    // Built from the mesh table's file name of its type: characters 11-12 give the skin type
    // (129 + n), 15-16 the mesh number and 17-18 the texture number.
    explicit JGrass(const char* szMeshName);
    ~JGrass() override;

    void ReloadMesh() override;
    void ReleaseMesh() override;
    // Creates and starts the model. Returns 1.
    int Init() override;
    void SetPosition(float x, float fHeight, float z) override;
    void SetAngle(float a0, float a1, float a2) override;
    void SetAngleNow(float a0, float a1, float a2) override;
    // Visibility and the bending under the own character.
    int FrameMove() override;
    int Render() override;
    // No reflection of grass.
    int RenderLarge() override { return 1; }
    int IsPicked() override { return 0; }
    // Stores the squared distance from the eye and returns (and stores) the visibility.
    virtual int UpdateVisible();
    virtual int IsOnScreen();

    int16_t m_sSkinType = kReactingGrassSkin;
    int16_t m_sMeshNumber = 1;
    int32_t m_nTextureNumber = 1;
    // The motion last started because of the own character: 0 none, 1..4 bending, 5 trodden.
    uint8_t m_byReaction = 0;
    // Owned; null until Init.
    JSkinMesh* m_pModel = nullptr;

private:
    // Starts motion k once unless it is the current reaction.
    void React(int nMotion);
};
