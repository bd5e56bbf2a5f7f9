/*
 * Writes a rig's model, joint, motion and texture files into one folder, and renders sheets of
 * preview pictures of its poses. Both functions create the folder first, then keep going after a
 * failed file and fold every result into one flag, so each file is still attempted and the answer
 * is false if any write failed.
 */
#include "tools/character_files.h"

#include "tools/bmp_writer.h"
#include "tools/file_output.h"
#include "tools/png_writer.h"
#include "tools/preview.h"

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}   // namespace

bool writeRigFiles(const std::string& folder, const std::string& mqoName, const std::string& fkcName, const Rig& rig,
                   const TextureSet& textures) {
    if (!makeFolders(folder)) return false;
    bool ok = writeFileBytes(folder + "/" + mqoName, mqoText(rig.model));
    // The write is placed before "&& ok" so that it still runs after an earlier failure.
    if (!fkcName.empty()) ok = writeFileBytes(folder + "/" + fkcName, fkcText(rig)) && ok;
    for (const RigMotion& m : rig.motions) ok = writeFileBytes(folder + "/" + m.fileName, fkmText(rig, m)) && ok;
    for (const auto& [name, picture] : textures) {
        if (endsWith(name, ".bmp")) {
            ok = writeBMP(folder + "/" + name, picture) && ok;
            // The mask's name drops the last four characters, ".bmp", and adds "_a.bmp", so
            // "skin.bmp" gets "skin_a.bmp" beside it.
            ok = writeBMP(folder + "/" + name.substr(0, name.size() - 4) + "_a.bmp", alphaMask(picture)) && ok;
        } else {
            ok = writePNG(folder + "/" + name, picture) && ok;
        }
    }
    return ok;
}

bool writeRigPreviews(const std::string& folder, const std::string& name, const Rig& rig, const TextureSet& textures,
                      double height) {
    if (!makeFolders(folder)) return false;
    const int cell = 200;
    PreviewCamera views[3];
    // The cameras scale with the given height: for 45 they stand 117 away and aim at y 22.5.
    double d = height * 2.6;
    views[0].eye = {height * 0.5, height * 0.75, d};   // from the front (+z), a little to his left
    views[1].eye = {height * 0.3, height * 0.9, -d};   // from behind, as the game's camera sees him
    views[2].eye = {-d, height * 0.6, 0};              // from his right side
    for (PreviewCamera& v : views) v.target = {0, height * 0.5, 0};
    bool ok = true;
    std::vector<std::pair<std::string, std::vector<RigPose>>> sheets;
    // The rest pose gets the sheet title "rest". Motion sheets take the motion's file name,
    // extension and all, so the output is name_rest.png and name_<motion file>.png.
    sheets.push_back({"rest", {rig.restPose()}});
    for (const RigMotion& m : rig.motions) {
        std::vector<RigPose> poses;
        for (const RigKey& k : m.keys) poses.push_back(k.pose);
        sheets.push_back({m.fileName, poses});
    }
    for (const auto& [title, poses] : sheets) {
        // Each pose gets one column and each view one row: three keys give a sheet of 600 x 600.
        Picture sheet(cell * static_cast<int>(poses.size()), cell * 3, rgba(70, 80, 95));
        for (size_t i = 0; i < poses.size(); ++i)
            for (int v = 0; v < 3; ++v) {
                // The middle row, the view from behind, gets a darker background than the other
                // two.
                Picture frame(cell, cell, v == 1 ? rgba(60, 70, 85) : rgba(80, 90, 105));
                renderRig(frame, rig, poses[i], views[v], textures);
                sheet.draw(frame, cell * static_cast<int>(i), cell * v);
            }
        ok = writePNG(folder + "/" + name + "_" + title + ".png", sheet) && ok;
    }
    return ok;
}
