#pragma once

#include <string>
#include <vector>

#include "tools/mesh.h"

// A material of a Metasequoia model as the game's pre-read takes it apart: the line holds, in
// this order and separated by single blanks, the name, col(r g b a), dif, amb, emi, spc, power
// and, for a textured material, tex("file") with a file name without blanks.
struct MqoMaterial {
    std::string name;   // no blanks, no double quotes
    double r = 1, g = 1, b = 1, a = 1;
    double diffuse = 0.8, ambient = 0.6, emissive = 0.0, specular = 0.0, power = 5.0;
    std::string texture;   // empty: plain material
};

struct MqoModel {
    std::vector<MqoMaterial> materials;
    std::vector<MeshObject> objects;
};

// The Metasequoia text of the model. Faces are written clockwise seen from outside (the
// modeller's order) with per-corner UV; every object's face block starts with a face line "M(".
std::string mqoText(const MqoModel& model);
