/*
 * Builds a skin model in memory from bone positions alone and fills a swing trail's fields
 * directly, so code that reads bones or trails can run without loading files.
 */
#include "support/skin_model_fake.h"

#include "world/jeffect_swing.h"

namespace test_support {

std::unique_ptr<JSkinMesh> FakeSkinModel(int nSkinType, const std::vector<D3DVECTOR>& points) {
    auto model = std::make_unique<JSkinMesh>(nullptr, nSkinType, 4, 0, 0, -1);
    model->m_Bones.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // Every matrix set gets the same pure translation, with no rotation or scale, so it does
        // not matter which set a reader picks.
        for (D3DXMATRIX& m : model->m_Bones[i].matComposed)
            D3DXMatrixTranslation(&m, points[i].x, points[i].y, points[i].z);
    }
    model->m_bLoading.store(0);
    return model;
}

void FeedSwingTrail(JEffectSwing& trail, const D3DXMATRIX (&history)[3], int frame, const D3DXVECTOR3& a,
                    const D3DXVECTOR3& b) {
    trail.m_cBone = 1;
    trail.m_bEnabled = 1;
    trail.m_vPointA = a;
    trail.m_vPointB = b;
    for (int i = 0; i < 3; ++i) trail.m_matHistory[i] = history[i];
    trail.m_nFrame = frame;
}

}  // namespace test_support
