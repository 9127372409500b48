#include "render/render_answers.h"

IRenderApp* g_pRenderApp = nullptr;
IRenderScene* g_pRenderScene = nullptr;
IRenderBlur* g_pRenderBlur = nullptr;
IRenderLoading* g_pRenderLoading = nullptr;
IRenderMeshes* g_pRenderMeshes = nullptr;
