#pragma once

#include "game/around_cubes.h"
#include "game/hit_box.h"
#include "kit/math/vector.h"

class AnimaTurret;
class Field;
class GameCamera;
class GameObjects;
class Hud;
class Player;
class RockKing;
class WallVolley;
class fk_World;

// The fight's frame: every game object once, in the game's fixed order, with the keys read as
// it goes. The game states run it once per pass of the loop while the game is in play.
void runPlayFrame(GameObjects& game);

// --- the records' runs of the frame ---
// Each run is one stretch of the frame's calls, named once here: the frame calls it in its place
// and in its order, and tests and benchmarks drive a record through the same function. Listed
// in the frame's order.

// The arrows held in a frame.
struct HeldArrows {
    bool down = false, left = false, right = false, up = false;
};

// The player's step starts from nothing, in the frame of the camera's view of the previous frame.
void startPlayerStep(Player& player, const fk_Vector& cameraView);
// While the player is in control and not swinging, each held arrow walks, in the order down,
// left, right, up; then the step's direction becomes this frame's facing. Answers the motion
// request: the walk of the last held arrow, unless the request is a kept motion.
int walkPlayer(Player& player, const HeldArrows& held, int request);
// Whether C is tested this frame: only on the ground and in control.
bool jumpKeyTested(const Player& player);
// C has fired: a hover after a fall ends (false), or the player jumps (true).
bool jumpOrEndHover(Player& player);
// Gravity (none while hovering), a swing's lunge, the velocity taken into the step, the recoil.
void gatherPlayerStep(Player& player);

// What the player's step met before it was applied.
struct StepContacts {
    bool landed = false;        // the floor carried the player
    bool hurt = false;          // the attacking enemy's body or a bar cost a hit point
    bool knockedBack = false;   // the knock-back still runs after the frame's steps of it
};
// The floor's landing test on a copy of the player's box and the step: a landing ends the
// player's fall. Answers whether it landed.
bool landPlayer(Player& player, Field& field);
// The step meets the floor, the enemy's body and the bars, in this order, each test taking a
// fresh copy of the player's box. The knock-back advances three steps, one before the body, one
// before the bars and one last: the body and the bars are tested only while none runs, and a
// hurt from the body starts one, so a frame costs at most one hit point by contact. Touching
// the enemy while it does not attack costs nothing (the step is still pushed out).
StepContacts meetStepContacts(Player& player, Field& field, RockKing& enemy, WallVolley& volley);
// The step applied: the body moves and turns, its shadow follows, it turns away from the enemy,
// and a fall below the floor is rescued at the cost of a hit point (with no sound).
void applyPlayerStep(Player& player, const fk_Vector& enemyPosition);
// The ring follows the player and turns one step.
void circlePlayer(AroundCubes& cubes, const fk_Vector& playerPosition);
// The camera eases behind the player and turns toward the enemy.
void followPlayerWithCamera(GameCamera& camera, const fk_Vector& playerPosition, const fk_Vector& playerDirection,
                            const fk_Vector& enemyPosition);

// A lift's work once V has fired over a present cube with room in the stock: the cube goes into
// the stock (when a slot is free), leaves the floor, and the player hops (a lift jump).
void liftCube(AroundCubes& cubes, Field& field, Player& player, fk_World* scene);
// A summon's work once Space is held with a full gauge and a stocked cube: a turret of the
// stock's level beside the player (none while one stands), then the stock and the gauge spent.
void summonTurret(AnimaTurret& turret, AroundCubes& cubes, Player& player);

// The turret counts its frame, fires at the target at its interval, flies its shot, ends past
// its range, and brings its two models into line with the scene.
void flyTurret(AnimaTurret& turret, const fk_Vector& target, fk_World* scene);
// The thrown cubes fly on; flights past their range end.
void flyThrownCubes(AroundCubes& cubes);
// Between swings the blade's holder turns toward the enemy; the swing advances one call.
void advanceSwing(Player& player);

// The hits of the thrown cubes in one frame, in slot order.
struct CubeHits {
    int count = 0;
    double damage[AroundCubes::kSlots] = {};
};
// The cubes of slots 0 to 5 against fresh copies of the enemy's box, each hit paid at once at the
// combo rate given.
CubeHits hitWithThrownCubes(AroundCubes& cubes, const HitBox& enemyBox, double comboRate);
// The blade's hit on the enemy, with what it deals.
struct BladeHit {
    bool landed = false;
    double damage = 0.0;
};
// The combo counts down, setting this frame's rate; then the armed blade, swept along zeroMove,
// meets a copy of the enemy's box, and a hit deals the swing's power at that rate.
BladeHit strikeWithBlade(Player& player, const HitBox& enemyBox, fk_Vector* zeroMove);

// The enemy's hit flash and its life as this frame's hits left it.
void startEnemyFrame(RockKing& enemy);
// The enemy's body against every floor cube, in index order: the first present cube it touches
// lands it.
void landEnemyOnFloor(RockKing& enemy, Field& field);
// The enemy's state and move for the frame, its shadow, the landing forgotten, and its turn
// toward the player.
void moveEnemy(RockKing& enemy, const fk_Vector& playerPosition);
// While the enemy lives, a landing's volley is fired and the bars fly.
void flyBars(WallVolley& volley, const RockKing& enemy);

// The ring cubes drawn while stocked, the thrown ones while flying.
void updateCubeDrawFlags(AroundCubes& cubes);
// The cubes' pictures listed as their cubes are, and placed on them.
void showCubePictures(AroundCubes& cubes, fk_World* scene);
// What the play screen shows: the two HP rates, the player's stock and anima gauge, the first
// score, the play time in hundredths and the combo. The enemy's stock, anima and score show 0.
struct PlayScreenFigures {
    double playerHpRate = 1.0, enemyHpRate = 1.0;
    int stock = 0;
    double anima = 0.0;
    int firstScore = 0;
    int hundredths = 0;
    int combo = 0;
};
// The play screen over an emptied overlay: icons, HP gauges, stock gauges, anima gauges, score
// counters, play time, combo and help, in that order.
void drawPlayScreen(Hud& hud, const PlayScreenFigures& shown, fk_World* scene);
