#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "tools/characters.h"
#include "tools/data_set.h"
#include "tools/file_output.h"
#include "tools/png_writer.h"
#include "tools/preview.h"
#include "tools/random.h"
#include "tools/text_render.h"

// The display's pictures, at the sizes the layout cuts and places them: the window is 800 x 450
// with its origin at the centre; number sheets hold the numerals 0 to 9 side by side in cells of
// the width the layout cuts (20 for the time and the combo, 15 for the scores).
//
// The play screen's pictures hang from corners fixed below the window's middle, where the arena
// shows when the camera rises, so they are slim: portraits of 48 pixels, gauges of 8 to 14, digit
// sheets shorter than the cut (a cut is clamped to its picture, so a digit shows at the sheet's
// height). Their plates are translucent, letting the arena show through.

namespace {

const Rgba kGold = rgba(255, 214, 90), kInk = rgba(30, 18, 8), kWhite = rgba(255, 255, 255);

struct Writer {
    std::string image, interface;
    TextRenderer text;
    bool ok = true;
    void put(const std::string& path, const Picture& p) { ok = writePNG(path, p) && ok; }
};

// Each numeral is drawn into its own cell and clipped to it, so that a cut never shows a sliver
// of the next numeral; the size shrinks until the widest numeral fits with a clear column on
// either side.
Picture numberSheet(TextRenderer& text, int cellW, int cellH, int pixelSize, Rgba colour, Rgba outline) {
    const int outlineWidth = 1;
    while (pixelSize > 8 && text.measure("0", pixelSize) + 2 * outlineWidth > cellW - 2) --pixelSize;
    Picture p(cellW * 10, cellH);
    for (int d = 0; d < 10; ++d) {
        Picture cell(cellW, cellH);
        text.drawCentred(cell, std::string(1, static_cast<char>('0' + d)), pixelSize, cellW * 0.5, cellH * 0.5, colour,
                         outline, outlineWidth);
        p.draw(cell, cellW * d, 0);
    }
    return p;
}

Picture label(TextRenderer& text, int w, int h, const std::string& s, int size, Rgba colour, Rgba back) {
    Picture p(w, h);
    if (back.a) p.fillRoundRect(1, 1, w - 2, h - 2, h * 0.3, back);
    while (size > 8 && text.measure(s, size) > w - 14) --size;
    text.drawCentred(p, s, size, w * 0.5, h * 0.5, colour, kInk, 2);
    return p;
}

// A gauge: rounded bar with a light top half, drawn over the whole picture.
Picture gauge(int w, int h, Rgba top, Rgba bottom) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        Rgba c = mix(top, bottom, static_cast<double>(y) / std::max(1, h - 1));
        for (int x = 0; x < w; ++x) p.set(x, y, c);
    }
    p.fillRect(0, 1, w, std::max(1, h / 4), rgba(255, 255, 255, 70));
    return p;
}

// The empty part of a gauge: a translucent plate with a light rim of one pixel.
Picture gaugeFrame(int w, int h) {
    Picture p(w, h, rgba(25, 25, 35, 150));
    p.strokeRoundRect(0, 0, w, h, 2, 1, rgba(230, 230, 240));
    return p;
}

// A character's portrait from the preview renderer, on a transparent background.
Picture portrait(const Rig& rig, const TextureSet& textures, Vec3 eye, Vec3 target, double fov, int size) {
    Picture p(size * 2, size * 2, rgba(0, 0, 0, 0));
    PreviewCamera cam;
    cam.eye = eye;
    cam.target = target;
    cam.fovDegrees = fov;
    renderRig(p, rig, rig.restPose(), cam, textures);
    // Halve with a box filter for smooth edges.
    Picture out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                Rgba c = p.get(2 * x + k % 2, 2 * y + k / 2);
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
            if (a) out.set(x, y, rgba(r / a, g / a, b / a, a / 4));
        }
    return out;
}

// Portraits and their backs, square.
const int kPortraitSize = 48;

Picture iconBack(Rgba inner, Rgba outer) {
    const int n = kPortraitSize;
    Picture p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double d = std::hypot(x - n * 0.5, y - n * 0.5) / (n * 0.71);
            p.set(x, y, mix(inner, outer, std::min(1.0, d)));
        }
    p.strokeRoundRect(0, 0, n, n, 5, 2, kGold);
    return p;
}

