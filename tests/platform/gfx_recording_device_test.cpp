// The recording device: what tests of drawing code rely on (calls in order, draws with their
// vertices, lockable resources, CPU-side clears) and the argument checks both devices share.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/gfx/dx/d3dx_objects.h"
#include "support/gfx_devices.h"

namespace {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;
using platform::gfx::rec::RecordingDevice;
using platform::gfx::rec::RenderState;
using platform::gfx::rec::SamplerState;
using platform::gfx::rec::StageState;
using platform::gfx::rec::TextureCall;
using test_support::ScreenQuad;
using test_support::ScreenVertex;

// Checks the recording device by making Direct3D calls and reading back its log, its draws or the
// contents of its resources. The fixture gives each test a fresh device and expects the teardown's
// release to bring the count to zero, so a test must return every device reference it takes.
// Accepted state calls and draws enter the log in order; refused ones must leave no trace. Further
// tests cover locking, clears, object lifetimes, loader threads, and shader and declaration
// checks. One test uses no fixture and queries the Direct3D object of a described machine instead.
class RecordingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { device_ = test_support::MakeRecordingDevice(); }
    void TearDown() override { EXPECT_EQ(device_->Release(), 0u); }
    RecordingDevice* device_ = nullptr;
};

TEST_F(RecordingDeviceTest, RecordsStateCallsAndDrawsInOrder) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);  // repeated values reach the device too
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device_->SetTexture(0, texture);
    device_->SetFVF(test_support::kScreenVertexFvf);
    // Corners (1, 2) and (3, 4) with coordinates running from (0, 0) to (0.5, 1); vertex 2 is the
    // far corner, which the checks below look at.
    auto quad = ScreenQuad(1, 2, 3, 4, 0x80FF0000, 0.0f, 0.0f, 0.5f, 1.0f);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(ScreenVertex)), D3D_OK);
    device_->SetTexture(0, nullptr);

    std::vector<Call> calls = device_->Calls();
    // Six state calls, the draw and the final unbinding. Creating the texture is not logged.
    ASSERT_EQ(calls.size(), 8u);
    std::vector<Call> states(calls.begin(), calls.begin() + 6);
    EXPECT_EQ(states,
              (std::vector<Call>{RenderState(D3DRS_ZENABLE, FALSE), RenderState(D3DRS_ZENABLE, FALSE),
                                 StageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE),
                                 SamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT), TextureCall(0, texture),
                                 platform::gfx::rec::FvfCall(test_support::kScreenVertexFvf)}));
    ASSERT_EQ(calls[6].op, Op::kDraw);
    const auto& draw = *calls[6].draw;
    EXPECT_EQ(draw.type, D3DPT_TRIANGLEFAN);
    EXPECT_EQ(draw.primitive_count, 2u);
    // The draw keeps the texture that was bound when it was issued, although stage 0 has been
    // emptied since.
    EXPECT_EQ(draw.textures[0], texture);
    auto vertices = draw.Vertices();
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[2].x, 3.0f);
    EXPECT_EQ(vertices[2].y, 4.0f);
    EXPECT_EQ(vertices[2].diffuse, 0x80FF0000u);
    EXPECT_EQ(vertices[2].tex[0][0], 0.5f);
    EXPECT_EQ(vertices[2].tex[0][1], 1.0f);
    EXPECT_EQ(calls[7], TextureCall(0, nullptr));
    texture->Release();
}

TEST_F(RecordingDeviceTest, RefusesStatesOutOfRangeWithoutRecording) {
    // The calls run while this array is being filled, in the order written; the loop below only
    // compares their results. Most sit just past a limit: two registers from 255 would reach c256,
    // and 0x900 asks for nine coordinate sets.
    struct Case {
        const char* name;
        HRESULT hr;
    } cases[] = {
        {"render state 210", device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(210), 1)},
        {"stage 8", device_->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE)},
        {"stage type 33", device_->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(33), 1)},
        {"sampler 16", device_->SetSamplerState(16, D3DSAMP_MAGFILTER, 1)},
        {"sampler type 14", device_->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), 1)},
        {"texture stage 16", device_->SetTexture(16, nullptr)},
        {"transform 512", device_->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(512), nullptr)},
        {"constant past the file", device_->SetVertexShaderConstantF(255, std::vector<float>(8).data(), 2)},
        {"FVF without a position", device_->SetFVF(D3DFVF_DIFFUSE)},
        {"FVF with 9 coordinate sets", device_->SetFVF(D3DFVF_XYZ | 0x900)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hr, D3DERR_INVALIDCALL) << c.name;
    // No refused call may reach the log, or tests that compare whole call lists would see states
    // that were never set.
    EXPECT_TRUE(device_->Calls().empty());
}

