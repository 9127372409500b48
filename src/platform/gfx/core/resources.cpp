/*
 * Implements the resource objects and the link that ties them to their device. The Create
 * functions return an object holding one reference, or null after releasing a half-built one. Lock
 * calls hand out pointers into CPU memory, and a successful unlock moves the version on so that a
 * backend can tell its copy is stale. Resource mutexes are held only during a call, not between
 * lock and unlock; flags or counters record that a lock is open. When a resource dies, its backend
 * object travels through DeviceLink::Retire to whoever calls TakeRetired.
 */
#include "platform/gfx/core/resources.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gfx/shader_bytecode.h"

namespace platform::gfx::core {

// The pointer comes back without a reference added; the GetDevice methods add one for their
// callers.
IDirect3DDevice9* DeviceLink::Device() {
    std::lock_guard lock(mutex_);
    return device_;
}

// Clears the pointer and empties the queue in one locked step, so no later Retire can queue
// anything. `dropped` is declared outside the inner block so that the backend objects are
// destroyed after the mutex is released.
void DeviceLink::Detach() {
    std::vector<std::unique_ptr<BackendObject>> dropped;
    {
        std::lock_guard lock(mutex_);
        device_ = nullptr;
        dropped.swap(retired_);
    }
}

void DeviceLink::Retire(std::unique_ptr<BackendObject> object) {
    if (!object) return;
    std::lock_guard lock(mutex_);
    // Without a device nobody owns the backend's objects any more: they went with its context.
    if (device_ != nullptr) retired_.push_back(std::move(object));
}

// Swapping leaves the queue empty and moves ownership to the caller, who destroys the objects
// outside this lock.
std::vector<std::unique_ptr<BackendObject>> DeviceLink::TakeRetired() {
    std::lock_guard lock(mutex_);
    std::vector<std::unique_ptr<BackendObject>> out;
    out.swap(retired_);
    return out;
}

// Runs on whichever thread drops the last reference, which is why the backend object is handed on
// instead of destroyed here.
ResourceCore::~ResourceCore() {
    if (backend_) link_->Retire(std::move(backend_));
}

// On success the caller owns one reference to the device. Once the device is detached, the output
// is set to null and the call fails.
HRESULT ResourceCore::GetDevice(IDirect3DDevice9** device) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = link_->Device();
    if (*device == nullptr) return D3DERR_INVALIDCALL;
    (*device)->AddRef();
    return D3D_OK;
}

