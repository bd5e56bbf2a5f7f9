/*
 * Keeps up to six floor cubes for the player. A ring holder carries six ring cubes that circle the
 * player, and a throw holder carries six resting thrown cubes; both holders are moved to the
 * player each frame. A lift marks a slot stocked. A throw hands that slot to its thrown cube,
 * which is unparented, aimed, and moved forward each frame until a hit, its range or a clear sends
 * it back under the throw holder. The stocked, thrown and armed arrays, stockCount and
 * hitMultiplier are the state shared by the key and frame methods; the draw-flag and picture
 * methods only mirror those flags into the scene.
 */
#include "game/around_cubes.h"

#include "game/read_error.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"

namespace {

const char* const kPictureModelFile = "quorvane_graph/aroundcube.mqo";
const char* const kPictureJointFile = "quorvane_graph/aroundcube.fkc";

// 17.3 stands for 20 cos 30 degrees, so the side cubes sit a hair inside radius 20.
const fk_Vector kRingOffsets[AroundCubes::kSlots] = {
    {0.0, 0.0, -20.0}, {17.3, 0.0, -10.0}, {17.3, 0.0, 10.0}, {0.0, 0.0, 20.0}, {-17.3, 0.0, 10.0}, {-17.3, 0.0, -10.0},
};

// The ring's step: toward its own right by the angle whose tangent is 0.07.
const fk_Vector kRingStep(0.07, 0.0, -1.0);

const unsigned int kShownFlags = DrawPoints | DrawLines | DrawFaces;

// Both files are read whatever the first gave; each failure is told.
void readPicture(CharacterModel& picture) {
    if (!picture.readMQO(kPictureModelFile)) reportCharacterReadError(kPictureModelFile);
    if (!picture.readFKC(kPictureJointFile)) reportCharacterReadError(kPictureJointFile);
}

}   // namespace

// slot indexes the table directly and must be 0 to 5.
fk_Vector AroundCubes::ringOffset(int slot) { return kRingOffsets[slot]; }

AroundCubes::AroundCubes(const fk_Vector& position) {
    // Runs before paletteMaterial33 and paletteMaterial37 are handed out below.
    fk_SetupMaterialPalette();
    ringHolder.glPlaceAt(position);
    throwHolder.glPlaceAt(position);

    // Each ring model is placed globally before it gets a parent. With the holder at (100, 0, 0),
    // slot 1 sits at (117.3, 0, -10).
    for (int i = 0; i < kSlots; ++i) ringModels[i].glPlaceAt(ringHolder.getPosition() + kRingOffsets[i]);
    for (int i = 0; i < kSlots; ++i) {
        ringBlocks[i].setSize(kCubeSize, kCubeSize, kCubeSize);
        ringModels[i].setMaterial(paletteMaterial33);
        // Keeping the global placement turns it into the offset in the holder's frame.
        ringModels[i].setParent(&ringHolder, true);
        ringModels[i].setShape(&ringBlocks[i]);
        stocked[i] = false;
        readPicture(ringPictures[i]);
    }

    // The rest place is worked out once from the holder just placed. With the holder at the
    // origin, all six thrown cubes rest at the same spot, (0, 16, 0).
    const fk_Vector rest = throwHolder.getPosition() + fk_Vector(0.0, kRestHeight, 0.0);
    for (int i = 0; i < kSlots; ++i) {
        thrownModels[i].glPlaceAt(rest);
        thrownBoxes[i].setSize(kCubeSize, kCubeSize, kCubeSize);
        // The box follows the thrown model, so cubeHitTest sweeps from wherever the cube is flying
        // at that moment.
        thrownBoxes[i].setModel(&thrownModels[i]);
        thrownBlocks[i].setSize(kCubeSize, kCubeSize, kCubeSize);
        thrownModels[i].setMaterial(paletteMaterial37);
        // Parented keeping the global rest place, so the cube stays 16 above the holder in its
        // frame and moves with followPlayer.
        thrownModels[i].setParent(&throwHolder, true);
        thrownModels[i].setShape(&thrownBlocks[i]);
        thrown[i] = false;
        armed[i] = false;
        flightDistance[i] = 0.0;
        readPicture(thrownPictures[i]);
    }

    stockCount = 0;
    zeroStep.init();
    hitMultiplier = 0;
}

// Pictures of every slot enter whatever the slot's state; syncPicturesInScene later drops those
// that should not show.
void AroundCubes::addToScene(fk_World* scene) {
    for (int i = 0; i < kSlots; ++i) {
        scene->addModel(&ringModels[i]);
        scene->addModel(&thrownModels[i]);
        ringPictures[i].addToScene(scene);
        thrownPictures[i].addToScene(scene);
    }
}

// --- every play frame ---

void AroundCubes::followPlayer(const fk_Vector& position) {
    ringHolder.glPlaceAt(position);
    throwHolder.glPlaceAt(position);
}

// Only the holder turns; the ring cubes go round because they are its children.
void AroundCubes::turnRing() { ringHolder.loFocus(kRingStep); }

