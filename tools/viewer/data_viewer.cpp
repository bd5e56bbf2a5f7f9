// quorvane_dataview: shows the generated data set the way the game stages it, for looking at
// the characters in their motions under Xvfb without playing: the 9 x 9 floor of blocks with
// its pictures, the six background panels, the player on his starting cube facing the enemy,
// the enemy on the floor's middle, lit as the game lights its scene.
//
//   quorvane_dataview DATA_FOLDER [PLAYER_MOTION ENEMY_MOTION FRAMES [VIEW]]
//
// The characters play their motions (numbers as start-up gives them) for FRAMES frames and
// then hold. VIEW 0 looks over the player's shoulder at the enemy as the game's camera does,
// 1 at the player's front from the enemy's side, 2 at both from the player's right. The window
// stays open until closed.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "characters/character_model.h"
#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"
#include "kit/shape/rect_texture.h"
#include "kit/window/window.h"

namespace {

const char* const kPlayerMotions[] = {"neutralpose", "walk_front", "walk_back", "walk_right",
                                      "walk_left",   "jump_rize",  "jump_spin", "jump_fall",
                                      "attack01",    "attack01",   "throw",     "damage"};
const char* const kEnemyMotions[] = {"neutralpose", "jojo01", "jojo01_roop", "jojo01_back"};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvane_dataview DATA_FOLDER [PLAYER_MOTION ENEMY_MOTION FRAMES [VIEW]]\n");
        return 2;
    }
    const std::string data = std::string(argv[1]) + "/";
    const int playerMotion = argc > 2 ? std::atoi(argv[2]) : 0;
    const int enemyMotion = argc > 3 ? std::atoi(argv[3]) : 0;
    const int frames = argc > 4 ? std::atoi(argv[4]) : 1;
    const int view = argc > 5 ? std::atoi(argv[5]) : 0;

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
        cubes[i].setMaterial(paletteMaterial23);
        cubes[i].glPlaceAt(columnX[i / 9], -5, -45.0 * (i % 9));
        scene.addModel(&cubes[i]);
    }
    CharacterModel rim, marker, player, enemy;
    rim.readMQO(data + "field/floorcube.mqo");
    rim.readFKC(data + "field/floorcube.fkc");
    marker.readMQO(data + "field/floorcube_red.mqo");
    marker.readFKC(data + "field/floorcube.fkc");

    // The background box.
    fk_RectTexture panels[6];
    fk_Model panelModels[6];
    const char* pictures[6] = {"bg_under", "bg_side", "bg_side", "bg_side", "bg_side", "bg_over"};
    const double place[6][3] = {{0, -1010, 0}, {2048, 1024, 0}, {0, 1024, 2048}, {-2048, 1024, 0}, {0, 1024, -2048}, {0, 3060, 0}};
    const double focus[6][3] = {{0, -1025, 0}, {2050, 1024, 0}, {0, 1024, 2050}, {-2050, 1024, 0}, {0, 1024, -2050}, {0, 3080, 0}};
    for (int k = 0; k < 6; ++k) {
        panels[k].loadPNG(data + "image/" + pictures[k] + ".png");
        panels[k].setRectSize(4096, 4096);
        panels[k].setFilter(1);
        panels[k].setCombineMode(1);
        panelModels[k].setShape(&panels[k]);
        panelModels[k].glPlaceAt(place[k][0], place[k][1], place[k][2]);
        panelModels[k].glFocus(focus[k][0], focus[k][1], focus[k][2]);
        scene.addModel(&panelModels[k]);
    }

    bool ok = player.readMQO(data + "vevodi/vevodi.mqo") && player.readFKC(data + "vevodi/vevodi_setup.fkc");
    for (const char* m : kPlayerMotions) ok = player.readFKM(data + "vevodi/vevodi_" + m + ".fkm") && ok;
    ok = enemy.readMQO(data + "dadizid/DadIzid_third.mqo") && enemy.readFKC(data + "dadizid/dadizid.fkc") && ok;
    for (const char* m : kEnemyMotions) ok = enemy.readFKM(data + "dadizid/dadizid_" + m + ".fkm") && ok;
    if (!ok) std::fprintf(stderr, "quorvane_dataview: a character file did not read\n");

    // Placed as the play frame places them: each root turned so that its -z points away from
    // the opponent, standing on the bottom face of its body box.
    player.root.glVec(0, 0, 1);
    player.root.glPlaceAt(0, 0, 0);
    enemy.root.glVec(0, 0, -1);
    enemy.root.glPlaceAt(0, 0, -180);
    for (int f = 0; f < frames; ++f) {
        player.advanceMotion(playerMotion);
        enemy.advanceMotion(enemyMotion);
    }

    fk_Model camera;
    if (view == 1) {
        camera.glPlaceAt(70, 60, -90);
        camera.glFocus(0, 35, -40);
    } else if (view == 2) {
        camera.glPlaceAt(-140, 45, -60);
        camera.glFocus(0, 35, -70);
    } else {
        camera.glPlaceAt(25, 75, 110);
        camera.glFocus(0, 40, -120);
    }
    scene.setCamera(&camera);
    scene.addModel(&lightModel);
    scene.setBlending(true);
    rim.addToScene(&scene);
    marker.addToScene(&scene);
    player.addToScene(&scene);
    enemy.addToScene(&scene);
    window.attachScene(&scene);
    top.show();
    while (Fl::first_window()) {
        window.requestFrame(true);
        Fl::wait(0.05);
    }
    return 0;
}