TEST_F(RecordingDeviceTest, DrawsAreCheckedBeforeTheyRead) {
    ScreenVertex v[3]{};
    // Index 5 lies outside the three vertices declared in the indexed draw below.
    const uint16_t indices[] = {0, 1, 5};
    device_->SetFVF(test_support::kScreenVertexFvf);
    // Zero primitives is an error, not an empty draw.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, v, sizeof v[0]), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(9), 1, v, sizeof v[0]),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "no stream bound";
    // An index beyond the vertices the caller declared would read past its array.
    EXPECT_EQ(
        device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16, v, sizeof v[0]),
        D3DERR_INVALIDCALL);
    // None of the four refused draws was recorded.
    EXPECT_TRUE(device_->Draws().empty());
}

// Each vertex stores its own position in the buffer as x, so the recorded x values tell which
// vertices the draw fetched.
TEST_F(RecordingDeviceTest, IndexedBufferDrawRecordsTheVerticesItUses) {
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(6 * sizeof(ScreenVertex), 0, 0, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(device_->CreateIndexBuffer(16, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    void* data = nullptr;
    // Offset and size 0 lock the whole buffer.
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    for (int i = 0; i < 6; ++i) {
        static_cast<ScreenVertex*>(data)[i] = ScreenVertex{static_cast<float>(i), 0, 0, 1, 0, 0, 0};
    }
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    const uint16_t indices[] = {9, 9, 2, 0, 1};  // the draw starts at index 2
    // Locks only the 10 bytes the five indices need out of the buffer's 16.
    ASSERT_EQ(ib->Lock(0, sizeof indices, &data, 0), D3D_OK);
    std::memcpy(data, indices, sizeof indices);
    ASSERT_EQ(ib->Unlock(), D3D_OK);
    device_->SetFVF(test_support::kScreenVertexFvf);
    device_->SetStreamSource(0, vb, 0, sizeof(ScreenVertex));
    device_->SetIndices(ib);
    // Base vertex 3, a declared range of 0 to 2, first index 2, one triangle. It reads indices 2,
    // 0, 1 and adds 3 to each, which gives vertices 5, 3 and 4.
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 3, 0, 3, 2, 1), D3D_OK);
    auto draws = device_->Draws();
    ASSERT_EQ(draws.size(), 1u);
    auto vertices = draws[0]->Vertices();
    // Only the triangle's vertices are recorded, in index order, not all six in the buffer.
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0].x, 5.0f);  // index 2 + base vertex 3
    EXPECT_EQ(vertices[1].x, 3.0f);
    EXPECT_EQ(vertices[2].x, 4.0f);
    // With base vertex 4 index 2 would be vertex 6, past the buffer.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 3, 2, 1), D3DERR_INVALIDCALL);
    // Unbinding drops the device's hold on both buffers before the test gives up its own
    // references.
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

