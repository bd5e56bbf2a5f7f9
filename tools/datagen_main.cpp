// quorvane_datagen: writes the game's whole data set into the folder given on the command
// line: characters, floor and circling-cube pictures, background and display pictures, music
// and sound effects. Deterministic: the same generator writes the same bytes.
//
//   quorvane_datagen OUTPUT_FOLDER             the data set
//   quorvane_datagen --preview PREVIEW_FOLDER  pictures of the characters in their motions

#include <cstdio>
#include <string>

#include "tools/character_files.h"
#include "tools/data_set.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--preview") {
        std::string out = argv[2];
        bool ok = writeRigPreviews(out, "vevodi", buildPlayerRig(), playerTextures(), 45);
        ok = writeRigPreviews(out, "dadizid", buildEnemyRig(), enemyTextures(), 120) && ok;
        ok = writeRigPreviews(out, "aroundcube", buildAroundCubeRig(), aroundCubeTextures(), 10) && ok;
        if (!ok) std::fprintf(stderr, "quorvane_datagen: could not write the previews into %s\n", out.c_str());
        return ok ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_datagen OUTPUT_FOLDER | --preview PREVIEW_FOLDER\n");
        return 2;
    }
    std::string failed;
    if (!writeDataSet(argv[1], failed)) {
        std::fprintf(stderr, "quorvane_datagen: could not write %s\n", failed.c_str());
        return 1;
    }
    return 0;
}