// Fills the level with zeros. On failure the size fields are already set although no bytes back
// them, so the callers discard the whole resource.
bool PixelStore::Allocate(D3DFORMAT format, UINT w, UINT h) {
    width = w;
    height = h;
    pitch = D3DFormatRowPitch(format, w);
    rows = D3DFormatRowCount(format, h);
    try {
        bytes.assign(static_cast<size_t>(pitch) * rows, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Halves both sides, holding each at 1, until both are 1: 8x2, 4x1, 2x1, 1x1 gives 4. The result
// is at least 1, even for a zero size.
UINT FullMipCount(UINT width, UINT height) {
    UINT count = 1;
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++count;
    }
    return count;
}

namespace {

// Checks a lock rectangle against a level and, for block formats, the 4x4 grid. Null = whole level.
bool LockedRectFor(D3DFORMAT format, PixelStore& store, const RECT* rect, D3DLOCKED_RECT* locked) {
    size_t offset = 0;
    if (rect != nullptr) {
        // Right and bottom are exclusive, so they may equal the level's size, while an empty or
        // inverted rectangle is refused.
        if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
            static_cast<UINT>(rect->right) > store.width || static_cast<UINT>(rect->bottom) > store.height) {
            return false;
        }
        if (D3DFormatIsCompressed(format)) {
            // Only the top left corner must sit on the grid, because it alone decides the returned
            // pointer.
            if (rect->left % 4 != 0 || rect->top % 4 != 0) return false;
            // The row pitch of `left` pixels is the byte length of the blocks left of the
            // rectangle. In a 64-wide DXT1 level (pitch 128), left 8 and top 4 give 128 + 16 =
            // 144.
            offset = static_cast<size_t>(rect->top / 4) * store.pitch + D3DFormatRowPitch(format, rect->left);
        } else {
            offset = static_cast<size_t>(rect->top) * store.pitch +
                     static_cast<size_t>(rect->left) * D3DFormatBytesPerPixel(format);
        }
    }
    // The pitch stays that of the full level even for a partial rectangle, since the caller steps
    // through the level's own rows.
    locked->Pitch = static_cast<int32_t>(store.pitch);
    locked->pBits = store.bytes.data() + offset;
    return true;
}

}  // namespace

Texture* Texture::Create(std::shared_ptr<DeviceLink> link, UINT width, UINT height, UINT levels, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool, bool cpu_copy) {
    auto* texture = new (std::nothrow) Texture(std::move(link));
    if (texture == nullptr) return nullptr;
    texture->width_ = width;
    texture->height_ = height;
    texture->usage_ = usage;
    texture->format_ = format;
    texture->pool_ = pool;
    texture->cpu_copy_ = cpu_copy;
    UINT full = FullMipCount(width, height);
    // Zero asks for the full chain and larger requests are cut to it, so a texture has at least
    // one level; SetLOD relies on that when it subtracts 1.
    if (levels == 0 || levels > full) levels = full;
    try {
        texture->levels_.resize(levels);
    } catch (const std::bad_alloc&) {
        // Drops the initial reference, which deletes the unfinished texture.
        texture->Release();
        return nullptr;
    }
    UINT w = width, h = height;
    for (PixelStore& level : texture->levels_) {
        if (cpu_copy) {
            if (!level.Allocate(format, w, h)) {
                texture->Release();
                return nullptr;
            }
        } else {
            // Without a CPU copy the level still records its size, because GetLevelDesc and
            // Surface::Width read it from here.
            level.width = w;
            level.height = h;
        }
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return texture;
}

DWORD Texture::SetPriority(DWORD priority) {
    DWORD old = priority_;
    priority_ = priority;
    return old;
}

// Clamps to the last level and returns the previous value. The version moves although no pixel
// changed, so a backend comparing versions notices the new setting.
DWORD Texture::SetLOD(DWORD lod) {
    DWORD old = lod_;
    lod_ = std::min<DWORD>(lod, LevelCount() - 1);
    Touch();
    return old;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || level >= levels_.size()) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{
        format_, D3DRTYPE_SURFACE, usage_, pool_, 0, 0, levels_[level].width, levels_[level].height};
    return D3D_OK;
}

// Makes a new Surface object on each call. Two surfaces of one level are distinct pointers but
// share its pixels and its lock state.
HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (surface == nullptr || level >= levels_.size()) return D3DERR_INVALIDCALL;
    *surface = Surface::OfTexture(this, level);
    return *surface ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    if (locked == nullptr || level >= levels_.size() || !cpu_copy_) return D3DERR_INVALIDCALL;
    std::lock_guard lock(Mutex());
    PixelStore& store = levels_[level];
    // A level takes one lock at a time, even for disjoint rectangles. LockedRectFor writes its
    // output only on success, so a refused call leaves `locked` untouched.
    if (store.locked || !LockedRectFor(format_, store, rect, locked)) return D3DERR_INVALIDCALL;
    store.locked = true;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    std::lock_guard lock(Mutex());
    if (!levels_[level].locked) return D3DERR_INVALIDCALL;
    levels_[level].locked = false;
    // The lock flags were not kept, so a read-only lock moves the version as well.
    Touch();
    return D3D_OK;
}

// The rectangle is ignored: the version covers the whole texture, not a region of it.
HRESULT Texture::AddDirtyRect(const RECT*) {
    Touch();
    return D3D_OK;
}

// Takes no lock itself, so the caller should hold Mutex() for a steady answer.
bool Texture::AnyLevelLocked() const {
    for (const PixelStore& level : levels_) {
        if (level.locked) return true;
    }
    return false;
}

Surface* Surface::OfTexture(Texture* texture, UINT level) {
    auto* surface = new (std::nothrow) Surface(texture->SharedLink());
    if (surface == nullptr) return nullptr;
    // The surface keeps its texture alive until ~Surface gives this reference back. It is taken
    // only after the allocation succeeded, so the failure path has nothing to undo.
    texture->AddRef();
    surface->container_ = texture;
    surface->level_ = level;
    return surface;
}

Surface* Surface::Standalone(std::shared_ptr<DeviceLink> link, UINT width, UINT height, D3DFORMAT format,
                             DWORD usage, D3DPOOL pool, D3DMULTISAMPLE_TYPE multisample, bool lockable,
                             bool cpu_copy) {
    auto* surface = new (std::nothrow) Surface(std::move(link));
    if (surface == nullptr) return nullptr;
    surface->width_ = width;
    surface->height_ = height;
    surface->format_ = format;
    surface->usage_ = usage;
    surface->pool_ = pool;
    surface->multisample_ = multisample;
    surface->lockable_ = lockable;
    surface->cpu_copy_ = cpu_copy;
    if (cpu_copy && !surface->store_.Allocate(format, width, height)) {
        surface->Release();
        return nullptr;
    }
    // Allocate has already set these when there is a CPU copy; for a surface without one this is
    // where the store learns its size.
    surface->store_.width = width;
    surface->store_.height = height;
    return surface;
}

