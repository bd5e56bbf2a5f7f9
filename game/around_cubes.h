#pragma once

#include "characters/character_model.h"
#include "game/hit_box.h"
#include "kit/math/vector.h"
#include "kit/scene/model.h"
#include "kit/shape/block.h"

class fk_World;

// The player's stock of lifted floor cubes and the cubes thrown from it, in six slots. A slot is
// free, stocked (its ring cube circles the player) or flying (its thrown cube flies straight at
// the point where the target was when thrown), never stocked and flying at once. Slots are taken
// lowest index first: a lift takes the lowest slot neither stocked nor flying, a throw the
// lowest stocked one. A flight ends on a hit, past 400 units, or when the stock is cleared; the
// cube then rests again 16 above the throw holder, free for the next lift.
class AroundCubes {
public:
    static constexpr int kSlots = 6;
    static constexpr double kCubeSize = 8.0;
    // A thrown cube rests this far above the throw holder and starts its flights there.
    static constexpr double kRestHeight = 16.0;
    static constexpr double kFlightStep = 3.0;
    static constexpr double kFlightRange = 400.0;
    static constexpr int kHitMultiplier = 3;

    // Both holders at the position; reads the twelve cube pictures, with a message for each
    // file that fails.
    explicit AroundCubes(const fk_Vector& position);
    AroundCubes(const AroundCubes&) = delete;
    AroundCubes& operator=(const AroundCubes&) = delete;

    // The ring model, thrown model and both pictures of every slot; the holders never enter.
    void addToScene(fk_World* scene);

    // --- every play frame ---
    // Both holders to the position (global); what hangs under them moves along.
    void followPlayer(const fk_Vector& position);
    // One step of the ring about its up axis, toward its own right: atan 0.07, about 4 degrees,
    // so about 90 frames a turn.
    void turnRing();
    // Every flying cube 3 along its direction.
    void updateThrown();
    // Ends every flight that has gone past 400 units.
    void recallCubes();
    // The slot's flying cube against the enemy's box, moved by move (the zero step makes this a
    // plain overlap test). On a hit the flight ends, the multiplier becomes 3 and the answer is
    // true; a slot that is not flying, or outside 0 to 5, answers false and changes nothing.
    bool cubeHitTest(int slot, HitBox* enemyBox, fk_Vector* move);
    // The multiplier times the rate; the multiplier is 0 afterwards, so each hit is paid once.
    double takeHitDamage(double rate);
    // Ring model i shows (draw flags 7) while slot i is stocked, else draws nothing.
    void updateStockDrawFlags();
    // Thrown model i shows (draw flags 7) while slot i is flying, else draws nothing.
    void updateThrownDrawFlags();
    // Takes all twelve pictures out of the scene, then enters the ring pictures of stocked
    // slots and the thrown pictures of flying ones.
    void syncPicturesInScene(fk_World* scene);
    // Each picture's root where its cube is seen, turned the way the cube faces.
    void placePictures();

    // --- keys ---
    // The lowest free slot becomes stocked. Nothing with six stocked, nor when every slot not
    // stocked is flying.
    void addStock();
    // The lowest stocked slot starts a flight from its rest place toward the target (global);
    // nothing with an empty stock.
    void throwCube(const fk_Vector& target);
    // Every flight ends, every slot is free.
    void clearStock();

    // As clearStock, and no hit is left to pay.
    void reset();

    // --- queries ---
    int getStockCount() const { return stockCount; }
    // The move that stays (0, 0, 0), for tests that must not move anything.
    fk_Vector* getZeroStep() { return &zeroStep; }
    int getHitMultiplier() const { return hitMultiplier; }
    // Slot queries take 0 to 5.
    bool isStocked(int slot) const { return stocked[slot]; }
    bool isThrown(int slot) const { return thrown[slot]; }
    bool isArmed(int slot) const { return armed[slot]; }
    double getFlightDistance(int slot) const { return flightDistance[slot]; }
    const fk_Model& getRingHolder() const { return ringHolder; }
    const fk_Model& getThrowHolder() const { return throwHolder; }
    const fk_Model& getRingModel(int slot) const { return ringModels[slot]; }
    const fk_Model& getThrownModel(int slot) const { return thrownModels[slot]; }
    const CharacterModel& getRingPicture(int slot) const { return ringPictures[slot]; }
    const CharacterModel& getThrownPicture(int slot) const { return thrownPictures[slot]; }
    // Where slot i's ring cube hangs in the ring holder's frame: a hexagon of radius about 20.
    static fk_Vector ringOffset(int slot);

private:
    // The lowest slot that is neither stocked nor flying, or -1.
    int freeSlot() const;
    // Back to rest 16 above the throw holder and under it, drawing nothing, unarmed.
    void endFlight(int slot);

    // Destroyed in reverse: pictures and boxes before the models, models before their blocks.
    fk_Model ringHolder;
    fk_Block ringBlocks[kSlots];
    fk_Model ringModels[kSlots];
    fk_Model throwHolder;
    fk_Block thrownBlocks[kSlots];
    fk_Model thrownModels[kSlots];
    HitBox thrownBoxes[kSlots];
    CharacterModel ringPictures[kSlots];
    CharacterModel thrownPictures[kSlots];
    bool stocked[kSlots];
    bool thrown[kSlots];
    int stockCount;
    bool armed[kSlots];   // set and cleared together with thrown
    double flightDistance[kSlots];
    fk_Vector zeroStep;
    int hitMultiplier;
};
