#pragma once

#include "kit/shape/shape.h"

enum fk_LightType { LightDirectional = 0 };

// A light shape. A model carrying it goes to the scene's light list and is not drawn; a
// directional light shines along its model's global direction, with the colours of the
// model's own material (ambient, diffuse, specular).
class fk_Light : public fk_Shape {
public:
    explicit fk_Light(int type = LightDirectional);
    int getLightType() const { return type_; }

private:
    int type_;
};
