// A device that stands in front of another one: every call goes on to it unchanged. While
// recording, the calls that make a frame (states, bindings, constants, draws, clears, targets,
// scene brackets and the present) are kept with copies of their arguments, so the same frame can
// be sent to the device again on its own, without the program that made it; a hook sees the
// finished picture just before each present.
#pragma once

#include <functional>
#include <vector>

#include "platform/gfx/core/vertex_format.h"
#include "platform/gfx/d3d9.h"

namespace test_support {

// Lifetime follows the reference count: create it with new and end it with Release. Recorded calls
// are closures that take the target device as a parameter; plain data is copied into them, while
// surfaces, textures, buffers, declarations and shaders are held by reference, so their contents
// are not captured. State set before StartRecording is not part of the recording either, and a
// replay starts from whatever state the inner device has at that moment.
class ForwardingDevice final : public IDirect3DDevice9 {
public:
    // Takes a reference of `inner`.
    explicit ForwardingDevice(IDirect3DDevice9* inner) : inner_(inner) { inner_->AddRef(); }
    // A copy would share inner_ and the references in kept_ without having counted them, and both
    // objects would release them.
    ForwardingDevice(const ForwardingDevice&) = delete;
    ForwardingDevice& operator=(const ForwardingDevice&) = delete;

    // Called with the inner device before each present (not while replaying).
    std::function<void(IDirect3DDevice9*)> before_present;

    // The pointer is borrowed, with no reference added. Calls made directly on it bypass the
    // recording.
    IDirect3DDevice9* Inner() const { return inner_; }
    // Dropping first makes each recording start empty, with its own draw count. Start between
    // frames: a start inside a scene would record an EndScene without its BeginScene.
    void StartRecording() {
        Drop();
        recording_ = true;
    }
    // The calls, the counts and the held references stay, so Replay still works afterwards; they
    // go at the next StartRecording or the final Release.
    void StopRecording() { recording_ = false; }
    size_t RecordedCalls() const { return calls_.size(); }
    int RecordedDraws() const { return draws_; }
    // Sends the recorded calls to the inner device again, in order.
    void Replay() const {
        // The closures run against inner_ and not this object, so a replay neither adds to the
        // recording nor triggers before_present. They own their data and are not consumed, so the
        // same frame can be replayed many times. Result codes are discarded.
        for (const auto& call : calls_) call(inner_);
    }

    // This count belongs to the wrapper alone; the inner device sees one reference from it,
    // however many holders the wrapper has.
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // Kept in a local because the value is still returned after delete this, when refs_ no
        // longer exists.
        const ULONG left = --refs_;
        if (left == 0) {
            // The recorded objects came from the inner device, so their references are given back
            // before the device itself is released.
            Drop();
            inner_->Release();
            delete this;
        }
        return left;
    }

