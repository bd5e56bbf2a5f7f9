/*
 * Maps each shape kind to a model's default draw flags; the final return covers values outside the
 * enum.
 */
#include "kit/shape/shape.h"

#include "kit/scene/model.h"

unsigned int fk_Shape::defaultDrawFlags() const {
    switch (kind_) {
    case fk_ShapeKind::IndexFaceSet:
    case fk_ShapeKind::Block:
    case fk_ShapeKind::Prism: return DrawFaces;
    case fk_ShapeKind::IFSTexture:
    case fk_ShapeKind::RectTexture: return DrawTexture;
    case fk_ShapeKind::Light: return 0;
    }
    return 0;
}
