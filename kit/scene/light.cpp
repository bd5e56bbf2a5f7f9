/*
 * Tags the base shape with the light kind and stores the given type as is.
 */
#include "kit/scene/light.h"

fk_Light::fk_Light(int type) : fk_Shape(fk_ShapeKind::Light), type_(type) {}
