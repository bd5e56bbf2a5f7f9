/*
 * Writes the whole data set as a fixed sequence of steps after creating the root. The first
 * failing step stops the run, and its name is given back.
 */
#include "tools/data_set.h"

#include "tools/character_files.h"
#include "tools/file_output.h"

bool writeCharacters(const std::string& root) {
    // Both characters are attempted even when the first fails.
    bool ok = writeRigFiles(root + "/vevodi", "vevodi.mqo", "vevodi_setup.fkc", buildPlayerRig(), playerTextures());
    ok = writeRigFiles(root + "/dadizid", "DadIzid_third.mqo", "dadizid.fkc", buildEnemyRig(), enemyTextures()) && ok;
    return ok;
}

bool writeFieldPictures(const std::string& root) {
    // The field folder gets the plain floor's model, joint file and texture, then the red marker's
    // model with no joint file and no textures.
    bool ok = writeRigFiles(root + "/field", "floorcube.mqo", "floorcube.fkc", buildFloorRig(false), floorTextures());
    // The red cube's model shares the joint file of the others.
    ok = writeRigFiles(root + "/field", "floorcube_red.mqo", "", buildFloorRig(true), {}) && ok;
    ok = writeRigFiles(root + "/quorvane_graph", "aroundcube.mqo", "aroundcube.fkc", buildAroundCubeRig(),
                       aroundCubeTextures()) &&
         ok;
    return ok;
}

bool writeDataSet(const std::string& root, std::string& failed) {
    if (!makeFolders(root)) {
        // When the root itself cannot be made, failed holds the path; otherwise it holds a step's
        // name.
        failed = root;
        return false;
    }
    struct Step {
        const char* name;
        bool (*write)(const std::string&);
    };
    const Step steps[] = {
        {"the characters", writeCharacters},
        {"the floor pictures", writeFieldPictures},
        {"the backgrounds", writeBackgrounds},
        {"the display pictures", writeHudPictures},
        {"the music", writeMusic},
        {"the sound effects", writeEffects},
    };
    // Steps run in table order, and those after a failure are not attempted.
    for (const Step& s : steps)
        if (!s.write(root)) {
            failed = s.name;
            return false;
        }
    return true;
}
