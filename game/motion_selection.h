#pragma once

#include "kit/math/vector.h"

class CharacterModel;

// Which motion each character plays in a play frame, when a motion that runs once has ended,
// and how each character follows its game object. The motion numbers are those the start-up
// reads: the player's 0 standing, 1-4 walking front, back, right, left, 5 jump rise, 6 jump spin,
// 7 jump fall, 8 swing without a cube, 9 swing, 10 throw, 11 knock-back; the enemy's 0 standing,
// 1 waiting, 2 diving, 3 after a landing. A request of -1 plays nothing.

// The player's motions.
namespace PlayerMotion {
constexpr int HoldPose = -1;   // a request that plays nothing: the pose stays
constexpr int Stand = 0;
constexpr int WalkFront = 1;
constexpr int WalkBack = 2;
constexpr int WalkRight = 3;
constexpr int WalkLeft = 4;
constexpr int JumpRise = 5;
constexpr int JumpSpin = 6;
constexpr int JumpFall = 7;
constexpr int EmptySwing = 8;
constexpr int Swing = 9;
constexpr int Throw = 10;
constexpr int KnockBack = 11;
}   // namespace PlayerMotion

// The enemy's motions.
namespace EnemyMotion {
constexpr int Stand = 0;
constexpr int Wait = 1;
constexpr int Dive = 2;
constexpr int Landed = 3;
}   // namespace EnemyMotion

// Motions that a request keeps from one frame to the next: 5, 6, 7, 9, 10.
bool isKeptMotion(int motion);
// Motions that run once and are then rewound: 6, 8, 9, 10.
bool runsOnce(int motion);

// The request at the start of a play frame: kept motions stay, anything else becomes standing.
int startOfFrameRequest(int request);
// A walking key's request, which does not replace a kept motion.
int walkingRequest(int request, int walkMotion);
// A landing ends a jump motion (5, 6 or 7 become -1, which holds the pose).
int landingRequest(int request);
// The jump phases on this frame's step as the floor left it: a rise whose upward step is below
// 1.0 turns to the spin; then a step falling faster than 0.1 shows the fall, except in a swing
// or a throw.
int jumpPhaseRequest(int request, double stepY);

// Plays the player's request for one frame. A motion that runs once and has ended is rewound,
// nothing is played, and the request becomes -1.
void playPlayerMotion(CharacterModel& character, int& request);
// Starts the throw motion again from its first frame at once.
void restartThrowMotion(CharacterModel& character);

// The enemy's request from its state: waiting 1, diving 2, the flat and upright landings 3;
// every other state keeps the request.
int enemyRequestFromState(int request, int enemyState);
// Plays the enemy's request; motion 3 runs once and then gives way to standing.
void playEnemyMotion(CharacterModel& character, int& request);

// Each character's root turned along its object's direction and placed at the bottom face of its
// body box: the player's body is 45 high, the enemy's 120, both centred on their position.
void placePlayerCharacter(CharacterModel& character, const fk_Vector& position, const fk_Vector& direction);
void placeEnemyCharacter(CharacterModel& character, const fk_Vector& position, const fk_Vector& direction);