void AroundCubes::updateThrown() {
    for (int i = 0; i < kSlots; ++i) {
        if (!thrown[i]) continue;
        // Local -z is the cube's forward after the glFocus in throwCube, so it flies straight at
        // the aimed point, and past it if nothing is hit.
        thrownModels[i].loMoveBy(0.0, 0.0, -kFlightStep);
        flightDistance[i] += kFlightStep;
    }
}

void AroundCubes::recallCubes() {
    // With steps of 3 the distance reads 399 after 133 frames and 402 after 134, so a flight ends
    // at the recall after its 134th step.
    for (int i = 0; i < kSlots; ++i)
        if (thrown[i] && flightDistance[i] > kFlightRange) endFlight(i);
}

bool AroundCubes::cubeHitTest(int slot, HitBox* enemyBox, fk_Vector* move) {
    if (slot < 0 || slot >= kSlots || !armed[slot]) return false;
    fk_Vector contact;
    if (!thrownBoxes[slot].sweepTest(enemyBox, move, &contact)) return false;
    // Set, not added: two hits before takeHitDamage still pay three times the rate only once.
    hitMultiplier = kHitMultiplier;
    endFlight(slot);
    return true;
}

double AroundCubes::takeHitDamage(double rate) {
    // With rate 10 after a hit the damage is 30; with no pending hit it is 0.
    const double damage = hitMultiplier * rate;
    hitMultiplier = 0;
    return damage;
}

void AroundCubes::updateStockDrawFlags() {
    // addStock changes no draw flags, so a newly lifted cube shows only once this runs.
    for (int i = 0; i < kSlots; ++i) ringModels[i].setDrawFlags(stocked[i] ? kShownFlags : 0u);
}

void AroundCubes::updateThrownDrawFlags() {
    // endFlight hides a finished cube at once, but a newly thrown cube shows only once this runs.
    for (int i = 0; i < kSlots; ++i) thrownModels[i].setDrawFlags(thrown[i] ? kShownFlags : 0u);
}

void AroundCubes::syncPicturesInScene(fk_World* scene) {
    for (int i = 0; i < kSlots; ++i) {
        // Removing every picture first means pictures whose slot changed state need no separate
        // tracking.
        ringPictures[i].removeFromScene(scene);
        thrownPictures[i].removeFromScene(scene);
        if (stocked[i]) ringPictures[i].addToScene(scene);
        if (thrown[i]) thrownPictures[i].addToScene(scene);
    }
}

void AroundCubes::placePictures() {
    for (int i = 0; i < kSlots; ++i) {
        // Pictures copy the cubes' global placement, so they take the ring's turn and each flight
        // without being parented.
        ringPictures[i].root.glPlaceAt(ringModels[i].getGlobalPosition());
        ringPictures[i].root.glVec(ringModels[i].getGlobalDirection());
        thrownPictures[i].root.glPlaceAt(thrownModels[i].getGlobalPosition());
        thrownPictures[i].root.glVec(thrownModels[i].getGlobalDirection());
    }
}

// --- keys ---

int AroundCubes::freeSlot() const {
    // A slot whose cube is still flying cannot take a new lift until its flight ends.
    for (int i = 0; i < kSlots; ++i)
        if (!stocked[i] && !thrown[i]) return i;
    return -1;
}

void AroundCubes::addStock() {
    // freeSlot still covers fewer than six stocked with the rest flying, for example four stocked
    // and two in flight.
    if (stockCount >= kSlots) return;
    const int slot = freeSlot();
    if (slot < 0) return;
    stocked[slot] = true;
    ++stockCount;
}

void AroundCubes::throwCube(const fk_Vector& target) {
    int slot = -1;
    for (int i = 0; i < kSlots && slot < 0; ++i)
        if (stocked[i] && !thrown[i]) slot = i;
    if (slot < 0) return;

    stocked[slot] = false;
    thrown[slot] = true;
    --stockCount;
    // The cube leaves from where it rests, above the player: the ring cube of the slot only
    // stops being drawn.
    thrownModels[slot].clearParent(true);
    // The cube is aimed at where the target is now; later moves of the target do not steer it.
    thrownModels[slot].glFocus(target);
    armed[slot] = true;
}

void AroundCubes::endFlight(int slot) {
    armed[slot] = false;
    thrown[slot] = false;
    // Hidden at once, without waiting for updateThrownDrawFlags.
    thrownModels[slot].setDrawFlags(0u);
    // The rest place comes from the holder's current position, so the cube returns beside the
    // player wherever the player now stands.
    thrownModels[slot].glPlaceAt(throwHolder.getPosition() + fk_Vector(0.0, kRestHeight, 0.0));
    thrownModels[slot].setParent(&throwHolder, true);
    flightDistance[slot] = 0.0;
}

void AroundCubes::clearStock() {
    // Flights end first, so flying cubes go back under the throw holder before the flags are
    // wiped.
    for (int i = 0; i < kSlots; ++i)
        if (thrown[i]) endFlight(i);
    for (int i = 0; i < kSlots; ++i) {
        stocked[i] = false;
        thrown[i] = false;
        armed[i] = false;
        flightDistance[i] = 0.0;
    }
    stockCount = 0;
}

void AroundCubes::reset() {
    clearStock();
    // The zero step is zeroed again along with the pending hit.
    zeroStep.init();
    hitMultiplier = 0;
}
