#pragma once

#include "game/hit_box.h"
#include "kit/math/vector.h"
#include "kit/scene/model.h"
#include "kit/shape/block.h"

class fk_World;

// The volley pattern that fireVolley takes: the enemy's landing state (game/enemy_state.h).
namespace VolleyPattern {
constexpr int Flat = 4;      // every bar 60 x 10 x 5
constexpr int Upright = 5;   // every bar 10 x 60 x 5, lifted one unit per shaping
constexpr int Mixed = 6;     // even bars upright, odd bars flat
}   // namespace VolleyPattern

// The enemy's ranged attack: 18 bars that wait, hidden, under the enemy's body and on each
// landing leave it together in a fan around the circle, fly straight on for 201 frames and then
// wait again. A bar's size is along its own axes: x across its path, y up, z along it (always 5
// thick in the way it flies). A bar that touches the player vanishes and pushes the player's
// step back against the contact.
//
// The palette materials must be set up before construction.
class WallVolley {
public:
    static constexpr int kBars = 18;

    // Every bar at the enemy's position lowered by 12.5, flat, unturned, waiting.
    explicit WallVolley(const fk_Vector& enemyPosition);

    // Enters every bar model in index order.
    void addToScene(fk_World* scene);

    // Only the drawing looks at it.
    void setEnemyAlive(bool alive) { enemyAlive = alive; }

    // For 4, 5 or 6: stores the pattern and launches the bars in index order, up to the first
    // bar still flying. Any other value does nothing.
    void fireVolley(int pattern);
    // Moves every flying bar 3 units ahead; a bar that has made 201 moves waits again.
    void updateFlight();
    // Places every waiting bar 52.5 below the enemy's centre, orientation kept.
    void followEnemy(const fk_Vector& enemyPosition);
    // While the enemy lives, a visible flying bar is drawn (points, lines and faces); nothing
    // else is.
    void updateDrawFlags();
    // Every bar waiting again where it stands, orientation kept.
    void reset();

    // Sweeps the player's box along the player's step against every visible bar. Each bar that
    // touches vanishes and pushes by (-15 x, -10 y, -15 z) of its contact; every bar sweeps the
    // step as it was when the call began, and the pushes of all touching bars are added to it
    // together. True when any bar touched.
    bool volleyHitTest(HitBox* playerBox, fk_Vector* playerStep);

    // --- queries ---
    int getPattern() const { return pattern; }
    bool isEnemyAlive() const { return enemyAlive; }
    bool isBarVisible(int i) const { return barVisible[i]; }
    bool isBarFlying(int i) const { return barFlying[i]; }
    int getFlightFrames(int i) const { return flightFrames[i]; }
    const fk_Model& getBarModel(int i) const { return barModels[i]; }
    const fk_Block& getBarBlock(int i) const { return barBlocks[i]; }
    HitBox getBarHitBox(int i) const { return barBoxes[i]; }

private:
    // Shaping for the stored pattern: sizes every bar's block and box and lifts the upright
    // bars by one unit along their own up axis (relative, so each shaping lifts them again).
    void setFlatBars();
    void setUprightBars();
    void setMixedBars();
    void shapeBar(int i, bool upright);
    void launchBars();

    fk_Block barBlocks[kBars];
    fk_Model barModels[kBars];
    HitBox barBoxes[kBars];
    bool enemyAlive = false;
    bool barVisible[kBars] = {};
    bool barFlying[kBars] = {};
    int flightFrames[kBars] = {};   // moves made in the current flight
    int pattern = VolleyPattern::Flat;
};
