// Small fixtures for the motion tests: files written by the test itself, and a character of n
// one-triangle objects read from a Metasequoia model file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "characters/character_model.h"

namespace motion_fixtures {

// The files written so far; they and their folder are removed when the test program ends.
inline std::set<std::string>& writtenFixtures() {
    static std::set<std::string> paths;
    return paths;
}

// A folder of its own for each test program run, under the test's working folder.
inline std::string fixtureFolder() {
    static const std::string folder = [] {
        const std::string name = "motion_fixtures_" + std::to_string(getpid()) + "/";
        mkdir(name.c_str(), 0755);   // an existing folder is fine
        writtenFixtures();           // built before the handler is registered, so it outlives it
        std::atexit([] {
            for (const std::string& path : writtenFixtures()) std::remove(path.c_str());
            rmdir(("motion_fixtures_" + std::to_string(getpid())).c_str());
        });
        return name;
    }();
    return folder;
}

// Writes text to a file of the fixture folder exactly as given and answers its path.
inline std::string writeFixture(const std::string& name, const std::string& text) {
    const std::string path = fixtureFolder() + name;
    writtenFixtures().insert(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
}

// A Metasequoia model of objectCount objects ("o1", "o2", ...), one plain material, each object
// a single triangle.
inline std::string modelText(int objectCount) {
    std::string text =
        "Metasequoia Document\n"
        "Format Text Ver 1.0\n"
        "\n"
        "Material 1 {\n"
        "\t\"plain\" col(0.800 0.800 0.800 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) power(5.00)\n"
        "}\n";
    for (int k = 1; k <= objectCount; ++k) {
        text += "Object \"o" + std::to_string(k) +
                "\" {\n"
                "\tshading 0\n"
                "\tvertex 3 {\n"
                "\t\t0.0 0.0 0.0\n"
                "\t\t1.0 0.0 0.0\n"
                "\t\t0.0 1.0 0.0\n"
                "\t}\n"
                "\tface 1 {\n"
                "\t\t3 V(0 1 2) M(0)\n"
                "\t}\n"
                "}\n";
    }
    text += "Eof\n";
    return text;
}

// Reads a character of objectCount objects (objectCount + 1 joints) into model.
inline ::testing::AssertionResult loadCharacter(CharacterModel& model, int objectCount) {
    const std::string path = writeFixture("figure" + std::to_string(objectCount) + ".mqo", modelText(objectCount));
    if (!model.readMQO(path)) return ::testing::AssertionFailure() << "readMQO failed for " << path;
    if (model.jointCount != objectCount + 1) return ::testing::AssertionFailure() << "jointCount " << model.jointCount;
    return ::testing::AssertionSuccess();
}

}   // namespace motion_fixtures
