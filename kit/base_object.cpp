#include "kit/base_object.h"

namespace {
fk_BaseObject::ReleaseHook releaseHook = nullptr;
unsigned long lastRevision = 0;
}

fk_BaseObject::~fk_BaseObject() {
    const GpuHandles& handles = gpu_;
    bool holdsAny = false;
    for (unsigned int id : handles.ids) holdsAny = holdsAny || id != 0;
    if (holdsAny && releaseHook != nullptr) releaseHook(gpu_);
}

void fk_BaseObject::setReleaseHook(ReleaseHook hook) { releaseHook = hook; }

unsigned long fk_BaseObject::freshRevision() { return ++lastRevision; }
