// Motion playback: stepping, rewinding and testing a character's motions frame by frame, and
// hiding or showing joint meshes by the Hide keys of the current frame.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "characters/character_model.h"
#include "characters/motion_track.h"
#include "kit/scene/model.h"

namespace {

bool hasMotion(const CharacterModel& model, int i) { return i >= 0 && static_cast<size_t>(i) < model.motions.size(); }

// Joint k (k >= 1) after its track answered result: a Hide key hides its mesh (draw flags 0),
// any other key shows it again with its shape's own draw flags, and a frame outside the track
// leaves it as it is.
void showOrHideJoint(CharacterModel& model, size_t k, int result) {
    if (result == 0 || k >= model.meshModels.size() || k >= model.jointShown.size()) return;
    fk_Model* mesh = model.meshModels[k];
    if (result > 0) {
        if (!model.jointShown[k]) {
            fk_Shape* shape = k - 1 < model.shapes.size() ? model.shapes[k - 1] : nullptr;
            if (shape != nullptr) {
                // The kit gives a shape set after none the draw flags of its kind.
                mesh->setShape(nullptr);
                mesh->setShape(shape);
            } else {
                mesh->setDrawFlags(DrawFaces);
            }
        }
        model.jointShown[k] = true;
    } else {
        if (model.jointShown[k]) mesh->setDrawFlags(0);
        model.jointShown[k] = false;
    }
}

// Every joint posed by its track of motion i at the frame, meshes shown or hidden; joint 0 is
// posed but its mesh, which has no shape, is never touched.
void poseJoints(CharacterModel& model, int i, int frame) {
    const std::vector<MotionTrack>& tracks = model.motions[static_cast<size_t>(i)];
    // A motion holds one track per joint; the bound only keeps the lists within each other.
    const size_t joints =
        std::min({static_cast<size_t>(std::max(model.jointCount, 0)), tracks.size(), model.jointModels.size()});
    for (size_t k = 0; k < joints; ++k) {
        const int result = tracks[k].applyFrame(frame, model.jointModels[k]);
        if (k > 0) showOrHideJoint(model, k, result);
    }
}

}   // namespace

bool CharacterModel::advanceMotion(int i) {
    if (!hasMotion(*this, i) || motionLength[i] == 0) return false;
    if (i != currentMotion) {
        // A switch starts the new motion from its beginning, and the one left behind too when
        // it is played again.
        if (hasMotion(*this, currentMotion)) motionFrame[currentMotion] = 0;
        motionFrame[i] = 0;
    }
    if (motionFrame[i] > motionLength[i]) motionFrame[i] = 0;
    // Lengths stop at INT_MAX - 1, so the position never passes INT_MAX.
    ++motionFrame[i];
    poseJoints(*this, i, motionFrame[i]);
    currentMotion = i;
    return true;
}

void CharacterModel::applyMotionFrame(int i, int frame) {
    if (!hasMotion(*this, i) || frame < 0 || frame > motionLength[i] || jointCount <= 0) return;
    poseJoints(*this, i, frame);
}

void CharacterModel::seekMotion(int i, int frame) {
    if (!hasMotion(*this, i) || frame < 0 || frame > motionLength[i]) return;
    motionFrame[i] = frame;
}

bool CharacterModel::isMotionDone(int i) const { return hasMotion(*this, i) && motionFrame[i] >= motionLength[i]; }
