// Data for the motion benchmarks, written into the working folder: a character of 19 objects
// (20 joints with the base joint) and a set of twelve motions of all three file versions.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace motion_bench {

constexpr int kObjects = 19;        // + the base joint = 20 joints
constexpr int kMotionCount = 12;

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string modelText()
{
    std::string text =
        "Metasequoia Document\nFormat Text Ver 1.0\n\n"
        "Material 1 {\n"
        "\t\"skin\" col(0.800 0.700 0.600 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) power(5.00)\n"
        "}\n";
    for (int k = 1; k <= kObjects; ++k) {
        text += "Object \"part" + std::to_string(k) + "\" {\n\tshading 1\n\tvertex 4 {\n"
                "\t\t0.0 0.0 0.0\n\t\t10.0 0.0 0.0\n\t\t10.0 10.0 0.0\n\t\t0.0 10.0 0.0\n\t}\n"
                "\tface 1 {\n\t\t4 V(0 1 2 3) M(0)\n\t}\n}\n";
    }
    return text + "Eof\n";
}

// One key line of the given version for joint j, key k.
inline std::string keyLine(int version, int j, int k, bool parent)
{
    const double a = 0.05 * (j + 1) * (k % 3 - 1);
    const std::string angles = std::to_string(a) + "," + std::to_string(-a / 2) + "," + std::to_string(a / 3);
    const std::string position = std::to_string(j) + "," + std::to_string(k) + ",0";
    const std::string timing = std::to_string(6 + (j + k) % 5) + "," + std::to_string(k % 4);
    if (version == 2) {
        const double s = std::cos(a / 2), v = std::sin(a / 2);
        return std::to_string(s) + ",0," + std::to_string(v) + ",0," + position + "," + timing + "\n";
    }
    if (version == 31 && parent) return angles + "," + position + "," + timing + ",1,1,1\n";
    return angles + "," + position + "," + timing + "\n";
}

// A motion of eight keys per joint in the version 2 (0.2), 3 (0.3) or 31 (0.31).
inline std::string motionText(int version)
{
    const char* header = version == 2 ? "FKM_HEADER_0.2" : version == 3 ? "FKM_HEADER_0.3" : "FKM_HEADER_0.31";
    std::string text = std::string(header) + "\n[PARENT OBJECT KEYFRAME DATA BEGIN]\n";
    for (int k = 0; k < 8; ++k) text += keyLine(version, 0, k, true);
    text += "[PARENT OBJECT KEYFRAME DATA END]\n[CHILD OBJECT KEYFRAME DATA BEGIN]\n";
    for (int j = 1; j <= kObjects; ++j) {
        text += "[part" + std::to_string(j) + " BEGIN]\n";
        for (int k = 0; k < 8; ++k) text += keyLine(version, j, k, false);
        text += "[part" + std::to_string(j) + " END]\n";
    }
    return text + "[CHILD OBJECT KEYFRAME DATA END]\n";
}

struct Files {
    std::string model;
    std::vector<std::string> motions;
};

inline Files writeFiles()
{
    Files files;
    files.model = "bench_figure.mqo";
    writeText(files.model, modelText());
    const int versions[] = {2, 3, 31};
    for (int i = 0; i < kMotionCount; ++i) {
        files.motions.push_back("bench_motion" + std::to_string(i) + ".fkm");
        writeText(files.motions.back(), motionText(versions[i % 3]));
    }
    return files;
}

}  // namespace motion_bench