    HRESULT TestCooperativeLevel() override { return inner_->TestCooperativeLevel(); }
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override { return inner_->GetDeviceCaps(caps); }
    HRESULT GetDisplayMode(UINT chain, D3DDISPLAYMODE* mode) override {
        return inner_->GetDisplayMode(chain, mode);
    }
    // Not recorded, and the recording is left as it is: objects in kept_ stay referenced across
    // the reset.
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override { return inner_->Reset(params); }
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirty) override {
        // Runs ahead of the inner present because the back buffer need not keep its picture
        // afterwards. It runs whether or not a recording is on, and what the hook does through the
        // inner device is not recorded.
        if (before_present) before_present(inner_);
        const Rect from = Copy(source), to = Copy(dest);
        // The dirty region is an untyped pointer whose size is unknown here, so it cannot be
        // copied; the replay passes null in its place. The rectangles are copies, since the
        // caller's may be gone by then.
        Record([=](IDirect3DDevice9* d) { d->Present(from.Get(), to.Get(), window, nullptr); });
        return inner_->Present(source, dest, window, dirty);
    }
    HRESULT GetBackBuffer(UINT chain, UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override {
        return inner_->GetBackBuffer(chain, index, type, surface);
    }
    void SetGammaRamp(UINT chain, DWORD flags, const D3DGAMMARAMP* ramp) override {
        inner_->SetGammaRamp(chain, flags, ramp);
    }
    void GetGammaRamp(UINT chain, D3DGAMMARAMP* ramp) override { inner_->GetGammaRamp(chain, ramp); }

    // Creation calls are passed on but not recorded. The objects they return are the inner
    // device's own, not wrapped, so a pointer captured by a later setter can be handed to the
    // inner device as it is.
    HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* shared) override {
        return inner_->CreateTexture(w, h, levels, usage, format, pool, texture, shared);
    }
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, void* shared) override {
        return inner_->CreateVertexBuffer(length, usage, fvf, pool, buffer, shared);
    }
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, void* shared) override {
        return inner_->CreateIndexBuffer(length, usage, format, pool, buffer, shared);
    }
    HRESULT CreateRenderTarget(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms, DWORD quality,
                               BOOL lockable, IDirect3DSurface9** surface, void* shared) override {
        return inner_->CreateRenderTarget(w, h, format, ms, quality, lockable, surface, shared);
    }
    HRESULT CreateDepthStencilSurface(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms, DWORD quality,
                                      BOOL discard, IDirect3DSurface9** surface, void* shared) override {
        return inner_->CreateDepthStencilSurface(w, h, format, ms, quality, discard, surface, shared);
    }
    HRESULT CreateOffscreenPlainSurface(UINT w, UINT h, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, void* shared) override {
        return inner_->CreateOffscreenPlainSurface(w, h, format, pool, surface, shared);
    }
    // A readback does not shape the picture, so it is left out of the recording.
    HRESULT GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest) override {
        return inner_->GetRenderTargetData(target, dest);
    }
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* source_rect, IDirect3DSurface9* dest,
                        const RECT* dest_rect, D3DTEXTUREFILTERTYPE filter) override {
        // The closure below captures raw pointers, which hold no reference. Without these two
        // calls the program could free a surface before the replay uses it.
        Keep(source);
        Keep(dest);
        const Rect from = Copy(source_rect), to = Copy(dest_rect);
        Record([=](IDirect3DDevice9* d) { d->StretchRect(source, from.Get(), dest, to.Get(), filter); });
        return inner_->StretchRect(source, source_rect, dest, dest_rect, filter);
    }
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override {
        // A null surface is recorded too: Keep ignores it, and the replay passes the same null on.
        Keep(surface);
        Record([=](IDirect3DDevice9* d) { d->SetRenderTarget(index, surface); });
        return inner_->SetRenderTarget(index, surface);
    }
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override {
        return inner_->GetRenderTarget(index, surface);
    }
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override {
        Keep(surface);
        Record([=](IDirect3DDevice9* d) { d->SetDepthStencilSurface(surface); });
        return inner_->SetDepthStencilSurface(surface);
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override {
        return inner_->GetDepthStencilSurface(surface);
    }

    // Scene brackets are recorded like any other call, so the replayed draws fall inside the same
    // BeginScene and EndScene pairs.
    HRESULT BeginScene() override {
        Record([](IDirect3DDevice9* d) { d->BeginScene(); });
        return inner_->BeginScene();
    }
    HRESULT EndScene() override {
        Record([](IDirect3DDevice9* d) { d->EndScene(); });
        return inner_->EndScene();
    }
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override {
        // Null rects give an empty range, and the closure turns an empty vector back into null,
        // which clears the whole target or viewport. With count 2 and a real pointer, both
        // rectangles are copied.
        std::vector<D3DRECT> kept(rects != nullptr ? rects : nullptr,
                                  rects != nullptr ? rects + count : nullptr);
        Record([=](IDirect3DDevice9* d) {
            d->Clear(count, kept.empty() ? nullptr : kept.data(), flags, color, z, stencil);
        });
        return inner_->Clear(count, rects, flags, color, z, stencil);
    }

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
        // A null matrix cannot be copied, so that call is not recorded, but it is still forwarded
        // and the caller gets the inner device's own answer. The viewport, material, light, clip
        // plane and shader constant setters follow the same pattern.
        if (matrix != nullptr) {
            const D3DMATRIX m = *matrix;
            // The address taken is that of the copy inside the closure, which lives as long as its
            // entry in calls_.
            Record([=](IDirect3DDevice9* d) { d->SetTransform(state, &m); });
        }
        return inner_->SetTransform(state, matrix);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override {
        return inner_->GetTransform(state, matrix);
    }
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override {
        if (viewport != nullptr) {
            // Direct3D 9 resets the viewport when render target 0 changes, so the replay depends
            // on these two kinds of call keeping their recorded order.
            const D3DVIEWPORT9 v = *viewport;
            Record([=](IDirect3DDevice9* d) { d->SetViewport(&v); });
        }
        return inner_->SetViewport(viewport);
    }
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override { return inner_->GetViewport(viewport); }
    HRESULT SetMaterial(const D3DMATERIAL9* material) override {
        if (material != nullptr) {
            const D3DMATERIAL9 m = *material;
            Record([=](IDirect3DDevice9* d) { d->SetMaterial(&m); });
        }
        return inner_->SetMaterial(material);
    }
    HRESULT GetMaterial(D3DMATERIAL9* material) override { return inner_->GetMaterial(material); }
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override {
        if (light != nullptr) {
            const D3DLIGHT9 l = *light;
            Record([=](IDirect3DDevice9* d) { d->SetLight(index, &l); });
        }
        return inner_->SetLight(index, light);
    }
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override { return inner_->GetLight(index, light); }
    HRESULT LightEnable(DWORD index, BOOL enable) override {
        Record([=](IDirect3DDevice9* d) { d->LightEnable(index, enable); });
        return inner_->LightEnable(index, enable);
    }
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override {
        return inner_->GetLightEnable(index, enable);
    }
    HRESULT SetClipPlane(DWORD index, const float* plane) override {
        if (plane != nullptr) {
            // A plane is four floats. Capturing the pointer would copy only the address, hence the
            // vector.
            const std::vector<float> p(plane, plane + 4);
            Record([=](IDirect3DDevice9* d) { d->SetClipPlane(index, p.data()); });
        }
        return inner_->SetClipPlane(index, plane);
    }
    HRESULT GetClipPlane(DWORD index, float* plane) override { return inner_->GetClipPlane(index, plane); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        // Repeated settings of the same value are not filtered out, so RecordedCalls counts them
        // as well.
        Record([=](IDirect3DDevice9* d) { d->SetRenderState(state, value); });
        return inner_->SetRenderState(state, value);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
        return inner_->GetRenderState(state, value);
    }
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override {
        return inner_->GetTexture(stage, texture);
    }
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override {
        // Only the object is held, not its texels: if the program rewrites the texture after this
        // call, the replay draws with the new contents.
        Keep(texture);
        Record([=](IDirect3DDevice9* d) { d->SetTexture(stage, texture); });
        return inner_->SetTexture(stage, texture);
    }
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override {
        return inner_->GetTextureStageState(stage, type, value);
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override {
        Record([=](IDirect3DDevice9* d) { d->SetTextureStageState(stage, type, value); });
        return inner_->SetTextureStageState(stage, type, value);
    }
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override {
        return inner_->GetSamplerState(sampler, type, value);
    }
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override {
        Record([=](IDirect3DDevice9* d) { d->SetSamplerState(sampler, type, value); });
        return inner_->SetSamplerState(sampler, type, value);
    }
    HRESULT SetSoftwareVertexProcessing(BOOL software) override {
        return inner_->SetSoftwareVertexProcessing(software);
    }
    BOOL GetSoftwareVertexProcessing() override { return inner_->GetSoftwareVertexProcessing(); }

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override {
        CountDraw();
        // The arguments are plain numbers; the vertices come from the bound buffers as they are at
        // replay time. If a buffer is refilled between two draws, both replay with the last fill.
        Record([=](IDirect3DDevice9* d) { d->DrawPrimitive(type, start, count); });
        return inner_->DrawPrimitive(type, start, count);
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT min_index, UINT vertices, UINT start,
                                 UINT count) override {
        CountDraw();
        Record([=](IDirect3DDevice9* d) {
            d->DrawIndexedPrimitive(type, base, min_index, vertices, start, count);
        });
        return inner_->DrawIndexedPrimitive(type, base, min_index, vertices, start, count);
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices, UINT stride) override {
        CountDraw();
        // The recording check comes first here to avoid copying the vertices of each draw when
        // nothing would keep them.
        if (recording_ && vertices != nullptr) {
            const auto* bytes = static_cast<const uint8_t*>(vertices);
            // The caller's memory may be reused once the draw returns, so the vertices are copied.
            // A triangle list of 2 primitives uses 6 vertices, which at stride 24 makes 144 bytes.
            // The size_t operand keeps the product from being computed in UINT.
            const std::vector<uint8_t> kept(
                bytes, bytes + size_t{platform::gfx::core::VertexCountFor(type, count)} * stride);
            Record([=](IDirect3DDevice9* d) { d->DrawPrimitiveUP(type, count, kept.data(), stride); });
        }
        return inner_->DrawPrimitiveUP(type, count, vertices, stride);
    }
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT min_index, UINT vertex_count, UINT count,
                                   const void* indices, D3DFORMAT format, const void* vertices,
                                   UINT stride) override {
        CountDraw();
        if (recording_ && vertices != nullptr && indices != nullptr) {
            // Index formats are 16 or 32 bits wide, and anything other than D3DFMT_INDEX32 is
            // taken as 16.
            const size_t index_size = format == D3DFMT_INDEX32 ? 4 : 2;
            const auto* index_bytes = static_cast<const uint8_t*>(indices);
            // An indexed primitive needs as many indices as the plain one needs vertices: a
            // triangle strip of 4 primitives takes 6, so 12 bytes with 16-bit indices.
            const std::vector<uint8_t> kept_indices(
                index_bytes,
                index_bytes + size_t{platform::gfx::core::VertexCountFor(type, count)} * index_size);
            const auto* vertex_bytes = static_cast<const uint8_t*>(vertices);
            // Indices count from the start of the vertex data, not from min_index, so the copy
            // also starts there. With min_index 10, vertex_count 4 and stride 20 it holds 14
            // vertices, 280 bytes, and the replay can use the original indices and min_index
            // unchanged.
            const std::vector<uint8_t> kept(vertex_bytes,
                                            vertex_bytes + (size_t{min_index} + vertex_count) * stride);
            Record([=](IDirect3DDevice9* d) {
                d->DrawIndexedPrimitiveUP(type, min_index, vertex_count, count, kept_indices.data(), format,
                                          kept.data(), stride);
            });
        }
        return inner_->DrawIndexedPrimitiveUP(type, min_index, vertex_count, count, indices, format, vertices,
                                              stride);
    }

    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override {
        return inner_->CreateVertexDeclaration(elements, declaration);
    }
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override {
        Keep(declaration);
        Record([=](IDirect3DDevice9* d) { d->SetVertexDeclaration(declaration); });
        return inner_->SetVertexDeclaration(declaration);
    }
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override {
        return inner_->GetVertexDeclaration(declaration);
    }
    HRESULT SetFVF(DWORD fvf) override {
        // SetFVF and SetVertexDeclaration both choose the vertex layout, and the later call wins,
        // so their relative order has to survive in the recording.
        Record([=](IDirect3DDevice9* d) { d->SetFVF(fvf); });
        return inner_->SetFVF(fvf);
    }
    HRESULT GetFVF(DWORD* fvf) override { return inner_->GetFVF(fvf); }
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override {
        return inner_->CreateVertexShader(function, shader);
    }
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override {
        // Null selects the fixed-function vertex stage and is recorded as null. For a real shader,
        // the reference spares the recording a copy of its byte code.
        Keep(shader);
        Record([=](IDirect3DDevice9* d) { d->SetVertexShader(shader); });
        return inner_->SetVertexShader(shader);
    }
    HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override {
        return inner_->GetVertexShader(shader);
    }
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override {
        if (data != nullptr) {
            // A float register has four components, so count 3 copies 12 floats. The copy is made
            // even when not recording; Record then discards the closure.
            const std::vector<float> kept(data, data + size_t{count} * 4);
            Record([=](IDirect3DDevice9* d) { d->SetVertexShaderConstantF(start, kept.data(), count); });
        }
        return inner_->SetVertexShaderConstantF(start, data, count);
    }
    HRESULT GetVertexShaderConstantF(UINT start, float* data, UINT count) override {
        return inner_->GetVertexShaderConstantF(start, data, count);
    }
    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override {
        if (data != nullptr) {
            // Integer registers also have four components each.
            const std::vector<int> kept(data, data + size_t{count} * 4);
            Record([=](IDirect3DDevice9* d) { d->SetVertexShaderConstantI(start, kept.data(), count); });
        }
        return inner_->SetVertexShaderConstantI(start, data, count);
    }
    HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override {
        if (data != nullptr) {
            // Boolean registers hold a single BOOL, so count is the number of elements and is not
            // multiplied by four.
            const std::vector<BOOL> kept(data, data + count);
            Record([=](IDirect3DDevice9* d) { d->SetVertexShaderConstantB(start, kept.data(), count); });
        }
        return inner_->SetVertexShaderConstantB(start, data, count);
    }
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override {
        // The reference keeps the buffer alive for the replay even if the program has released it;
        // a null buffer, which unbinds the stream, needs none.
        Keep(buffer);
        Record([=](IDirect3DDevice9* d) { d->SetStreamSource(stream, buffer, offset, stride); });
        return inner_->SetStreamSource(stream, buffer, offset, stride);
    }
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                            UINT* stride) override {
        return inner_->GetStreamSource(stream, buffer, offset, stride);
    }
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override {
        Keep(buffer);
        Record([=](IDirect3DDevice9* d) { d->SetIndices(buffer); });
        return inner_->SetIndices(buffer);
    }
    HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override { return inner_->GetIndices(buffer); }
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override {
        return inner_->CreatePixelShader(function, shader);
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override {
        Keep(shader);
        Record([=](IDirect3DDevice9* d) { d->SetPixelShader(shader); });
        return inner_->SetPixelShader(shader);
    }
    HRESULT GetPixelShader(IDirect3DPixelShader9** shader) override { return inner_->GetPixelShader(shader); }
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override {
        if (data != nullptr) {
            // Pixel constants are sized like the vertex ones: four values per float or integer
            // register, one per boolean register.
            const std::vector<float> kept(data, data + size_t{count} * 4);
            Record([=](IDirect3DDevice9* d) { d->SetPixelShaderConstantF(start, kept.data(), count); });
        }
        return inner_->SetPixelShaderConstantF(start, data, count);
    }
    HRESULT GetPixelShaderConstantF(UINT start, float* data, UINT count) override {
        return inner_->GetPixelShaderConstantF(start, data, count);
    }
    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override {
        if (data != nullptr) {
            const std::vector<int> kept(data, data + size_t{count} * 4);
            Record([=](IDirect3DDevice9* d) { d->SetPixelShaderConstantI(start, kept.data(), count); });
        }
        return inner_->SetPixelShaderConstantI(start, data, count);
    }
    HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override {
        if (data != nullptr) {
            const std::vector<BOOL> kept(data, data + count);
            Record([=](IDirect3DDevice9* d) { d->SetPixelShaderConstantB(start, kept.data(), count); });
        }
        return inner_->SetPixelShaderConstantB(start, data, count);
    }

private:
    // Private, so neither a local variable nor an outside delete compiles. It has nothing to do
    // because Release has already dropped the recording and the inner reference.
    ~ForwardingDevice() override = default;

    // A rectangle argument kept by value (null stays null).
    struct Rect {
        RECT r{};
        // Tells a null argument from a real rectangle of zeros, which r alone could not.
        bool set = false;
        // Points into this object, so the result is valid only while the closure holding the copy
        // lives.
        const RECT* Get() const { return set ? &r : nullptr; }
    };
    static Rect Copy(const RECT* rect) { return rect != nullptr ? Rect{*rect, true} : Rect{}; }
    template <typename Fn>
    void Record(Fn fn) {
        // The call is stored before it is forwarded and whatever its result, so one that failed is
        // sent again too. Capturing by value is the caller's duty: a captured pointer to caller
        // memory would dangle at replay.
        if (recording_) calls_.emplace_back(std::move(fn));
    }
    void CountDraw() {
        // Draws are counted apart because the stored closures no longer show which call they make.
        if (recording_) ++draws_;
    }
    // Holds a reference on an object a recorded call names until the recording is dropped.
    void Keep(IUnknown* object) {
        if (!recording_ || object == nullptr) return;
        // Each recorded use takes its own reference: a texture set three times appears three times
        // in kept_ and is released three times.
        object->AddRef();
        kept_.push_back(object);
    }
    void Drop() {
        // The closures go before the references, so no stored call is left naming an object that
        // may have been freed. Clearing kept_ afterwards makes a second Drop harmless. recording_
        // is not touched here.
        calls_.clear();
        for (IUnknown* object : kept_) object->Release();
        kept_.clear();
        draws_ = 0;
    }

    // Owned through the one reference taken in the constructor and given back in the final
    // Release.
    IDirect3DDevice9* inner_;
    // The creator starts out holding this reference and gives it up with Release.
    ULONG refs_ = 1;
    bool recording_ = false;
    int draws_ = 0;
    // In call order, which the replay relies on because each draw uses the state set before it.
    std::vector<std::function<void(IDirect3DDevice9*)>> calls_;
    std::vector<IUnknown*> kept_;
};

}  // namespace test_support