void writeTitle(Writer& w) {
    Picture p(800, 450);
    p.verticalGradient(0, 449, rgba(20, 30, 80), rgba(200, 120, 70));
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 800; ++x) {
            double n = tileNoise(x / 90.0, y / 45.0, 9, 601);
            if (n > 0.62) p.blend(x, y, rgba(255, 230, 200), (n - 0.62) * 1.5);
        }
    // The floor of cubes as a band of orange blocks at the bottom.
    for (int i = 0; i < 9; ++i) {
        p.fillRect(40 + 80 * i, 425, 76, 25, rgba(220, 140, 40));
        p.fillRect(40 + 80 * i, 425, 76, 6, rgba(250, 190, 90));
    }
    // The two fighters, rendered from the models: the rock creature looming on the right,
    // the swordsman on the left.
    Rig enemy = buildEnemyRig();
    Rig player = buildPlayerRig();
    PoseBuilder threat(enemy);
    threat.turn("upperarm_R", 0, -150, 12)
        .turn("forearm_R", 0, -35, 0)
        .turn("upperarm_L", 0, -150, -12)
        .turn("forearm_L", 0, -35, 0)
        .turn("head", 0, -10, 0);
    PreviewCamera cam;
    cam.eye = {-70, 75, 300};
    cam.target = {0, 65, 0};
    cam.fovDegrees = 50;
    Picture enemyView(360, 380, rgba(0, 0, 0, 0));
    renderRig(enemyView, enemy, threat.pose(), cam, enemyTextures());
    p.draw(enemyView, 430, 20);
    PoseBuilder guard(player);
    guard.turn("upperarm_R", 0, -20, 10).turn("lowerarm_R", 0, -80, 0).turn("hand_R", 0, 10, 0).turn("torso", 0, 4, 0);
    cam.eye = {70, 28, 120};
    cam.target = {0, 24, 0};
    cam.fovDegrees = 40;
    Picture playerView(260, 300, rgba(0, 0, 0, 0));
    renderRig(playerView, player, guard.pose(), cam, playerTextures());
    p.draw(playerView, 40, 110);
    w.text.drawCentred(p, "QUORVANE", 84, 400, 90, kGold, kInk, 5);
    w.text.drawCentred(p, "the wall, the rock, the blade", 20, 400, 150, kWhite, kInk, 2);
    w.put(w.image + "/titleimage.png", p);
}

void writeScreens(Writer& w) {
    TextRenderer& t = w.text;
    w.put(w.image + "/gamestart.png", label(t, 145, 40, "GAME START", 22, kWhite, rgba(40, 60, 140, 220)));
    w.put(w.image + "/quit.png", label(t, 145, 40, "QUIT", 22, kWhite, rgba(40, 60, 140, 220)));
    {
        // The title cursor: a golden arrow pointing right at the item.
        Picture p(40, 40);
        p.fillPolygon({6, 6, 36, 20, 6, 34, 14, 20}, kInk);
        p.fillPolygon({9, 10, 31, 20, 9, 30, 15, 20}, kGold);
        w.put(w.image + "/cursol.png", p);
    }
    {
        // As high as the time sheet, its dots within the digits' height.
        Picture p(8, 20);
        p.fillCircle(4, 6.5, 2.3, kInk);
        p.fillCircle(4, 13.5, 2.3, kInk);
        p.fillCircle(4, 6.5, 1.6, kWhite);
        p.fillCircle(4, 13.5, 1.6, kWhite);
        w.put(w.image + "/coron.png", p);
    }
    w.put(w.image + "/combo.png", label(t, 80, 25, "COMBO", 18, rgba(255, 160, 40), rgba(0, 0, 0, 0)));
    // A thin band over the middle of the window, where both characters stand.
    w.put(w.image + "/pause.png", label(t, 290, 34, "PAUSE", 26, kWhite, rgba(20, 30, 70, 200)));
    w.put(w.image + "/stageclear.png", label(t, 290, 80, "STAGE CLEAR", 40, kGold, rgba(0, 0, 0, 0)));
    // As high as the time digits that follow it on the clear screen.
    w.put(w.image + "/cleartime.png", label(t, 150, 20, "CLEAR TIME", 16, kWhite, rgba(0, 0, 0, 0)));
    {
        // The clear screen's backdrop, hung from 25 pixels above the window: it tells the way
        // back under the clear time.
        Picture p(800, 475, rgba(0, 0, 0, 200));
        t.drawCentred(p, "press Enter to return to the title", 20, 400, 375, kWhite, kInk, 2);
        w.put(w.image + "/bg_black.png", p);
    }
    {
        Picture p(800, 475, rgba(40, 0, 0, 170));
        t.drawCentred(p, "GAME OVER", 90, 400, 210, rgba(230, 40, 40), kInk, 5);
        t.drawCentred(p, "press Enter to return to the title", 20, 400, 300, kWhite, kInk, 2);
        w.put(w.image + "/gameover_vevodi.png", p);
    }
}

