/*
 * Rewrites the motion request numbers that each character keeps from frame to frame, plays them on
 * the character models, and places the models on their game objects. The caller holds each request
 * and passes it through these helpers in the frame's order: start of frame, walking, landing, jump
 * phase, then play. That way each later helper sees the choices of the earlier ones.
 */
#include "game/motion_selection.h"

#include "characters/character_model.h"
#include "game/enemy_state.h"

namespace {

constexpr double kPlayerRootDrop = 22.5;   // half the player's body height
constexpr double kEnemyRootDrop = 60.0;    // half the enemy's body height

void placeCharacter(CharacterModel& character, const fk_Vector& position, const fk_Vector& direction, double drop) {
    character.root.glVec(direction);
    // The root is turned first, then placed with its y lowered by the drop; a player at y = 100
    // has its root at 77.5.
    character.root.glPlaceAt(position.x, position.y - drop, position.z);
}

}   // namespace

bool isKeptMotion(int motion) {
    return motion == PlayerMotion::JumpRise || motion == PlayerMotion::JumpSpin || motion == PlayerMotion::JumpFall ||
           motion == PlayerMotion::Swing || motion == PlayerMotion::Throw;
}

bool runsOnce(int motion) {
    return motion == PlayerMotion::JumpSpin || motion == PlayerMotion::EmptySwing || motion == PlayerMotion::Swing ||
           motion == PlayerMotion::Throw;
}

int startOfFrameRequest(int request) { return isKeptMotion(request) ? request : PlayerMotion::Stand; }

int walkingRequest(int request, int walkMotion) { return isKeptMotion(request) ? request : walkMotion; }

int landingRequest(int request) {
    if (request == PlayerMotion::JumpRise || request == PlayerMotion::JumpSpin || request == PlayerMotion::JumpFall)
        return PlayerMotion::HoldPose;
    return request;
}

int jumpPhaseRequest(int request, double stepY) {
    // The spin test comes first so that a falling step can still turn a fresh spin into the fall.
    // A rise at stepY -0.5 becomes the spin and then the fall; at stepY 0.5 it stays the spin.
    if (request == PlayerMotion::JumpRise && stepY < 1.0) request = PlayerMotion::JumpSpin;
    if (stepY < -0.1 && request != PlayerMotion::Swing && request != PlayerMotion::Throw)
        request = PlayerMotion::JumpFall;
    return request;
}

void playPlayerMotion(CharacterModel& character, int& request) {
    if (request == PlayerMotion::HoldPose) return;
    // An ended once-motion is rewound and nothing plays this frame. On the next frame,
    // startOfFrameRequest turns -1, which is not a kept motion, into standing.
    if (runsOnce(request) && character.isMotionDone(request)) {
        character.seekMotion(request, 0);
        request = PlayerMotion::HoldPose;
        return;
    }
    character.advanceMotion(request);
}

void restartThrowMotion(CharacterModel& character) {
    // The pose is set to frame 0 before the rewind and the step, so a throw begun during another
    // throw shows its start in this same frame.
    character.applyMotionFrame(PlayerMotion::Throw, 0);
    character.seekMotion(PlayerMotion::Throw, 0);
    character.advanceMotion(PlayerMotion::Throw);
}

int enemyRequestFromState(int request, int enemyState) {
    switch (enemyState) {
    case EnemyState::Wait: return EnemyMotion::Wait;
    case EnemyState::Dive: return EnemyMotion::Dive;
    case EnemyState::VolleyFlat:
    case EnemyState::VolleyUpright: return EnemyMotion::Landed;
    default: return request;
    }
}

void playEnemyMotion(CharacterModel& character, int& request) {
    // Landed gives way to Stand, which enemyRequestFromState keeps in every state other than Wait,
    // Dive and the two volleys.
    if (request == EnemyMotion::Landed && character.isMotionDone(EnemyMotion::Landed)) {
        character.seekMotion(EnemyMotion::Landed, 0);
        request = EnemyMotion::Stand;
        return;
    }
    character.advanceMotion(request);
}

void placePlayerCharacter(CharacterModel& character, const fk_Vector& position, const fk_Vector& direction) {
    placeCharacter(character, position, direction, kPlayerRootDrop);
}

void placeEnemyCharacter(CharacterModel& character, const fk_Vector& position, const fk_Vector& direction) {
    placeCharacter(character, position, direction, kEnemyRootDrop);
}