Surface::~Surface() {
    // This may be the last reference, in which case the texture is deleted here too.
    if (container_) container_->Release();
}

UINT Surface::Width() const {
    // A texture surface reports its level's size, not the texture's: level 2 of a 256-wide texture
    // is 64 wide.
    return container_ ? container_->Level(level_).width : width_;
}
UINT Surface::Height() const {
    return container_ ? container_->Level(level_).height : height_;
}
D3DFORMAT Surface::Format() const {
    return container_ ? container_->Format() : format_;
}
DWORD Surface::Usage() const {
    return container_ ? container_->Usage() : usage_;
}
bool Surface::HasCpuCopy() const {
    return container_ ? container_->HasCpuCopy() : cpu_copy_;
}
// Null means that only the backend holds the pixels, so callers must check before use.
PixelStore* Surface::Pixels() {
    if (!HasCpuCopy()) return nullptr;
    return container_ ? &container_->MutableLevel(level_) : &store_;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    if (container_) return container_->GetLevelDesc(level_, desc);
    *desc = D3DSURFACE_DESC{format_, D3DRTYPE_SURFACE, usage_, pool_, multisample_, 0, width_, height_};
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    // Forwarding makes a lock through the surface and one through the texture exclude each other,
    // as both use the level's flag and the texture's mutex.
    if (container_) return container_->LockRect(level_, locked, rect, flags);
    if (locked == nullptr || !cpu_copy_ || !lockable_) return D3DERR_INVALIDCALL;
    std::lock_guard lock(Mutex());
    if (store_.locked || !LockedRectFor(format_, store_, rect, locked)) return D3DERR_INVALIDCALL;
    store_.locked = true;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    if (container_) return container_->UnlockRect(level_);
    std::lock_guard lock(Mutex());
    if (!store_.locked) return D3DERR_INVALIDCALL;
    store_.locked = false;
    Touch();
    return D3D_OK;
}

bool BufferData::Allocate(UINT size) {
    try {
        bytes_.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

HRESULT BufferData::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    UINT total = Size();
    // Comparing with total - offset avoids a wrapping sum. With total 100, offset 60 and size
    // 0xFFFFFFF0, offset + size would wrap to 44 and pass, whereas size > 40 refuses it. Size 0
    // means up to the end.
    if (offset > total || (size != 0 && size > total - offset)) return D3DERR_INVALIDCALL;
    UINT end = size == 0 ? total : offset + size;
    *data = bytes_.data() + offset;
    // Buffers count their locks, unlike texture levels, so several may be open at once, each
    // needing its own Unlock.
    ++lock_count_;
    if ((flags & D3DLOCK_READONLY) == 0) {
        // An end not above the begin means nothing is pending, so the range starts afresh instead
        // of being stretched from 0.
        if (dirty_end_ <= dirty_begin_) {
            dirty_begin_ = offset;
            dirty_end_ = end;
        } else {
            // One range covers all pending locks, gaps included: [0, 16) and then [64, 80) become
            // [0, 80).
            dirty_begin_ = std::min(dirty_begin_, offset);
            dirty_end_ = std::max(dirty_end_, end);
        }
    }
    return D3D_OK;
}

HRESULT BufferData::Unlock() {
    if (lock_count_ == 0) return D3DERR_INVALIDCALL;
    --lock_count_;
    return D3D_OK;
}

// Equal begin and end tell the caller that nothing was locked for writing since the last call.
void BufferData::TakeDirty(UINT& begin, UINT& end) {
    begin = dirty_begin_;
    end = dirty_end_;
    dirty_begin_ = dirty_end_ = 0;
}

VertexBuffer* VertexBuffer::Create(std::shared_ptr<DeviceLink> link, UINT length, DWORD usage, DWORD fvf,
                                   D3DPOOL pool) {
    auto* buffer = new (std::nothrow) VertexBuffer(std::move(link));
    if (buffer == nullptr) return nullptr;
    buffer->usage_ = usage;
    buffer->fvf_ = fvf;
    buffer->pool_ = pool;
    if (!buffer->data_.Allocate(length)) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    std::lock_guard lock(Mutex());
    return data_.Lock(offset, size, data, flags);
}

HRESULT VertexBuffer::Unlock() {
    std::lock_guard lock(Mutex());
    HRESULT hr = data_.Unlock();
    // Moves the version only when a lock was really open. A read-only lock moves it too, but adds
    // nothing to the dirty range.
    if (SUCCEEDED(hr)) Touch();
    return hr;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage_, pool_, data_.Size(), fvf_};
    return D3D_OK;
}

