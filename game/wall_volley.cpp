#include "game/wall_volley.h"

#include "kit/scene/material.h"
#include "kit/scene/world.h"

namespace {

constexpr double kLong = 60.0, kShort = 10.0, kThick = 5.0;
constexpr double kBuiltBelowEnemy = 12.5;
constexpr double kWaitingBelowEnemy = 52.5;
constexpr double kLaunchAhead = 30.0;
constexpr double kFlightStep = 3.0;
constexpr int kLastFlightFrame = 200;     // a bar waits again once its count passes this
constexpr double kNeighbourTurn = 0.37;   // tangent of the angle between neighbouring bars
constexpr double kPushAcross = 1.5;       // x and z of a push, on top of the common factor
constexpr double kPushFactor = -10.0;

}   // namespace

WallVolley::WallVolley(const fk_Vector& enemyPosition) {
    for (int i = 0; i < kBars; ++i) {
        barModels[i].glPlaceAt(enemyPosition.x, enemyPosition.y - kBuiltBelowEnemy, enemyPosition.z);
        barBoxes[i].setSize(kLong, kShort, kThick);
        barBoxes[i].setModel(&barModels[i]);
        barBlocks[i].setSize(kLong, kShort, kThick);
        barModels[i].setMaterial(paletteMaterial31);
        barModels[i].setShape(&barBlocks[i]);
        barVisible[i] = false;
        barFlying[i] = false;
        flightFrames[i] = 0;
    }
    pattern = VolleyPattern::Flat;
}

void WallVolley::addToScene(fk_World* scene) {
    for (fk_Model& model : barModels) scene->addModel(&model);
}

void WallVolley::fireVolley(int newPattern) {
    if (newPattern != VolleyPattern::Flat && newPattern != VolleyPattern::Upright && newPattern != VolleyPattern::Mixed)
        return;
    pattern = newPattern;
    launchBars();
}

void WallVolley::shapeBar(int i, bool upright) {
    const double x = upright ? kShort : kLong;
    const double y = upright ? kLong : kShort;
    barBoxes[i].setSize(x, y, kThick);
    barBoxes[i].setModel(&barModels[i]);
    barBlocks[i].setSize(x, y, kThick);
    if (upright) barModels[i].loMoveBy(0.0, 1.0, 0.0);
}

void WallVolley::setFlatBars() {
    for (int i = 0; i < kBars; ++i) shapeBar(i, false);
}

void WallVolley::setUprightBars() {
    for (int i = 0; i < kBars; ++i) shapeBar(i, true);
}

void WallVolley::setMixedBars() {
    for (int i = 0; i < kBars; ++i) shapeBar(i, i % 2 == 0);
}

void WallVolley::launchBars() {
    for (int i = 0; i < kBars; ++i) {
        if (barFlying[i]) return;   // this bar and the ones after it stay where they are
        // Every round shapes all 18 bars again, so upright bars rise one unit per round.
        switch (pattern) {
        case VolleyPattern::Upright: setUprightBars(); break;
        case VolleyPattern::Mixed: setMixedBars(); break;
        default: setFlatBars(); break;
        }
        if (i == 0) {
            barModels[0].loFocus(0.0, 0.0, 1.0);   // half a turn from the last volley's heading
        } else {
            // atan(0.37) to the left of the previous bar, so the fan overruns the circle a little.
            barModels[i].glVec(barModels[i - 1].getDirection());
            barModels[i].loFocus(-kNeighbourTurn, 0.0, -1.0);
        }
        barModels[i].loMoveBy(0.0, 0.0, -kLaunchAhead);
        barFlying[i] = true;
        barVisible[i] = true;
    }
}

void WallVolley::updateFlight() {
    for (int i = 0; i < kBars; ++i) {
        if (!barFlying[i]) continue;
        barModels[i].loMoveBy(0.0, 0.0, -kFlightStep);
        ++flightFrames[i];
        if (flightFrames[i] > kLastFlightFrame) {
            barFlying[i] = false;
            barVisible[i] = false;
        }
    }
}

void WallVolley::followEnemy(const fk_Vector& enemyPosition) {
    for (int i = 0; i < kBars; ++i) {
        if (barFlying[i] && barVisible[i]) continue;
        barModels[i].glPlaceAt(enemyPosition.x, enemyPosition.y - kWaitingBelowEnemy, enemyPosition.z);
        flightFrames[i] = 0;
    }
}

void WallVolley::updateDrawFlags() {
    for (int i = 0; i < kBars; ++i) {
        const bool shown = enemyAlive && barVisible[i] && barFlying[i];
        barModels[i].setDrawFlags(shown ? (DrawPoints | DrawLines | DrawFaces) : 0u);
    }
}

void WallVolley::reset() {
    for (int i = 0; i < kBars; ++i) {
        barVisible[i] = false;
        barFlying[i] = false;
        flightFrames[i] = 0;
    }
}

bool WallVolley::volleyHitTest(HitBox* playerBox, fk_Vector* playerStep) {
    bool result = false;
    // Each bar meets the step the player brought into the call: a step already pushed by an
    // earlier bar would carry that push, fifteenfold, into every later contact.
    const fk_Vector move = *playerStep;
    fk_Vector pushes;
    fk_Vector contact;
    for (int i = 0; i < kBars; ++i) {
        if (!barVisible[i]) continue;
        if (!barBoxes[i].sweepTest(playerBox, &move, &contact)) continue;
        fk_Vector push = contact * kPushFactor;
        push.x *= kPushAcross;
        push.z *= kPushAcross;
        pushes += push;
        result = true;
        barFlying[i] = false;
        barVisible[i] = false;
    }
    *playerStep += pushes;
    return result;
}
