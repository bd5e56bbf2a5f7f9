// quorvane_dataview: shows the generated data set the way the game stages it, for looking at
// the characters in their motions under Xvfb without playing: the 9 x 9 floor of blocks with
// its pictures, the six background panels, the player on his starting cube facing the enemy,
// the enemy on the floor's middle, both with their shadows, lit as the game lights its scene.
//
//   quorvane_dataview DATA_FOLDER [PLAYER_MOTION ENEMY_MOTION FRAMES [VIEW [TAKEN]]]
//
// The characters play their motions (numbers as start-up gives them) for FRAMES frames and
// then hold. VIEW is one of
//   0  over the player's shoulder at the enemy,
//   1  at the player's front from the enemy's side,
//   2  at both from the player's left (x -140),
//   3  where the game's camera stands behind the player (its view straight behind),
//   4  where the game's camera stands in its view behind and to the left,
//   5  the floor from straight above,
//   or six numbers "EX,EY,EZ,TX,TY,TZ": the eye and the point it looks at.
// TAKEN lists floor cubes ("4,13,14") to show as lifted: their blocks are not drawn, and the red
// start marker is gone, as it leaves with the first lifted cube. The cube under the player is
// red while present, as the landing test paints it. While the player plays his throw, the thrown
// cube flies as the game throws it in the motion's first frame: from 16 above his body's centre
// toward the enemy's centre, 3 units a frame. The window stays open until closed.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "characters/character_model.h"
#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"
#include "kit/shape/prism.h"
#include "kit/shape/rect_texture.h"
#include "kit/window/window.h"

namespace {

const char* const kPlayerMotions[] = {"neutralpose", "walk_front", "walk_back", "walk_right", "walk_left", "jump_rize",
                                      "jump_spin",   "jump_fall",  "attack01",  "attack01",   "throw",     "damage"};
const char* const kEnemyMotions[] = {"neutralpose", "jojo01", "jojo01_roop", "jojo01_back"};

// The numbers of a comma-separated list.
std::vector<double> numbers(const char* text) {
    std::vector<double> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(std::atof(item.c_str()));
    return out;
}

// The game camera's resting place for the player at p looking along d (away from the enemy at
// e): the offset of the chosen view along the camera's own axes, raised and pulled back while
// the enemy is above the player, aimed 50 below the enemy's centre, where its look-at point
// settles.
void placeGameCamera(fk_Model& camera, int viewMode, const fk_Vector& p, const fk_Vector& d, const fk_Vector& e) {
    camera.glPlaceAt(p);
    camera.glVec(d);
    if (viewMode == 0) {
        camera.loMoveBy(-250, 90, -200);
    } else {
        camera.loMoveBy(0, 60, -300);
    }
    if (e.y > p.y) {
        const double h = e.y - p.y;
        camera.loMoveBy(0, 0.25 * h, -2 * h);
    }
    camera.glFocus(e.x, e.y - 50, e.z);
    camera.glUpvec(0, 1, 0);
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: quorvane_dataview DATA_FOLDER [PLAYER_MOTION ENEMY_MOTION FRAMES [VIEW [TAKEN]]]\n");
        return 2;
    }
    const std::string data = std::string(argv[1]) + "/";
    const int playerMotion = argc > 2 ? std::atoi(argv[2]) : 0;
    const int enemyMotion = argc > 3 ? std::atoi(argv[3]) : 0;
    const int frames = argc > 4 ? std::atoi(argv[4]) : 1;
    std::vector<double> view = argc > 5 ? numbers(argv[5]) : std::vector<double>{};
    if (view.empty()) view = {0};   // no numbers given: the first fixed view
    bool taken[81] = {};
    bool anyTaken = false;
    if (argc > 6)
        for (double i : numbers(argv[6]))
            if (i >= 0 && i < 81) taken[static_cast<int>(i)] = anyTaken = true;

    Fl_Window top(800, 450, "Quorvane data view");
    fk_Model lightModel;
    fk_Light light;
    fk_World scene;
    fk_Window window(0, 0, 800, 450);
    top.end();

    fk_SetupMaterialPalette();
    lightModel.setShape(&light);
    lightModel.setMaterial(paletteMaterial36);
    lightModel.getMaterial()->setAmbientDiffuse(1, 1, 1);
    lightModel.glPlaceAt(0, 0, 0);
    lightModel.glFocus(0.5, -1.0, 0.0);

    // The floor: 81 blocks at the game's places, its pictures at the origin.
    static fk_Block blocks[81];
    static fk_Model cubes[81];
    const double columnX[9] = {0, 45, 90, 135, 180, -45, -90, -135, -180};
    for (int i = 0; i < 81; ++i) {
        blocks[i].setSize(45, 10, 45);
        cubes[i].setShape(&blocks[i]);
        cubes[i].setSmoothShading(true);
        cubes[i].setMaterial(i == 0 ? paletteMaterial14 : paletteMaterial23);
        cubes[i].glPlaceAt(columnX[i / 9], -5, -45.0 * (i % 9));
        if (taken[i]) cubes[i].setDrawFlags(0);
        scene.addModel(&cubes[i]);
    }

