#pragma once

#include <string>
#include <vector>

class CharacterModel;

// The pre-read of a Metasequoia model file held as lines: appends to the character's materials,
// materialTexture, textureNames, objectNames ("<base>" first, then one name per object) and
// objectMaterial (one entry per object), without emptying them first. False when an object's
// face line has no ")" after its "M(".
//
// Every token and index is checked: a material line missing some of its tokens reads the missing
// ones as empty (their numbers are 0), so the materials keep their file numbering; a material
// block without its closing "}" ends with the file; an object without a face line before the
// next object (or the end), or whose first-face index is not a material of the file, gets
// objectMaterial -1 and is drawn as a plain mesh with the kit's default material.
bool scanMQOLines(const std::vector<std::string>& lines, CharacterModel& model);
