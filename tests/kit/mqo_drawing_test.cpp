// A Metasequoia object and its PNG picture, both read from files, drawn by the renderer: the
// reader's winding and texture coordinates must agree with what the renderer takes as the front
// and as the picture's top.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kit/image/image.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/ifs_texture.h"
#include "tests/kit/display_fixtures.h"

namespace {

// A square facing +z, its corners clockwise seen from the front as the modeller writes them
// (top-left, top-right, bottom-right, bottom-left), texture coordinates from the picture's
// top-left.
const char* const kSquare = R"(Metasequoia Document
Format Text Ver 1.0

Material 1 {
	"picture" col(1.000 1.000 1.000 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) power(5.00) tex("quadrants.png")
}
Object "square" {
	shading 0
	vertex 4 {
		-100.0000 100.0000 0.0000
		100.0000 100.0000 0.0000
		100.0000 -100.0000 0.0000
		-100.0000 -100.0000 0.0000
	}
	face 1 {
		4 V(0 1 2 3) M(0) UV(0.00000 0.00000 1.00000 0.00000 1.00000 1.00000 0.00000 1.00000)
	}
}
Eof
)";

bool near(const display_test::Rgba& got, int r, int g, int b) {
    return std::abs(got.r - r) <= 6 && std::abs(got.g - g) <= 6 && std::abs(got.b - b) <= 6;
}

TEST(MqoDrawing, TexturedObjectShowsItsFrontWithThePictureUpright) {
    const std::string modelPath = display_test::tempPath("square.mqo");
    const std::string picturePath = display_test::tempPath("quadrants.png");
    std::ofstream(modelPath, std::ios::binary) << kSquare;
    ASSERT_TRUE(
        display_test::writePNG(picturePath, 64, 64, [](int x, int y) { return display_test::quadrant(x, y, 64, 64); }));
    fk_Image picture;
    const bool pictureRead = picture.loadPNG(picturePath);
    fk_IFSTexture square;
    const bool objectRead = square.loadMQOObject(modelPath, "square", -1, true);
    std::remove(modelPath.c_str());
    std::remove(picturePath.c_str());
    ASSERT_TRUE(pictureRead);
    ASSERT_TRUE(objectRead);
    square.setImage(&picture);
    square.setCombineMode(CombineReplace);

    fk_Model camera;
    camera.glPlaceAt(0.0, 0.0, 300.0);
    fk_Model model(&square);
    fk_World scene;
    scene.setCamera(&camera);
    scene.setBlending(true);
    scene.addModel(&model);
    display_test::SceneWindows windows(800, 450, "Metasequoia drawing");
    windows.scene.attachScene(&scene);
    windows.show();

    ASSERT_TRUE(windows.drawFrame());
    const display_test::CapturingWindow& w = windows.scene;
    EXPECT_TRUE(near(w.pixel(310, 135), 255, 0, 0)) << "top-left red";
    EXPECT_TRUE(near(w.pixel(490, 135), 0, 255, 0)) << "top-right green";
    EXPECT_TRUE(near(w.pixel(310, 315), 0, 0, 255)) << "bottom-left blue";
    EXPECT_TRUE(near(w.pixel(490, 315), 255, 255, 255)) << "bottom-right white";

    // Turned half round, the square shows the camera its back, which is culled.
    ASSERT_TRUE(model.loFocus(0.0, 0.0, 1.0));
    ASSERT_TRUE(windows.drawFrame());
    for (int y : {135, 225, 315})
        for (int x : {310, 400, 490}) EXPECT_TRUE(near(w.pixel(x, y), 0, 0, 0)) << x << ", " << y;
}

}   // namespace
