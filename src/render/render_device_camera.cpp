// The render device's transforms: viewport and world projection, view, the interface's fixed
// projection, the two lights, the pick ray and the world-to-screen projection.
#include "base/log.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"

// Held as a fraction of pi: 0.28 * pi is about 0.88 radians, a vertical angle of some 50 degrees.
float g_fFieldOfView = 0.28f;
// Multiplied by 1.4 in UpdateProjection, so 0.7 puts the near plane at 0.98.
float g_fNearFactor = 0.7f;
float g_fFarPlane = 540.0f;

HRESULT RenderDevice::SetViewport(int x, int y, int nWidth, int nHeight) {
    m_Viewport = D3DVIEWPORT9{static_cast<DWORD>(x),
                              static_cast<DWORD>(y),
                              static_cast<DWORD>(nWidth),
                              static_cast<DWORD>(nHeight),
                              0.0f,
                              1.0f};
    // A refused viewport is only traced; the caller gets the result of UpdateProjection.
    if (m_pd3dDevice != nullptr && FAILED(m_pd3dDevice->SetViewport(&m_Viewport)))
        DebugTrace("SetViewport Failed\r\n");
    return UpdateProjection();
}

HRESULT RenderDevice::UpdateProjection() {
    // The screen's shape, not the viewport's: a viewport set for a square target keeps it.
    const float aspect = static_cast<float>(static_cast<int>(m_dwWidth) - m_nViewCutX) /
                         static_cast<float>(static_cast<int>(m_dwHeight) - m_nViewCutY);
    // The matrix is built before the device is tested, because GetPickRayAt and WorldToScreen read
    // m_matProj themselves.
    D3DXMatrixPerspectiveFovLH(&m_matProj, g_fFieldOfView * D3DX_PI, aspect, g_fNearFactor * 1.4f,
                               g_fFarPlane);
    if (m_pd3dDevice == nullptr) return E_FAIL;
    HRESULT hr = m_pd3dDevice->SetTransform(D3DTS_PROJECTION, &m_matProj);
    D3DXMATRIX transposed;
    // D3DX matrices are made for row vectors. Transposed, each of the registers 2 to 5 holds one
    // column, so a shader can form each output component with a dot product.
    D3DXMatrixTranspose(&transposed, &m_matProj);
    m_pd3dDevice->SetVertexShaderConstantF(2, transposed, 4);
    return hr;
}

int RenderDevice::SetViewLookAt(float fEyeX, float fEyeY, float fEyeZ, float fTargetX, float fTargetY,
                                float fTargetZ) {
    m_vEye = D3DXVECTOR3(fEyeX, fEyeY, fEyeZ);
    m_vLookAt = D3DXVECTOR3(fTargetX, fTargetY, fTargetZ);
    // The up vector is fixed, so the eye must not look straight up or down: the cross product that
    // gives the right axis would be zero.
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&m_matView, &m_vEye, &m_vLookAt, &up);
    if (m_pd3dDevice == nullptr) return 0;
    return SUCCEEDED(m_pd3dDevice->SetTransform(D3DTS_VIEW, &m_matView)) ? 1 : 0;
}

int RenderDevice::SetUIViewProjection() {
    if (m_pd3dDevice == nullptr) return 1;
    const float aspect =
        static_cast<float>(m_BackBufferDesc.Width) / static_cast<float>(m_BackBufferDesc.Height) * 0.94f;
    D3DXMATRIX projection;
    // The angle is in plain radians here, not a fraction of pi. Neither m_matProj nor m_matView
    // changes, so picking keeps the world camera, while the device holds these transforms until
    // the world ones are set again.
    D3DXMatrixPerspectiveFovLH(&projection, 0.1f, aspect, 10.0f, 100.0f);
    m_pd3dDevice->SetTransform(D3DTS_PROJECTION, &projection);
    const D3DXVECTOR3 eye(0.0f, 0.0f, 50.0f);
    const D3DXVECTOR3 target(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &target, &up);
    m_pd3dDevice->SetTransform(D3DTS_VIEW, &view);
    return 1;
}