TEST_F(RecordingDeviceTest, LockUnlockKeepsContents) {
    IDirect3DTexture9* texture = nullptr;
    // A level count of 0 asks for the full chain down to 1x1.
    ASSERT_EQ(device_->CreateTexture(8, 4, 0, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u);  // 8x4, 4x2, 2x1, 1x1
    // Right and bottom are exclusive: the rectangle covers columns 2 and 3 of rows 1 and 2.
    RECT rect{2, 1, 4, 3};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
    // The pitch is that of the whole level, 8 texels of 2 bytes, not that of the two-texel
    // rectangle.
    EXPECT_EQ(locked.Pitch, 16);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "a level locks once";
    // The pointer is still the one from the first lock, so this relies on the refused second lock
    // leaving the structure unchanged.
    auto* row = static_cast<uint16_t*>(locked.pBits);
    row[0] = 0x1234;
    // Steps are counted in texels: 8 leads to the next row of the level and 1 to the second
    // column, so this is texel (3, 2) of the whole level.
    row[8 + 1] = 0xABCD;  // next row, second texel
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // The level is already unlocked, so a second unlock is refused.
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto* all = static_cast<uint16_t*>(locked.pBits);
    // Seen from the level's origin, the rectangle's first texel is row 1, column 2.
    EXPECT_EQ(all[1 * 8 + 2], 0x1234);
    EXPECT_EQ(all[2 * 8 + 3], 0xABCD);
    // A texel nobody wrote reads as zero.
    EXPECT_EQ(all[0], 0);
    texture->UnlockRect(0);
    // The right edge 9 exceeds the level's width of 8.
    RECT outside{6, 0, 9, 1};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    // Four levels are numbered 0 to 3.
    EXPECT_EQ(texture->LockRect(4, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    texture->Release();

    IDirect3DTexture9* dxt = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt, nullptr), D3D_OK);
    // DXT1 stores blocks of 4x4 texels, so a rectangle must start on a multiple of 4; left = 2
    // does not.
    RECT block{4, 4, 8, 8}, unaligned{2, 0, 4, 4};
    ASSERT_EQ(dxt->LockRect(0, &locked, &block, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 16);  // two 8-byte blocks a row
    dxt->UnlockRect(0);
    EXPECT_EQ(dxt->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL);
    dxt->Release();

    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    void* data = nullptr;
    // 60 + 8 = 68 bytes would run past the buffer's 64.
    EXPECT_EQ(vb->Lock(60, 8, &data, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(vb->Lock(16, 4, &data, 0), D3D_OK);
    std::memcpy(data, "abcd", 4);
    vb->Unlock();
    ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    // A lock at offset 16 must hand out a pointer to byte 16 of the buffer, which the full lock
    // confirms.
    EXPECT_EQ(std::memcmp(static_cast<char*>(data) + 16, "abcd", 4), 0);
    vb->Unlock();
    vb->Release();
}

TEST_F(RecordingDeviceTest, ClearFillsTheTargetAndReadsBack) {
    // Left, top, right, bottom with the last two exclusive: only pixels (1, 1) and (2, 1) turn
    // white.
    D3DRECT rect{1, 1, 3, 2};
    // No rectangles means the whole target.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    IDirect3DSurface9 *back = nullptr, *copy = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Render target data is copied into a system memory surface of the same size and format, which
    // can then be locked and read.
    ASSERT_EQ(
        device_->CreateOffscreenPlainSurface(64, 64, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
        D3D_OK);
    ASSERT_EQ(device_->GetRenderTargetData(back, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The pitch is in bytes and the pixels are four bytes wide, hence the division. The helper
    // reads through the current lock, so it is only usable until the unlock below.
    auto pixel = [&](int x, int y) { return static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x]; };
    EXPECT_EQ(pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(3, 1), 0xFF102030u);
    copy->UnlockRect();
    copy->Release();
    back->Release();
}

TEST_F(RecordingDeviceTest, BoundObjectsStayAliveAndResourcesOutliveTheDevice) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    device_->SetTexture(0, texture);
    // Release returns the remaining count: the test's own reference is gone and the stage's is
    // left. The pointer stays usable only while the texture is bound.
    EXPECT_EQ(texture->Release(), 1u) << "the device holds the bound texture";
    device_->SetTexture(0, nullptr);  // frees it

    IDirect3DTexture9* kept = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &kept, nullptr), D3D_OK);
    IDirect3DDevice9* owner = nullptr;
    // GetDevice hands out a new reference to the device, which must be given back, or the device's
    // release below would not reach zero.
    ASSERT_EQ(kept->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device_);
    owner->Release();
    // The count reaches zero although a texture still exists, so a resource does not keep its
    // device alive.
    EXPECT_EQ(device_->Release(), 0u);
    device_ = test_support::MakeRecordingDevice();  // for TearDown
    // Once the device is gone, the texture reports that it has no owner, yet its memory can still
    // be locked.
    EXPECT_EQ(kept->GetDevice(&owner), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(kept->LockRect(0, &locked, nullptr, 0), D3D_OK);
    kept->UnlockRect(0);
    EXPECT_EQ(kept->Release(), 0u);
}

TEST_F(RecordingDeviceTest, LoaderThreadsCreateAndFillResources) {
    // Sized before the threads start, so each thread writes its own slot, the vector never moves
    // and no lock is needed. A slot left null marks a failed creation.
    std::vector<IDirect3DTexture9*> made(4, nullptr);
    std::vector<std::thread> loaders;
    for (size_t i = 0; i < made.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        loaders.emplace_back([&, i] {
            IDirect3DTexture9* t = nullptr;
            if (FAILED(device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr)))
                return;
            D3DLOCKED_RECT locked{};
            if (SUCCEEDED(t->LockRect(0, &locked, nullptr, 0))) {
                // Each texture gets its own non-zero byte, 1 to 4, so mixed-up or unwritten memory
                // shows. The single fill assumes rows of 16 * 4 bytes with no padding.
                std::memset(locked.pBits, static_cast<int>(i + 1), 16 * 16 * 4);
                t->UnlockRect(0);
            }
            made[i] = t;
        });
    }
    // The results may be read only after all threads have finished.
    for (std::thread& t : loaders) t.join();
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i], nullptr);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(made[i]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(static_cast<uint8_t*>(locked.pBits)[255], i + 1);
        made[i]->UnlockRect(0);
        made[i]->Release();
    }
}

TEST(RecordingDirect3D, AnswersFromTheMachineDescription) {
    // The description is a copy that must be edited before it is handed to the graphics object
    // below, whose Direct3D then answers from it.
    platform::gfx::rec::MachineDescription machine = platform::gfx::rec::DefaultMachine();
    auto& adapter = machine.adapters[0];
    adapter.desktop.Format = D3DFMT_R5G6B5;
    // Two modes share the 16-bit format and one has the 32-bit format, so counting and numbering
    // by format can be told apart from the plain list order.
    adapter.modes = {
        {640, 480, 60, D3DFMT_R5G6B5}, {320, 200, 60, D3DFMT_R5G6B5}, {800, 600, 75, D3DFMT_X8R8G8B8}};
    adapter.multisample_types = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES};
    adapter.multisample_quality_levels = 3;
    test_support::RecordingGraphics graphics(machine);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    // Direct3DCreate9 returns null for any SDK version other than its own, which is 32.
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), 2u);
    D3DDISPLAYMODE mode{};
    // Mode numbers count within one format: number 0 of X8R8G8B8 is the third entry of the list,
    // the one with 75 Hz.
    ASSERT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE), D3D_OK);
    // Only the hardware device type is offered; the reference one is turned down.
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE), D3D_OK);
    DWORD quality = 0;
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                              D3DMULTISAMPLE_4_SAMPLES, &quality),
              D3D_OK);
    EXPECT_EQ(quality, 3u);
    // Three samples is missing from the adapter's list. The quality pointer may be null.
    EXPECT_NE(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                              D3DMULTISAMPLE_3_SAMPLES, nullptr),
              D3D_OK);
    // Width and height stay 0 on purpose; CreateDevice writes the size it chose back into this
    // structure.
    D3DPRESENT_PARAMETERS params{};
    params.Windowed = TRUE;
    params.BackBufferFormat = D3DFMT_R5G6B5;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &params, &device),
        D3D_OK);
    EXPECT_EQ(static_cast<IDirect3DDevice9*>(graphics.Device()), device);
    EXPECT_EQ(params.BackBufferWidth, 1024u) << "a zero size takes the desktop's";
    // The Direct3D object logs each device creation, so code under test can be checked for the
    // flags it passed.
    ASSERT_EQ(graphics.Direct3D()->Creations().size(), 1u);
    EXPECT_EQ(graphics.Direct3D()->Creations()[0].behaviour_flags, D3DCREATE_MIXED_VERTEXPROCESSING);
    device->Release();
    d3d->Release();
}

