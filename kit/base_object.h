#pragma once

// Common base of pictures and shapes: the character caches key one map on fk_BaseObject* for
// both kinds. The drawing layer keeps its GPU handles for the object here and is told when the
// object dies, so that a texture or buffer never outlives what it was made from.
class fk_BaseObject {
public:
    fk_BaseObject();
    virtual ~fk_BaseObject();
    fk_BaseObject(const fk_BaseObject&) = delete;
    fk_BaseObject& operator=(const fk_BaseObject&) = delete;

    // --- drawing-layer bookkeeping (used by kit/gl only) ---
    struct GpuHandles {
        unsigned int ids[4] = {0, 0, 0, 0};
        unsigned long uploadedRevision = 0;   // revision last uploaded; 0 = never
    };
    GpuHandles& gpu() const { return gpu_; }

    // Called from every destructor while any GPU handle is non-zero. Installed by kit/gl.
    using ReleaseHook = void (*)(GpuHandles&);
    static void setReleaseHook(ReleaseHook hook);

    // Every object alive, newest first, so that the drawing layer can upload all of them ahead
    // of their first draw: firstAlive() and then nextAlive() until null.
    static fk_BaseObject* firstAlive();
    fk_BaseObject* nextAlive() const { return nextAlive_; }

protected:
    // A number never handed out before in this process. Revisions drawn from it tell one state
    // of one object from every state of every other object, also of one made where another died.
    static unsigned long freshRevision();

private:
    mutable GpuHandles gpu_;
    fk_BaseObject* previousAlive_ = nullptr;
    fk_BaseObject* nextAlive_ = nullptr;
};
