// The generator's own contracts: its rotations are the kit's, and the data set is the same
// byte for byte on every run, so the build's data folder is exactly what the generator writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "kit/math/quaternion.h"
#include "tests/tools/data_folder.h"
#include "tools/data_set.h"
#include "tools/file_output.h"
#include "tools/geometry.h"

namespace {

// Version 0.2 motion files carry the quaternion the generator computes from the same angles
// that versions 0.3 and 0.31 write; both must give the kit's rotation.
TEST(Datagen, JointRotationsAreTheKitsEulerRotations) {
    struct Case {
        double head, pitch, bank;
    };
    const Case cases[] = {{0, 0, 0},        {1.2, 0, 0},  {0, -0.7, 0},    {0, 0, 2.5},
                          {0.3, 2.6, -0.4}, {4.19, 0, 0}, {0, 5.06, 0.14}, {-2.0, 1.0, 3.0}};
    for (const Case& c : cases) {
        Quat mine = eulerRotation(Euler{c.head, c.pitch, c.bank});
        fk_Quaternion kit;
        kit.setEuler(c.head, c.pitch, c.bank);
        EXPECT_NEAR(mine.s, kit.s, 1e-12) << c.head << " " << c.pitch << " " << c.bank;
        EXPECT_NEAR(mine.x, kit.v.x, 1e-12);
        EXPECT_NEAR(mine.y, kit.v.y, 1e-12);
        EXPECT_NEAR(mine.z, kit.v.z, 1e-12);
    }
}

void listFiles(const std::string& root, const std::string& sub, std::vector<std::string>& out) {
    DIR* dir = opendir((root + "/" + sub).c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string rel = sub.empty() ? name : sub + "/" + name;
        struct stat st {};
        stat((root + "/" + rel).c_str(), &st);
        if (S_ISDIR(st.st_mode)) listFiles(root, rel, out);
        else out.push_back(rel);
    }
    closedir(dir);
    std::sort(out.begin(), out.end());
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Datagen, AFreshRunWritesTheBuildsDataSetByteForByte) {
    char pattern[] = "/tmp/quorvane_datagen_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string fresh = pattern;
    std::string failed;
    ASSERT_TRUE(writeDataSet(fresh, failed)) << failed;
    std::vector<std::string> built, written;
    listFiles(dataFolder(), "", built);
    listFiles(fresh, "", written);
    EXPECT_EQ(built, written);
    // The load tables' every path is among them.
    for (const char* must :
         {"vevodi/vevodi.mqo", "vevodi/vevodi_jump_rize.fkm", "dadizid/dadizid_jojo01_roop.fkm",
          "field/floorcube_red.mqo", "quorvane_graph/aroundcube.fkc", "image/cursol.png", "image/coron.png",
          "image/interface/glayflame.png", "music/GET_OVER_THE_WALL!!.ogg", "music/zr4_gun000.wav"})
        EXPECT_NE(std::find(written.begin(), written.end(), must), written.end()) << must;
    for (const std::string& f : written)
        EXPECT_TRUE(contents(dataFolder() + "/" + f) == contents(fresh + "/" + f)) << f << " differs";
    for (const std::string& f : written) std::remove((fresh + "/" + f).c_str());
    for (const char* d : {"vevodi", "dadizid", "field", "quorvane_graph", "image/interface", "image", "music", ""})
        rmdir((fresh + "/" + d).c_str());
}

// The data set's writers put every file under the folder they were given, and make it first: a
// folder that cannot be made, an empty path included (its files would land under the root), is
// refused.
TEST(Datagen, FoldersAreMadeWholeOrRefused) {
    char pattern[] = "/tmp/quorvane_folders_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    ASSERT_TRUE(writeFileBytes(root + "/file", "x"));
    struct Case {
        std::string path;
        bool made;
    };
    const Case cases[] = {
        {"", false},
        {root, true},
        {root + "/a/b", true},
        {root + "/a/b/", true},
        {root + "/file", false},
        {root + "/file/c", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeFolders(c.path), c.made) << '"' << c.path << '"';
        if (c.made) {
            struct stat st {};
            EXPECT_TRUE(stat(c.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << c.path;
        }
    }
    std::remove((root + "/file").c_str());
    rmdir((root + "/a/b").c_str());
    rmdir((root + "/a").c_str());
    rmdir(root.c_str());
}

}   // namespace
