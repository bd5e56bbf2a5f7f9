#pragma once

#include <map>
#include <string>

#include "tools/picture.h"
#include "tools/rig.h"

// A small software renderer for looking at the generated characters without the game: poses
// the rig as the game's loader links it (each joint turned relative to its parent about its
// pivot, each mesh carried by its joint) and draws it lit from one direction with back faces
// culled, so inside-out faces show as holes.
struct PreviewCamera {
    Vec3 eye{0, 30, 120};
    Vec3 target{0, 22, 0};
    double fovDegrees = 40;
};

// Draws the rig in the pose into the picture (which keeps its background where nothing is
// drawn). textures maps the materials' texture names to their pictures.
void renderRig(Picture& picture, const Rig& rig, const RigPose& pose, const PreviewCamera& camera,
               const std::map<std::string, Picture>& textures);
