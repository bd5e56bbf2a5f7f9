#pragma once

#include "characters/character_model.h"
#include "game/hit_box.h"
#include "kit/math/vector.h"
#include "kit/scene/model.h"
#include "kit/shape/block.h"
#include "kit/shape/rect_texture.h"

class fk_World;

// The arena: a floor of 9 x 9 cubes, 45 wide, 10 high and 45 deep, whose top faces lie at
// y = 0, inside a box of six background panels about 4096 on a side.
//
// Cube i stands in column i / 9 and row i % 9: its centre is at x = 45 c for columns 0 to 4 and
// x = -45 (c - 4) for columns 5 to 8, y = -5, z = -45 r. Cube 0 lies under the player's start,
// cube 4 in the middle of the near column.
//
// Each cube is present until the player lifts it, and then leaves a hole until restoreCubes.
// The 82 floor pictures (one per cube and the red start marker) keep the kit's default
// placement: their model and joint files place them, not the cube they belong to.
class Field {
public:
    static constexpr int kCubeCount = 81;
    static constexpr int kPanelCount = 6;
    // The index isCubePresent takes for the cube under the player.
    static constexpr int kCubeUnderPlayer = -1;
    // cubeUnderPlayer when the last landing test counted no cube.
    static constexpr int kNoCube = -9999;
    // Most passes of each of the landing test's two groups. Real landings settle within a dozen;
    // a contact that keeps making tiny corrections stops here, with the step as its last pass
    // left it.
    static constexpr int kMaxPasses = 64;

    // Builds the cubes, reads the 82 pictures and the background pictures (paths relative to
    // the working folder), one message per failing read; construction goes on after each.
    Field();
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // Enters the 81 cube models, the 6 panel models, then the 81 cube pictures and the red
    // picture, each group in index order. Entering again only moves them to the end of the
    // scene's lists.
    void addToScene(fk_World* scene);

    // Sweeps the player's box along the step against every cube and cuts the step in place so
    // that the player stops against the present ones: horizontal passes first, then vertical
    // passes, each group repeated until a pass corrects nothing (at most kMaxPasses). Cubes
    // counted as hit turn red, all others green; the last one counted becomes the cube under
    // the player. True when some correction had a height component. The player's model is
    // displaced during the sweeps and put back.
    bool landingHitTest(HitBox* playerBox, fk_Vector* step);

    // Whether cube index is present (1) or taken (0). A negative index (kCubeUnderPlayer) stands
    // for the cube under the player (0 when there is none); an index of 81 or more answers 0.
    int isCubePresent(int index) const;
    // Takes the cube under the player, when there is one and it is present, and takes the red
    // start picture out of the scene (the taken cube's own picture stays).
    void takeCubeUnderPlayer(fk_World* scene);
    // Faces (4) for present cubes, nothing (0) for taken ones.
    void updateDrawFlags();
    // Every cube present again; nothing else changes (the red picture comes back with the next
    // addToScene).
    void restoreCubes();

    // --- members, in construction order (destroyed in reverse) ---
    fk_Block cubeBlocks[kCubeCount];
    fk_Model cubeModels[kCubeCount];
    HitBox cubeBoxes[kCubeCount];   // each following its cube model; the enemy and tests sweep copies
    CharacterModel cubePictures[kCubeCount];
    CharacterModel redCubePicture;
    // 0 under the floor, 1 to 4 the sides (+x, +z, -x, -z), 5 over the floor.
    fk_RectTexture panelTextures[kPanelCount];
    fk_Model panelModels[kPanelCount];
    int present[kCubeCount];
    int cubeUnderPlayer = kNoCube;
    fk_Vector zeroStep;   // stays (0, 0, 0): the movement of a plain overlap test

    // Passes each group of the last landing test ran (0 before the first test).
    int horizontalPasses = 0;
    int verticalPasses = 0;

private:
    // Sweeps the player along *part against every cube, pass after pass, adding each pass's
    // correction to *part; answers the number of passes run. *heightCorrected becomes true when
    // a correction had a height component.
    int settle(HitBox* playerBox, fk_Vector* part, bool* heightCorrected);
};