void writeInterface(Writer& w) {
    TextRenderer& t = w.text;
    w.put(w.interface + "/number_time.png", numberSheet(t, 20, 20, 23, kWhite, kInk));
    w.put(w.interface + "/number_score.png", numberSheet(t, 15, 14, 16, kGold, kInk));
    w.put(w.interface + "/number_combo.png", numberSheet(t, 20, 30, 28, rgba(255, 160, 40), kInk));
    w.put(w.interface + "/p_icon_bg.png", iconBack(rgba(80, 130, 230), rgba(20, 30, 90)));
    w.put(w.interface + "/e_icon_bg.png", iconBack(rgba(230, 90, 60), rgba(80, 20, 10)));
    w.put(w.interface + "/vevodi_icon.png",
          portrait(buildPlayerRig(), playerTextures(), {6, 42, 26}, {0, 38, 0}, 30, kPortraitSize));
    w.put(w.interface + "/rockking_icon.png",
          portrait(buildEnemyRig(), enemyTextures(), {-30, 100, 150}, {0, 90, 0}, 40, kPortraitSize));
    {
        // The grey bracket at the outer end of each gauge block, from above the HP gauge to the
        // foot of the anima gauge.
        Picture p(8, 74);
        p.fillRoundRect(1, 0, 6, 74, 3, rgba(150, 150, 160, 230));
        p.fillRoundRect(3, 3, 2, 68, 1, rgba(90, 90, 100, 230));
        w.put(w.interface + "/glayflame.png", p);
    }
    w.put(w.interface + "/HPgauge.png", gauge(180, 10, rgba(120, 255, 120), rgba(20, 150, 40)));
    w.put(w.interface + "/HPgauge_flame.png", gaugeFrame(180, 10));
    {
        // Six cube cells of 30 pixels: one cell shows per stocked cube.
        Picture p(180, 14);
        for (int i = 0; i < 6; ++i) {
            p.fillRoundRect(30 * i + 3, 2, 24, 10, 2, rgba(200, 60, 210));
            p.fillRoundRect(30 * i + 6, 3, 12, 3, 1, rgba(255, 190, 255, 200));
        }
        w.put(w.interface + "/stockgauge.png", p);
    }
    {
        Picture p = gaugeFrame(180, 14);
        for (int i = 1; i < 6; ++i) p.fillRect(30 * i - 0.5, 2, 1, 10, rgba(230, 230, 240, 120));
        w.put(w.interface + "/stockgauge_flame.png", p);
    }
    w.put(w.interface + "/animagauge.png", gauge(181, 8, rgba(120, 220, 255), rgba(30, 80, 220)));
    w.put(w.interface + "/animagauge_flame.png", gaugeFrame(181, 8));
    {
        // Help, shown in both top corners from y 225 down: it ends above the combo display,
        // whose digits start at y 140 on the right, so it is at most 85 high. Every key of
        // play, two to a row, and Enter's way back from the end screens across the last row.
        Picture p(200, 82, rgba(10, 15, 40, 170));
        p.strokeRoundRect(0, 0, 200, 82, 6, 2, kGold);
        const char* keys[][2] = {{"\xE2\x86\x90\xE2\x86\x91\xE2\x86\x92\xE2\x86\x93", "walk"},
                                 {"C", "jump"},
                                 {"Z", "slash"},
                                 {"V", "lift"},
                                 {"X", "throw"},
                                 {"Space", "turret"},
                                 {"P", "pause"},
                                 {"Q", "camera"},
                                 {"D", "boxes"},
                                 {"H", "help"}};
        const Rgba keyColour = kGold, actionColour = rgba(200, 220, 255);
        for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
            double x = 6 + (i % 2) * 98, y = 13 + (i / 2) * 13;
            t.drawOutlined(p, keys[i][0], 11, x, y, keyColour, kInk, 1);
            t.drawOutlined(p, keys[i][1], 11, x + (i % 2 ? 44 : 40), y, actionColour, kInk, 1);
        }
        t.drawOutlined(p, "Enter", 11, 6, 78, keyColour, kInk, 1);
        t.drawOutlined(p, "end screens \xE2\x86\x92 title", 11, 46, 78, actionColour, kInk, 1);
        w.put(w.interface + "/help_act.png", p);
    }
}

}   // namespace

bool writeHudPictures(const std::string& root) {
    Writer w;
    w.image = root + "/image";
    w.interface = root + "/image/interface";
    if (!makeFolders(w.interface)) return false;
    if (!w.text.open(QUORVANE_FONT_PATH)) return false;
    writeTitle(w);
    writeScreens(w);
    writeInterface(w);
    return w.ok;
}
