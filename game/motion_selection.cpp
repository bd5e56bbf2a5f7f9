#include "game/motion_selection.h"

#include "characters/character_model.h"
#include "game/enemy_state.h"

namespace {

constexpr double PlayerRootDrop = 22.5;   // half the player's body height
constexpr double EnemyRootDrop = 60.0;    // half the enemy's body height

void placeCharacter(CharacterModel& character, const fk_Vector& position, const fk_Vector& direction,
                    double drop) {
    character.root.glVec(direction);
    character.root.glPlaceAt(position.x, position.y - drop, position.z);
}

}  // namespace

bool isKeptMotion(int motion) {
    return motion == JumpRiseMotion || motion == JumpSpinMotion || motion == JumpFallMotion ||
           motion == SwingMotion || motion == ThrowMotion;
}

bool runsOnce(int motion) {
    return motion == JumpSpinMotion || motion == EmptySwingMotion || motion == SwingMotion ||
           motion == ThrowMotion;
}

int startOfFrameRequest(int request) { return isKeptMotion(request) ? request : StandMotion; }

int walkingRequest(int request, int walkMotion) { return isKeptMotion(request) ? request : walkMotion; }

int landingRequest(int request) {
    if (request == JumpRiseMotion || request == JumpSpinMotion || request == JumpFallMotion) return NoMotion;
    return request;
}

int jumpPhaseRequest(int request, double stepY) {
    if (request == JumpRiseMotion && stepY < 1.0) request = JumpSpinMotion;
    if (stepY < -0.1 && request != SwingMotion && request != ThrowMotion) request = JumpFallMotion;
    return request;
}

void playPlayerMotion(CharacterModel& character, int& request) {
    if (request == NoMotion) return;
    if (runsOnce(request) && character.isMotionDone(request)) {
        character.seekMotion(request, 0);
        request = NoMotion;
        return;
    }
    character.advanceMotion(request);
}

void restartThrowMotion(CharacterModel& character) {
    character.applyMotionFrame(ThrowMotion, 0);
    character.seekMotion(ThrowMotion, 0);
    character.advanceMotion(ThrowMotion);
}

int enemyRequestFromState(int request, int enemyState) {
    switch (enemyState) {
    case EnemyState::Wait: return EnemyWaitMotion;
    case EnemyState::Dive: return EnemyDiveMotion;
    case EnemyState::VolleyFlat:
    case EnemyState::VolleyUpright: return EnemyLandedMotion;
    default: return request;
    }
}

void playEnemyMotion(CharacterModel& character, int& request) {
    if (request == EnemyLandedMotion && character.isMotionDone(EnemyLandedMotion)) {
        character.seekMotion(EnemyLandedMotion, 0);
        request = EnemyStandMotion;
        return;
    }
    character.advanceMotion(request);
}

void placePlayerCharacter(CharacterModel& character, const fk_Vector& position, const fk_Vector& direction) {
    placeCharacter(character, position, direction, PlayerRootDrop);
}

void placeEnemyCharacter(CharacterModel& character, const fk_Vector& position, const fk_Vector& direction) {
    placeCharacter(character, position, direction, EnemyRootDrop);
}