HRESULT RenderDevice::SetLights() {
    if (m_pd3dDevice == nullptr) return E_FAIL;
    for (DWORD i = 0; i < 2; ++i) {
        HRESULT hr = m_pd3dDevice->SetLight(i, &m_Light[i]);
        if (FAILED(hr)) return hr;
        hr = m_pd3dDevice->LightEnable(i, TRUE);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

void RenderDevice::GetPickRay(D3DXVECTOR3* pOrigin, D3DXVECTOR3* pDirection) {
    POINT cursor{0, 0};
    // Without a cursor position the ray goes through pixel (0, 0).
    if (platform::GetCursorPos(&cursor) && m_hDeviceWindow != nullptr)
        platform::ScreenToClient(m_hDeviceWindow, &cursor);
    GetPickRayAt(cursor.x, cursor.y, pOrigin, pDirection);
}

void RenderDevice::GetPickRayAt(int x, int y, D3DXVECTOR3* pOrigin, D3DXVECTOR3* pDirection) {
    const float width = static_cast<float>(static_cast<int>(m_dwWidth) - m_nViewCutX);
    const float height = static_cast<float>(static_cast<int>(m_dwHeight) - m_nViewCutY);
    // Maps the pixel to -1..1 and undoes the projection's scale, giving a place on the plane at
    // view depth 1. With width 1024, x = 512 gives 0 and x = 1024 gives 1 / _11.
    const float vx = (2.0f * static_cast<float>(x) / width - 1.0f) / m_matProj._11;
    const float vy = -(2.0f * static_cast<float>(y) / height - 1.0f) / m_matProj._22;
    D3DXMATRIX m;
    // The first three rows of the inverse view are the camera's axes and the fourth is the eye.
    // The direction is not normalised.
    D3DXMatrixInverse(&m, nullptr, &m_matView);
    if (pDirection != nullptr) {
        *pDirection = D3DXVECTOR3(vx * m._11 + vy * m._21 + m._31, vx * m._12 + vy * m._22 + m._32,
                                  vx * m._13 + vy * m._23 + m._33);
    }
    if (pOrigin != nullptr) *pOrigin = D3DXVECTOR3(m._41, m._42, m._43);
}

bool RenderDevice::WorldToScreen(float x, float y, float z, int* pScreenX, int* pScreenY) {
    D3DXVECTOR3 point(x, y, z);
    D3DXVec3TransformCoord(&point, &point, &m_matView);
    D3DXVec3TransformCoord(&point, &point, &m_matProj);
    // After the divide, depth is 0 at the near plane and 1 at the far one; a point behind the eye
    // comes out above 1. The negated form also refuses NaN.
    if (!(point.z >= 0.0f && point.z < 1.0f)) return false;
    const int width = static_cast<int>(m_dwWidth) - m_nViewCutX;
    const int height = static_cast<int>(m_dwHeight) - m_nViewCutY;
    const float fx = (point.x + 1.0f) * static_cast<float>(width) * 0.5f;
    const float fy = (1.0f - point.y) * static_cast<float>(height) * 0.5f;
    // Outside the view the values can leave the int range; they are refused before the conversion.
    if (!(fx > 0.0f && fx < static_cast<float>(width)) || !(fy > 0.0f && fy < static_cast<float>(height)))
        return false;
    const int sx = static_cast<int>(fx);
    const int sy = static_cast<int>(fy);
    // Truncation can turn 0.5 into 0, so the edge is tested again: accepted results start at 1.
    if (!(sx > 0 && sx < width) || !(sy > 0 && sy < height)) return false;
    if (pScreenX != nullptr) *pScreenX = sx;
    if (pScreenY != nullptr) *pScreenY = sy;
    return true;
}
