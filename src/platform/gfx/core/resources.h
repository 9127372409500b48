// The resources both devices hand out: textures, surfaces, vertex and index buffers, vertex
// declarations and shaders. Each keeps its data on the CPU in the Direct3D format (the managed pool
// of D3D), so any thread may create, lock and fill it; a backend that draws keeps its own copy
// (a GL object) in `Backend()` and refreshes it on its own thread when `Version()` has moved on.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/d3d9.h"

namespace platform::gfx::core {

// What a backend keeps per resource (GL names ...). Destroyed on the device's thread: a resource
// that dies elsewhere hands it to the device link, which the device empties when it runs.
struct BackendObject {
    virtual ~BackendObject() = default;
};

// Shared between a device and every resource it made, so that resources may outlive the device
// (the game releases some after it) without touching it.
class DeviceLink {
public:
    explicit DeviceLink(IDirect3DDevice9* device) : device_(device) {}
    // The device, or null once it is gone.
    IDirect3DDevice9* Device();
    void Detach();
    void Retire(std::unique_ptr<BackendObject> object);
    std::vector<std::unique_ptr<BackendObject>> TakeRetired();

private:
    std::mutex mutex_;
    IDirect3DDevice9* device_;
    std::vector<std::unique_ptr<BackendObject>> retired_;
};

// Reference counting shared by every resource. Final classes delete themselves at count 0.
template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    RefCounted() = default;
    std::atomic<ULONG> refs_{1};
};

// Data of one texture level or one stand-alone surface, rows `pitch` bytes apart.
struct PixelStore {
    UINT width = 0;
    UINT height = 0;
    UINT pitch = 0;
    UINT rows = 0;  // pixel rows, or rows of 4x4 blocks for DXT formats
    std::vector<uint8_t> bytes;
    bool locked = false;
    bool Allocate(D3DFORMAT format, UINT w, UINT h);
};

class Texture;

// Common part of the resources with a device link, a backend object and a version.
class ResourceCore {
public:
    explicit ResourceCore(std::shared_ptr<DeviceLink> link) : link_(std::move(link)) {}
    ~ResourceCore();
    HRESULT GetDevice(IDirect3DDevice9** device);
    // Every unlock that may have changed the data moves the version on.
    uint64_t Version() const { return version_.load(std::memory_order_acquire); }
    void Touch() { version_.fetch_add(1, std::memory_order_acq_rel); }
    BackendObject* Backend() const { return backend_.get(); }
    void SetBackend(std::unique_ptr<BackendObject> object) { backend_ = std::move(object); }
    // Guards the data against a lock on another thread while the backend reads it.
    std::mutex& Mutex() const { return mutex_; }
    DeviceLink* Link() const { return link_.get(); }
    const std::shared_ptr<DeviceLink>& SharedLink() const { return link_; }

private:
    std::shared_ptr<DeviceLink> link_;
    std::atomic<uint64_t> version_{1};
    std::unique_ptr<BackendObject> backend_;
    mutable std::mutex mutex_;
};

class Texture final : public RefCounted<IDirect3DTexture9>, public ResourceCore {
public:
    // `cpu_copy` false: the backend alone holds the pixels (render targets of the GL device);
    // locking then fails. Returns null when the memory cannot be had.
    static Texture* Create(std::shared_ptr<DeviceLink> link, UINT width, UINT height, UINT levels,
                           DWORD usage, D3DFORMAT format, D3DPOOL pool, bool cpu_copy);

