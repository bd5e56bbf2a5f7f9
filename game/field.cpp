/*
 * Builds the arena's 81 floor cubes with their hit boxes and pictures, plus the six background
 * panels, and resolves the player's steps against the floor. landingHitTest splits each step into
 * a horizontal and a vertical part and settles each one by sweeping against every cube until a
 * pass needs no correction. Cubes counted as hit are repainted, and the last one is remembered as
 * cubeUnderPlayer. isCubePresent with a negative index and takeCubeUnderPlayer act on that cube.
 * The present array they read and change is what updateDrawFlags shows until restoreCubes refills
 * it.
 */
#include "game/field.h"

#include "game/read_error.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "kit/shape/ifs_texture.h"

namespace {

constexpr double kCubeWidth = 45.0, kCubeHeight = 10.0, kCubeDepth = 45.0;
constexpr double kPanelSize = 4096.0;

// Columns 0 to 4 run toward +x and 5 to 8 toward -x. Cube 50 is column 5, row 5, at (-45, -5,
// -225); with height 10 its top lies at y = 0.
fk_Vector cubeCentre(int i) {
    const int column = i / 9, row = i % 9;
    const double x = column <= 4 ? 45.0 * column : -45.0 * (column - 4);
    return {x, -5.0, -45.0 * row};
}

struct Panel {
    int index;
    const char* path;
    fk_Vector position;
    fk_Vector focus;   // just beyond the centre, away from the arena
    int filter;
};

// In reading order: under, over, then the four sides.
const Panel kPanels[Field::kPanelCount] = {
    {0, "image/bg_under.png", {0, -1010, 0}, {0, -1025, 0}, FilterNearest},
    {5, "image/bg_over.png", {0, 3060, 0}, {0, 3080, 0}, FilterNearest},
    {1, "image/bg_side.png", {2048, 1024, 0}, {2050, 1024, 0}, FilterLinear},
    {2, "image/bg_side.png", {0, 1024, 2048}, {0, 1024, 2050}, FilterLinear},
    {3, "image/bg_side.png", {-2048, 1024, 0}, {-2050, 1024, 0}, FilterLinear},
    {4, "image/bg_side.png", {0, 1024, -2048}, {0, 1024, -2050}, FilterLinear},
};

void readPicture(CharacterModel& picture, const char* model) {
    const char* const joints = "field/floorcube.fkc";
    if (!picture.readMQO(model)) reportCharacterReadError(model);
    if (!picture.readFKC(joints)) reportCharacterReadError(joints);
}

}   // namespace

Field::Field() {
    // The floor is built before main sets the palette up, and hands palette materials out.
    fk_SetupMaterialPalette();
    for (int i = 0; i < kCubeCount; ++i) {
        cubeBoxes[i].setSize(kCubeWidth, kCubeHeight, kCubeDepth);
        cubeBoxes[i].setModel(&cubeModels[i]);
        cubeBlocks[i].setSize(kCubeWidth, kCubeHeight, kCubeDepth);
        cubeModels[i].setMaterial(paletteMaterial20);
    }
    for (int& p : present) p = 1;
    for (int i = 0; i < kCubeCount; ++i) cubeModels[i].glPlaceAt(cubeCentre(i));
    for (int i = 0; i < kCubeCount; ++i) {
        cubeModels[i].setShape(&cubeBlocks[i]);
        cubeModels[i].setSmoothShading(true);
    }
    // Every floor cube reads the same model file; only the red start picture differs.
    for (CharacterModel& picture : cubePictures) readPicture(picture, "field/floorcube.mqo");
    readPicture(redCubePicture, "field/floorcube_red.mqo");
    zeroStep.init();

    // A side panel whose picture fails is left without shape. The four sides are placed
    // together once the last of them has been read.
    for (const Panel& p : kPanels) {
        fk_RectTexture& texture = panelTextures[p.index];
        const bool read = texture.loadPNG(p.path);
        if (!read) reportMediaReadError(p.path);
        const bool side = p.index >= 1 && p.index <= 4;
        // The under and over panels get their shape, size and filter even when their read fails.
        if (read || !side) {
            texture.setRectSize(kPanelSize, kPanelSize);
            texture.setFilter(p.filter);
            texture.setCombineMode(CombineReplace);
            panelModels[p.index].setShape(&texture);
        }
        if (!side) {
            panelModels[p.index].glPlaceAt(p.position);
            panelModels[p.index].glFocus(p.focus);
        } else if (p.index == 4 && read) {
            // Runs only when panel 4, the last entry, reads. It places sides 1 to 3 whether or not
            // their own reads succeeded; if panel 4 fails, no side is placed.
            for (const Panel& s : kPanels) {
                if (s.index < 1 || s.index > 4) continue;
                panelModels[s.index].glPlaceAt(s.position);
                panelModels[s.index].glFocus(s.focus);
            }
        }
    }
}

