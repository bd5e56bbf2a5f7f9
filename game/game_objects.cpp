/*
 * Places the game's light and wires the record's windows and scene: each constructor picks the
 * keyboard the game polls, start-up calls enterScene to build the first picture, and showWindows
 * displays the windows afterward.
 */
#include "game/game_objects.h"

#include "kit/scene/material.h"

void setUpLight(fk_Model& lightModel, fk_Light& light) {
    lightModel.setShape(&light);
    lightModel.setMaterial(paletteMaterial36);
    lightModel.getMaterial()->setAmbientDiffuse(1.0, 1.0, 1.0);
    lightModel.glPlaceAt(0.0, 0.0, 0.0);
    lightModel.glFocus(0.5, -1.0, 0.0);
}

GameObjects::GameObjects(std::ostream& startupLog) : timingLog(startupLog), keys(sceneWindow) {}

GameObjects::GameObjects(std::ostream& startupLog, KeySource keyboard) : timingLog(startupLog), keys(keyboard) {}

void GameObjects::showWindows() {
    sceneWindow.attachScene(&scene);
    topWindow.show();
    sceneWindow.show();
}

void GameObjects::enterScene() {
    // The camera must be set before the display's sprites are bound to the window in
    // hud.addToScene.
    scene.setCamera(camera.getCameraModel());
    scene.addModel(&lightModel);
    scene.setBlending(true);
    hud.addToScene(&scene, &sceneWindow);
}