TEST_F(RecordingDeviceTest, ShadersKeepTheirBytecodeAndRefuseBadStreams) {
    // vs_1_1: a comment block, one instruction, the end token.
    const DWORD vertex[] = {0xFFFE0101, 0x0002FFFE, 0x11111111, 0x0000FFFF,
                            0x00000001, 0x800F0000, 0x90E40000, 0x0000FFFF};
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(vertex, &shader), D3D_OK);
    UINT size = 0;
    // With a null buffer the call only reports the size in bytes.
    ASSERT_EQ(shader->GetFunction(nullptr, &size), D3D_OK);
    // The token 0x0002FFFE announces a comment of two words, and the second of these looks like an
    // end token. Skipping by length finds the real end after eight words, 32 bytes; stopping at
    // the first match would report 16.
    EXPECT_EQ(size, sizeof vertex) << "the comment's end-like word is not taken for the end";
    shader->Release();
    const DWORD pixel_version[] = {0xFFFF0101, 0x0000FFFF};
    // The upper half of the version token names the kind: 0xFFFE for vertex shaders, 0xFFFF for
    // pixel shaders. A mismatch is refused.
    EXPECT_EQ(device_->CreateVertexShader(pixel_version, &shader), D3DERR_INVALIDCALL);
    // The variable still held the released shader's address, so null shows that the failed call
    // cleared it.
    EXPECT_EQ(shader, nullptr);
    IDirect3DPixelShader9* pixel = nullptr;
    // A version followed directly by the end token is a valid stream.
    ASSERT_EQ(device_->CreatePixelShader(pixel_version, &pixel), D3D_OK);
    pixel->Release();
    EXPECT_EQ(device_->CreatePixelShader(nullptr, &pixel), D3DERR_INVALIDCALL);
    // Shader files are read into D3DX buffers: a comment or a stream running past the buffer's end
    // is refused, not followed.
    const DWORD runaway[] = {0xFFFE0101, 0x7FFFFFFE, 0x0000FFFF};
    // This stream just stops without an end token; in the one above, a comment claims 0x7FFF words
    // although one is left.
    const DWORD endless[] = {0xFFFE0101, 0x00000001, 0x800F0000, 0x90E40000};
    for (const auto& stream : {std::vector<DWORD>(std::begin(runaway), std::end(runaway)),
                               std::vector<DWORD>(std::begin(endless), std::end(endless))}) {
        // CreateVertexShader receives only a pointer. Placing the stream in a D3DX buffer of
        // exactly its size gives the device a bound to check against.
        ID3DXBuffer* file = nullptr;
        ASSERT_EQ(D3DXCreateBuffer(static_cast<DWORD>(stream.size() * 4), &file), D3D_OK);
        std::memcpy(file->GetBufferPointer(), stream.data(), stream.size() * 4);
        EXPECT_EQ(device_->CreateVertexShader(static_cast<const DWORD*>(file->GetBufferPointer()), &shader),
                  D3DERR_INVALIDCALL);
        file->Release();
    }
}