void Field::addToScene(fk_World* scene) {
    for (fk_Model& model : cubeModels) scene->addModel(&model);
    for (fk_Model& model : panelModels) scene->addModel(&model);
    for (CharacterModel& picture : cubePictures) picture.addToScene(scene);
    redCubePicture.addToScene(scene);
}

int Field::settle(HitBox* playerBox, fk_Vector* part, bool* heightCorrected) {
    int passes = 0;
    while (passes < kMaxPasses) {
        ++passes;
        fk_Vector correction;
        for (int i = 0; i < kCubeCount; ++i) {
            // The move includes corrections already found in this pass, so a cube later in index
            // order sees the player already pushed back by earlier ones.
            const fk_Vector move = *part + correction;
            fk_Vector out;
            // Every cube is swept, taken ones too: the sweep keeps each box's memory of how it
            // last met the player.
            if (cubeBoxes[i].sweepTest(playerBox, &move, &out) && present[i] > 0) {
                // Subtracted, so an out of (0, -2, 0) adds 2 to the move's height.
                correction -= out;
                cubeModels[i].setMaterial(paletteMaterial14);
                // Later hits overwrite it, so the highest index counted in the last correcting
                // pass is kept.
                cubeUnderPlayer = i;
            }
        }
        // Only ever set here; landingHitTest starts it at false for both groups.
        if (correction.y != 0.0) *heightCorrected = true;
        *part += correction;
        // The pass that corrects nothing still counts, so a step meeting no cube reports 1 pass.
        if (correction.isZero()) break;
    }
    return passes;
}

bool Field::landingHitTest(HitBox* playerBox, fk_Vector* step) {
    fk_Vector horizontal(step->x, 0.0, step->z);
    fk_Vector vertical(0.0, step->y, 0.0);
    bool answer = false;
    // Reset before the sweeps, so a step that meets no present cube leaves kNoCube.
    cubeUnderPlayer = kNoCube;
    for (fk_Model& model : cubeModels) model.setMaterial(paletteMaterial23);
    // Each part is swept from the player's present placement: the vertical sweep does not include
    // the horizontal move.
    horizontalPasses = settle(playerBox, &horizontal, &answer);
    verticalPasses = settle(playerBox, &vertical, &answer);
    *step = horizontal + vertical;
    return answer;
}

int Field::isCubePresent(int index) const {
    // Any negative index, not only -1, reads the cube under the player.
    if (index < 0) return cubeUnderPlayer == kNoCube ? 0 : present[cubeUnderPlayer];
    if (index >= kCubeCount) return 0;
    return present[index];
}

void Field::takeCubeUnderPlayer(fk_World* scene) {
    // The red start picture leaves on the first take of any cube, not only cube 0.
    if (cubeUnderPlayer == kNoCube || present[cubeUnderPlayer] == 0) return;
    present[cubeUnderPlayer] = 0;
    redCubePicture.removeFromScene(scene);
}

void Field::updateDrawFlags() {
    // A taken cube draws nothing, but its box is still swept in settle.
    for (int i = 0; i < kCubeCount; ++i)
        cubeModels[i].setDrawFlags(present[i] != 0 ? static_cast<unsigned int>(DrawFaces) : 0u);
}

void Field::restoreCubes() {
    // Materials and cubeUnderPlayer stay as the last landing test left them.
    for (int& p : present) p = 1;
}