IndexBuffer* IndexBuffer::Create(std::shared_ptr<DeviceLink> link, UINT length, DWORD usage, D3DFORMAT format,
                                 D3DPOOL pool) {
    auto* buffer = new (std::nothrow) IndexBuffer(std::move(link));
    if (buffer == nullptr) return nullptr;
    buffer->usage_ = usage;
    buffer->format_ = format;
    buffer->pool_ = pool;
    if (!buffer->data_.Allocate(length)) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    std::lock_guard lock(Mutex());
    return data_.Lock(offset, size, data, flags);
}

HRESULT IndexBuffer::Unlock() {
    std::lock_guard lock(Mutex());
    HRESULT hr = data_.Unlock();
    // As for vertex buffers, an unmatched Unlock fails and leaves the version alone.
    if (SUCCEEDED(hr)) Touch();
    return hr;
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = D3DINDEXBUFFER_DESC{format_, D3DRTYPE_INDEXBUFFER, usage_, pool_, data_.Size()};
    return D3D_OK;
}

VertexDeclaration* VertexDeclaration::Create(std::shared_ptr<DeviceLink> link,
                                             const D3DVERTEXELEMENT9* elements) {
    if (elements == nullptr) return nullptr;
    std::vector<D3DVERTEXELEMENT9> list;
    for (UINT i = 0;; ++i) {
        // Checked before the element is read, so a list without an end marker is not followed past
        // MAXD3DDECLLENGTH entries.
        if (i >= MAXD3DDECLLENGTH) return nullptr;
        const D3DVERTEXELEMENT9& e = elements[i];
        // Must come before the checks below: the end marker carries type D3DDECLTYPE_UNUSED and
        // would otherwise be refused as a bad element.
        if (e.Stream == 0xFF) break;
        if (e.Type >= D3DDECLTYPE_UNUSED || e.Usage > D3DDECLUSAGE_SAMPLE || e.Stream >= 16) return nullptr;
        list.push_back(e);
    }
    auto* declaration = new (std::nothrow) VertexDeclaration(std::move(link));
    if (declaration == nullptr) return nullptr;
    declaration->elements_ = std::move(list);
    return declaration;
}

HRESULT VertexDeclaration::GetDevice(IDirect3DDevice9** device) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = link_->Device();
    if (*device == nullptr) return D3DERR_INVALIDCALL;
    (*device)->AddRef();
    return D3D_OK;
}

HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
    // The count includes the end marker, so 3 elements report 4. It is output only and not read as
    // a capacity: callers ask with null `elements` first, then pass an array of that length.
    if (count == nullptr) return D3DERR_INVALIDCALL;
    *count = static_cast<UINT>(elements_.size() + 1);
    if (elements != nullptr) {
        std::copy(elements_.begin(), elements_.end(), elements);
        elements[elements_.size()] = D3DDECL_END();
    }
    return D3D_OK;
}

template <class Interface>
HRESULT ShaderObject<Interface>::GetFunction(void* data, UINT* size) {
    if (size == nullptr) return D3DERR_INVALIDCALL;
    UINT bytes = static_cast<UINT>(tokens_.size() * sizeof(DWORD));
    if (data != nullptr) {
        // With a data pointer, *size is the capacity in bytes on entry; without one, the call just
        // reports the length, 20 for 5 tokens. A buffer that is too small fails with *size
        // unchanged.
        if (*size < bytes) return D3DERR_INVALIDCALL;
        std::memcpy(data, tokens_.data(), bytes);
    }
    *size = bytes;
    return D3D_OK;
}
// GetFunction's body lives in this source file, so both shader types are instantiated here for
// other files to link against.
template class ShaderObject<IDirect3DVertexShader9>;
template class ShaderObject<IDirect3DPixelShader9>;

bool ReadShaderTokens(const DWORD* function, bool pixel, std::vector<DWORD>& out, size_t max_tokens) {
    out.clear();
    // The length counts DWORD tokens, not bytes, and 0 means refused; `out` was cleared first, so
    // it is empty on failure.
    size_t length = CheckShaderBytecode(function, max_tokens, pixel);
    if (length == 0) return false;
    out.assign(function, function + length);
    return true;
}

}  // namespace platform::gfx::core