TEST_F(RecordingDeviceTest, DeclarationsNeedTheirEndMarker) {
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    UINT count = 0;
    // A null array asks for the count alone, which includes the end marker: two elements plus one.
    declaration->GetDeclaration(nullptr, &count);
    EXPECT_EQ(count, 3u);
    device_->SetVertexDeclaration(declaration);
    // Starts at 1 so that the 0 below must have been written by the call.
    DWORD fvf = 1;
    device_->GetFVF(&fvf);
    EXPECT_EQ(fvf, 0u) << "a declaration replaces the FVF";
    device_->SetVertexDeclaration(nullptr);
    declaration->Release();
    // Seventy elements without an end marker exceed Direct3D's limit of 64, so a search that stops
    // at the limit stays inside the array.
    std::vector<D3DVERTEXELEMENT9> endless(70, elements[0]);
    EXPECT_EQ(device_->CreateVertexDeclaration(endless.data(), &declaration), D3DERR_INVALIDCALL);
    // Type 40 lies beyond the last D3DDECLTYPE value, so the device could not tell the element's
    // size.
    const D3DVERTEXELEMENT9 bad_type[] = {{0, 0, 40, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    EXPECT_EQ(device_->CreateVertexDeclaration(bad_type, &declaration), D3DERR_INVALIDCALL);
}

}  // namespace
