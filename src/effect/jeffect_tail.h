// The trailing ribbon effect (pool group 6, kind 7): one or two textured ribbons of N
// cross-sections rebuilt while the effect lives. Its record's mode picks what they follow: 0 a trail
// behind the owner sampled while it moves, 1 a beam from the owner to the target, 2 a beam between
// two bones of the owner's model, 3 a waving curve between two bones, 4 a beam from the owner toward
// the target or its clicked ground point.
//
// Cross-section j of a ribbon is the vertex pair 2j (bottom) and 2j+1 (top). The main ribbon is drawn
// in every mode, the cross ribbon in modes 1 and 2 only; which of them exist is fixed at Start by
// the shape of key 0.
//
// jeffect_tail.cpp: start, the per-frame update with the trail, drawing and stop;
// jeffect_tail_beam.cpp: the beams' end points and strips and the curves.
#pragma once

#include <cstdint>
#include <vector>

#include "effect/effect_records.h"
#include "effect/jeffect.h"
#include "environment/jsky_vertex.h"

class JHuman;
class JSkinMesh;

inline constexpr int kTailKeys = 12;
// The reach a beam takes when the owner's model has no second swing trail.
inline constexpr float kDefaultWeaponReach = 5.0f;

class JEffectTail : public JEffect {
public:
    JEffectTail();
    ~JEffectTail() override;

    // Slot 1: frees the ribbons and the history and returns the entry to the pool.
    void Stop() override;
    // Slot 2: 1 after the draw pass, 0 when it returned before setting any state.
    int Render() override;
    // Slot 3: 1 normally, 0 out of view or when the owner's or target's slot is empty.
    int FrameMove(DWORD dwNow) override;

    // Starts record `nRecord` (0..99) at (x, y, z) as if `dwElapsed` ms had passed. Life and period
    // 0 take the record's. `pBoneModel` gives the bones of modes 1 (without owner or target); modes
    // 2 and 3 take the owner's model and refuse to start without one. 1 when started; 0 leaves the
    // entry free (record out of range, fewer than two points, no owner model in modes 2 and 3).
    int Start(int nHandle, int nRecord, float x, float y, float z, DWORD dwLife, DWORD dwPeriod,
              JHuman* pTarget, JSkinMesh* pBoneModel, DWORD dwElapsed);

    // ---- Ribbon set-up ----
    // Two triangles per quad q (first vertex i = 2q): (i, i+1, i+3), (i, i+3, i+2).
    void BuildIndices();
    // 2N white vertices at the origin, u = j / (N-1), v 1 at the bottom and 0 at the top.
    void CreateMainRibbon();
    void CreateCrossRibbon();
    // Every vertex of both ribbons back to the origin.
    void CollapseRibbons();

    // ---- The trail of mode 0 ----
    // Drops the oldest history point when the history is full, then appends p.
    void PushPoint(const D3DVECTOR& p);
    void BuildSegment4(const JHuman& owner, float fWidth, uint32_t e, int32_t p, float fLeadX, float fLeadY,
                       float fLeadZ);
    void ApplyWobble(DWORD dwNow, uint32_t dwPeriod, int8_t cStep, float ax, float ay, float az);
    void UpdateTrailFade(const JHuman& owner, DWORD dwNow, int32_t nFadeTime);

    // ---- Beams (jeffect_tail_beam.cpp) ----
    // What one key segment hands a beam.
    struct BeamKey {
        int8_t cShape = 0;
        uint32_t dwRate = 0;
        float fWidth = 0;
        int8_t cStep = 0;
        D3DVECTOR vAmplitude = {};
        D3DVECTOR vStartOffset = {};
        D3DVECTOR vEndOffset = {};
        int32_t nStartBone = -1;
        int32_t nEndBone = -1;
    };
    // Modes 1 and 4.
    void BuildSegment(const BeamKey& key, const JHuman* pOwner, const JHuman* pTarget);
    // Mode 2, and mode 1 without owner or target.
    void BuildSegment2(const BeamKey& key, const JHuman* pOwner);
    // Mode 3.
    void BuildSegment3(const BeamKey& key, const JHuman* pOwner);
    // The point of curve shape 5..8 at t for the control points P0..P3; P0 for other shapes.
    static D3DVECTOR CurvePoint(int nShape, float t, const D3DVECTOR (&P)[4]);

    int16_t m_sTexture = -1;
    int16_t m_sPointCount = 0;
    std::vector<EffectQuadVertex> m_MainVertices;
    std::vector<uint16_t> m_Indices;
    std::vector<EffectQuadVertex> m_CrossVertices;
    D3DVECTOR m_vLastOwnerPos = {kUnsetPosition, kUnsetPosition, kUnsetPosition};
    float m_fTrailAlpha = 0;
    float m_fKeyAlpha = 0;
    uint32_t m_dwFadeEnd = 0;
    uint32_t m_dwMoveStart = 0;
    uint32_t m_dwStillStart = 0;
    uint32_t m_dwLastElapsed = 0;
    int32_t m_nTargetIndex = -1;
    // Not owned; its bones give the ends of modes 2 and 3.
    JSkinMesh* m_pBoneModel = nullptr;
    // The trail history, oldest first; at most N-1 points.
    std::vector<D3DVECTOR> m_vecPoints;
    int32_t m_bCurveSign = 0;
    int32_t m_bMainSkip = 0;
    int32_t m_bCrossSkip = 0;
    float m_fLastPhase = 0;

    static constexpr float kUnsetPosition = -1000.0f;

private:
    const TailEffectRecord* Record() const;
    bool HasMain() const { return !m_MainVertices.empty(); }
    bool HasCross() const { return !m_CrossVertices.empty(); }
    int PointCount() const { return m_sPointCount; }
    // Lays every main-ribbon vertex on the owner's feet (a trail without enough samples).
    void LayTrailOnOwner(const JHuman& owner);
    // The trail step of one key; true when the update ends there.
    bool TrailStep(const TailEffectRecord& record, int k, float t, const JHuman* pOwner, DWORD dwNow,
                   uint32_t* pElapsed);

    // ---- Beam internals (jeffect_tail_beam.cpp) ----
    enum class StripRule { kUpright, kFlat, kAcross };
    struct Beam {
        D3DVECTOR S = {};
        D3DVECTOR E = {};
        D3DVECTOR D = {};
        float fStep = 0;
        float fPhase = 0;
    };
    Beam MakeBeam(const D3DVECTOR& S, const D3DVECTOR& E, uint32_t dwRate) const;
    // The bone point of a bone of m_pBoneModel, or the effect's position. False when the model's
    // numbers are out of range and nothing may be built.
    bool BonePoint(int32_t nBone, D3DVECTOR* pOut) const;
    void BuildLinkShapes(const BeamKey& key, const Beam& beam);
    void BuildBoneShapes(const BeamKey& key, const Beam& beam);
    // One straight strip into a ribbon: the alternation switch, the jitter draws and the rule's
    // cross-sections along the beam, both ends pinned.
    void BuildStrip(std::vector<EffectQuadVertex>& ribbon, int32_t* pSkip, bool bMain, StripRule rule,
                    const D3DVECTOR& Q, const BeamKey& key, const Beam& beam);
    void BuildCurveStrip(const BeamKey& key, const Beam& beam);
};

// The tail record of a definition index, or null outside 0..99 or without the effect store.
const TailEffectRecord* TailRecordOf(int nIndex);