    // The background box.
    fk_RectTexture panels[6];
    fk_Model panelModels[6];
    const char* pictures[6] = {"bg_under", "bg_side", "bg_side", "bg_side", "bg_side", "bg_over"};
    const int filters[6] = {0, 1, 1, 1, 1, 0};
    const double place[6][3] = {{0, -1010, 0},    {2048, 1024, 0},  {0, 1024, 2048},
                                {-2048, 1024, 0}, {0, 1024, -2048}, {0, 3060, 0}};
    const double focus[6][3] = {{0, -1025, 0},    {2050, 1024, 0},  {0, 1024, 2050},
                                {-2050, 1024, 0}, {0, 1024, -2050}, {0, 3080, 0}};
    for (int k = 0; k < 6; ++k) {
        if (!panels[k].loadPNG(data + "image/" + pictures[k] + ".png"))
            std::fprintf(stderr, "quorvane_dataview: %s.png did not read\n", pictures[k]);
        panels[k].setRectSize(4096, 4096);
        panels[k].setFilter(filters[k]);
        panels[k].setCombineMode(1);
        panelModels[k].setShape(&panels[k]);
        panelModels[k].glPlaceAt(place[k][0], place[k][1], place[k][2]);
        panelModels[k].glFocus(focus[k][0], focus[k][1], focus[k][2]);
        scene.addModel(&panelModels[k]);
    }

    // The shadows: flat discs 0.1 high on the floor's top under each body.
    fk_Prism playerShadowShape(20, 7.5, 7.5, 0.1), enemyShadowShape(20, 60, 60, 0.1);
    fk_Model playerShadow, enemyShadow;
    playerShadow.setShape(&playerShadowShape);
    enemyShadow.setShape(&enemyShadowShape);
    for (fk_Model* s : {&playerShadow, &enemyShadow}) {
        s->setMaterial(paletteMaterial40);
        s->glVec(0, 1, 0);
        scene.addModel(s);
    }
    playerShadow.glPlaceAt(0, 0, 0);
    enemyShadow.glPlaceAt(0, 0, -180);

    CharacterModel cubePictures[81], marker, player, enemy, thrownPicture;
    bool ok = true;
    for (CharacterModel& c : cubePictures)
        ok = c.readMQO(data + "field/floorcube.mqo") && c.readFKC(data + "field/floorcube.fkc") && ok;
    ok = marker.readMQO(data + "field/floorcube_red.mqo") && marker.readFKC(data + "field/floorcube.fkc") && ok;
    ok = player.readMQO(data + "vevodi/vevodi.mqo") && player.readFKC(data + "vevodi/vevodi_setup.fkc") && ok;
    for (const char* m : kPlayerMotions) ok = player.readFKM(data + "vevodi/vevodi_" + m + ".fkm") && ok;
    ok = enemy.readMQO(data + "dadizid/DadIzid_third.mqo") && enemy.readFKC(data + "dadizid/dadizid.fkc") && ok;
    for (const char* m : kEnemyMotions) ok = enemy.readFKM(data + "dadizid/dadizid_" + m + ".fkm") && ok;
    ok = thrownPicture.readMQO(data + "quorvane_graph/aroundcube.mqo") &&
         thrownPicture.readFKC(data + "quorvane_graph/aroundcube.fkc") && ok;
    if (!ok) std::fprintf(stderr, "quorvane_dataview: a character file did not read\n");

    // Placed as the play frame places them: each root turned so that its -z points away from
    // the opponent, standing on the bottom face of its body box.
    player.root.glVec(0, 0, 1);
    player.root.glPlaceAt(0, 0, 0);
    enemy.root.glVec(0, 0, -1);
    enemy.root.glPlaceAt(0, 0.1, -180);
    for (int f = 0; f < frames; ++f) {
        player.advanceMotion(playerMotion);
        enemy.advanceMotion(enemyMotion);
    }
    // The throw frame plays the throw's first two frames and moves the cube once.
    const bool throwing = playerMotion == 10;
    fk_Block thrownBlock(8, 8, 8);
    fk_Model thrownCube;
    thrownCube.setShape(&thrownBlock);
    thrownCube.setMaterial(paletteMaterial37);
    thrownCube.setDrawFlags(7);
    thrownCube.glPlaceAt(0, 22.5 + 16, 0);
    thrownCube.glFocus(0, 60.1, -180);
    for (int f = 1; f < frames; ++f) thrownCube.loMoveBy(0, 0, -3);
    thrownPicture.root.glVec(thrownCube.getDirection());
    thrownPicture.root.glPlaceAt(thrownCube.getPosition());

    fk_Model camera;
    const int fixed = view.size() == 6 ? -1 : static_cast<int>(view[0]);
    if (fixed < 0) {
        camera.glPlaceAt(view[0], view[1], view[2]);
        camera.glFocus(view[3], view[4], view[5]);
        camera.glUpvec(0, 1, 0);
    } else if (fixed == 1) {
        camera.glPlaceAt(70, 60, -90);
        camera.glFocus(0, 35, -40);
    } else if (fixed == 2) {
        camera.glPlaceAt(-140, 45, -60);
        camera.glFocus(0, 35, -70);
    } else if (fixed == 3 || fixed == 4) {
        // The player's body stands 22.5 above the floor, the enemy's 60.1.
        placeGameCamera(camera, fixed == 4 ? 0 : 1, fk_Vector(0, 22.5, 0), fk_Vector(0, 0, 1),
                        fk_Vector(0, 60.1, -180));
    } else if (fixed == 5) {
        camera.glPlaceAt(0, 520, -180);
        camera.glFocus(0, 0, -180);
        camera.glUpvec(0, 0, -1);
    } else {
        camera.glPlaceAt(25, 75, 110);
        camera.glFocus(0, 40, -120);
    }
    scene.setCamera(&camera);
    scene.addModel(&lightModel);
    scene.setBlending(true);
    for (CharacterModel& c : cubePictures) c.addToScene(&scene);
    if (!anyTaken) marker.addToScene(&scene);
    player.addToScene(&scene);
    enemy.addToScene(&scene);
    if (throwing) {
        scene.addModel(&thrownCube);
        thrownPicture.addToScene(&scene);
    }
    window.attachScene(&scene);
    top.show();
    while (Fl::first_window()) {
        window.requestFrame(true);
        Fl::wait(0.05);
    }
    return 0;
}