    HRESULT GetDevice(IDirect3DDevice9** device) override { return ResourceCore::GetDevice(device); }
    DWORD SetPriority(DWORD priority) override;
    DWORD GetPriority() override { return priority_; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD SetLOD(DWORD lod) override;
    DWORD GetLOD() override { return lod_; }
    DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
    void GenerateMipSubLevels() override { Touch(); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    HRESULT AddDirtyRect(const RECT* rect) override;

    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    D3DFORMAT Format() const { return format_; }
    DWORD Usage() const { return usage_; }
    D3DPOOL Pool() const { return pool_; }
    bool HasCpuCopy() const { return cpu_copy_; }
    UINT LevelCount() const { return static_cast<UINT>(levels_.size()); }
    // Read with Mutex() held.
    const PixelStore& Level(UINT level) const { return levels_[level]; }
    PixelStore& MutableLevel(UINT level) { return levels_[level]; }
    bool AnyLevelLocked() const;

private:
    Texture(std::shared_ptr<DeviceLink> link) : ResourceCore(std::move(link)) {}
    UINT width_ = 0, height_ = 0;
    DWORD usage_ = 0;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
    D3DPOOL pool_ = D3DPOOL_MANAGED;
    bool cpu_copy_ = true;
    DWORD lod_ = 0;
    DWORD priority_ = 0;
    std::vector<PixelStore> levels_;
};

// A surface is a level of a texture (it holds a reference to the texture) or stands alone: the
// back buffer, a render target, a depth-stencil or an off-screen plain surface.
class Surface final : public RefCounted<IDirect3DSurface9>, public ResourceCore {
public:
    static Surface* OfTexture(Texture* texture, UINT level);
    static Surface* Standalone(std::shared_ptr<DeviceLink> link, UINT width, UINT height, D3DFORMAT format,
                               DWORD usage, D3DPOOL pool, D3DMULTISAMPLE_TYPE multisample, bool lockable,
                               bool cpu_copy);
    ~Surface() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override { return ResourceCore::GetDevice(device); }
    DWORD SetPriority(DWORD) override { return 0; }
    DWORD GetPriority() override { return 0; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    Texture* Container() const { return container_; }
    UINT ContainerLevel() const { return level_; }
    D3DMULTISAMPLE_TYPE MultiSample() const { return container_ ? D3DMULTISAMPLE_NONE : multisample_; }
    UINT Width() const;
    UINT Height() const;
    D3DFORMAT Format() const;
    DWORD Usage() const;
    bool HasCpuCopy() const;
    // The pixels (the container level's for a texture surface). Read with the owner's mutex held.
    PixelStore* Pixels();
    std::mutex& OwnerMutex() const { return container_ ? container_->Mutex() : Mutex(); }
    // Marks the data changed (on the container for a texture surface).
    void TouchOwner() {
        if (container_) {
            container_->Touch();
        } else {
            Touch();
        }
    }

private:
    explicit Surface(std::shared_ptr<DeviceLink> link) : ResourceCore(std::move(link)) {}
    Texture* container_ = nullptr;
    UINT level_ = 0;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
    DWORD usage_ = 0;
    D3DPOOL pool_ = D3DPOOL_DEFAULT;
    D3DMULTISAMPLE_TYPE multisample_ = D3DMULTISAMPLE_NONE;
    bool lockable_ = true;
    bool cpu_copy_ = true;
    UINT width_ = 0, height_ = 0;
    PixelStore store_;
};

// The bytes of a vertex or index buffer and the range changed since the backend last looked.
class BufferData {
public:
    bool Allocate(UINT size);
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();
    UINT Size() const { return static_cast<UINT>(bytes_.size()); }
    const uint8_t* Bytes() const { return bytes_.data(); }
    bool Locked() const { return lock_count_ > 0; }
    // The changed range [begin, end) and its reset; call with the owner's mutex held.
    void TakeDirty(UINT& begin, UINT& end);

private:
    std::vector<uint8_t> bytes_;
    int lock_count_ = 0;
    UINT dirty_begin_ = 0, dirty_end_ = 0;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer9>, public ResourceCore {
public:
    static VertexBuffer* Create(std::shared_ptr<DeviceLink> link, UINT length, DWORD usage, DWORD fvf,
                                D3DPOOL pool);
    HRESULT GetDevice(IDirect3DDevice9** device) override { return ResourceCore::GetDevice(device); }
    DWORD SetPriority(DWORD) override { return 0; }
    DWORD GetPriority() override { return 0; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    BufferData& Data() { return data_; }

private:
    explicit VertexBuffer(std::shared_ptr<DeviceLink> link) : ResourceCore(std::move(link)) {}
    BufferData data_;
    DWORD usage_ = 0, fvf_ = 0;
    D3DPOOL pool_ = D3DPOOL_MANAGED;
};

class IndexBuffer final : public RefCounted<IDirect3DIndexBuffer9>, public ResourceCore {
public:
    static IndexBuffer* Create(std::shared_ptr<DeviceLink> link, UINT length, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool);
    HRESULT GetDevice(IDirect3DDevice9** device) override { return ResourceCore::GetDevice(device); }
    DWORD SetPriority(DWORD) override { return 0; }
    DWORD GetPriority() override { return 0; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    BufferData& Data() { return data_; }
    D3DFORMAT Format() const { return format_; }

private:
    explicit IndexBuffer(std::shared_ptr<DeviceLink> link) : ResourceCore(std::move(link)) {}
    BufferData data_;
    DWORD usage_ = 0;
    D3DFORMAT format_ = D3DFMT_INDEX16;
    D3DPOOL pool_ = D3DPOOL_MANAGED;
};

class VertexDeclaration final : public RefCounted<IDirect3DVertexDeclaration9> {
public:
    // Null for a list without an end marker within MAXD3DDECLLENGTH elements or with a bad element.
    static VertexDeclaration* Create(std::shared_ptr<DeviceLink> link, const D3DVERTEXELEMENT9* elements);
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
    // The elements without the end marker.
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return elements_; }

private:
    explicit VertexDeclaration(std::shared_ptr<DeviceLink> link) : link_(std::move(link)) {}
    std::shared_ptr<DeviceLink> link_;
    std::vector<D3DVERTEXELEMENT9> elements_;
};

// Vertex and pixel shaders keep their D3D bytecode; the backend translates it when it draws.
template <class Interface>
class ShaderObject final : public RefCounted<Interface>, public ResourceCore {
public:
    ShaderObject(std::shared_ptr<DeviceLink> link, std::vector<DWORD> tokens)
        : ResourceCore(std::move(link)), tokens_(std::move(tokens)) {}
    HRESULT GetDevice(IDirect3DDevice9** device) override { return ResourceCore::GetDevice(device); }
    HRESULT GetFunction(void* data, UINT* size) override;
    const std::vector<DWORD>& Tokens() const { return tokens_; }

private:
    std::vector<DWORD> tokens_;
};
using VertexShader = ShaderObject<IDirect3DVertexShader9>;
using PixelShader = ShaderObject<IDirect3DPixelShader9>;

// Reads a shader's tokens up to and including its end token (0x0000FFFF). False for bytecode
// that CheckShaderBytecode refuses within `max_tokens`.
bool ReadShaderTokens(const DWORD* function, bool pixel, std::vector<DWORD>& out,
                      size_t max_tokens = 1 << 18);

// Number of full mip levels of a width x height texture.
UINT FullMipCount(UINT width, UINT height);

}  // namespace platform::gfx::core
