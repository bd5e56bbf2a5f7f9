/*
 * Tracks every live fk_BaseObject in a doubly linked list with the newest at its head. When an
 * object holding any nonzero GPU handle is destroyed, its handles go to the registered release
 * hook. freshRevision hands out increasing numbers starting from 1.
 */
#include "kit/base_object.h"

namespace {
fk_BaseObject::ReleaseHook releaseHook = nullptr;
unsigned long lastRevision = 0;
fk_BaseObject* newestAlive = nullptr;
}   // namespace

fk_BaseObject::fk_BaseObject() : nextAlive_(newestAlive) {
    if (newestAlive != nullptr) newestAlive->previousAlive_ = this;
    newestAlive = this;
}

fk_BaseObject::~fk_BaseObject() {
    const GpuHandles& handles = gpu_;
    bool holdsAny = false;
    for (unsigned int id : handles.ids) holdsAny = holdsAny || id != 0;
    if (holdsAny && releaseHook != nullptr) releaseHook(gpu_);
    // Unlinking moves the head to the next object when the one being destroyed was the newest.
    if (previousAlive_ != nullptr) previousAlive_->nextAlive_ = nextAlive_;
    else newestAlive = nextAlive_;
    if (nextAlive_ != nullptr) nextAlive_->previousAlive_ = previousAlive_;
}

fk_BaseObject* fk_BaseObject::firstAlive() { return newestAlive; }

void fk_BaseObject::setReleaseHook(ReleaseHook hook) { releaseHook = hook; }

unsigned long fk_BaseObject::freshRevision() { return ++lastRevision; }
