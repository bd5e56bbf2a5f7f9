#pragma once

#include "kit/base_object.h"

// What a shape is; decides a model's default draw flags.
enum class fk_ShapeKind {
    IndexFaceSet,   // DrawFaces
    Block,          // DrawFaces
    Prism,          // DrawFaces
    IFSTexture,     // DrawTexture
    RectTexture,    // DrawTexture
    Light,          // not drawn; the model goes to the light list
};

// Base of every shape. Holds CPU-side geometry in the derived class and a revision that is new
// after every change (and never that of another shape), so that the renderer re-uploads only what
// changed and knows an unchanged shape without reading it. Shared by any number
// of models and never changed by them.
class fk_Shape : public fk_BaseObject {
public:
    explicit fk_Shape(fk_ShapeKind kind) : kind_(kind) {}
    ~fk_Shape() override = default;

    fk_ShapeKind getKind() const { return kind_; }
    // Draw flags a model takes from this kind of shape.
    unsigned int defaultDrawFlags() const;
    unsigned long getRevision() const { return revision_; }

protected:
    void touch() { revision_ = freshRevision(); }

private:
    fk_ShapeKind kind_;
    unsigned long revision_ = freshRevision();
};
