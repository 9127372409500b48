#include "effect/effect_manager.h"
#include "effect/jblur.h"
#include "render/render_answers.h"

JBlur* g_pBlur = nullptr;

namespace {

// The render device's world preset asks for the blur's glow switches.
class BlurRenderAnswers final : public IRenderBlur {
public:
    bool SimpleGlowOn() const override {
        const JBlur* blur = g_pBlur;
        return blur != nullptr && blur->m_bGlow && blur->m_bSimpleGlow;
    }
};

BlurRenderAnswers g_BlurRenderAnswers;
[[maybe_unused]] const bool g_bBlurRenderAnswersSet = (g_pRenderBlur = &g_BlurRenderAnswers, true);

}  // namespace
