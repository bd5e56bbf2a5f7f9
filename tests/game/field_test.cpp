#include "game/field.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/around_cubes.h"
#include "game/play_frame.h"
#include "game/user_message.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "kit/shape/ifs_texture.h"
#include "tests/game/floor_fixtures.h"
#include "tests/kit/math_expect.h"
#include "tests/tools/data_folder.h"

namespace {

std::vector<std::string> messages;
void recordMessage(const std::string& text) { messages.push_back(text); }

// Runs each test in a working folder (the real data set unless the test names another) with
// messages recorded.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        ASSERT_EQ(::chdir(dataFolder().c_str()), 0) << dataFolder();
        messages.clear();
        setUserMessageSink(recordMessage);
    }
    void TearDown() override {
        setUserMessageSink(nullptr);
        std::filesystem::current_path(previous);
    }
    std::filesystem::path previous;
};

// The colour of each cube as one letter: r red (hit), g green (not hit), o orange (untested).
char colourOf(const fk_Model& model) {
    const fk_Color& d = model.getMaterial()->getDiffuse();
    for (const auto& [letter, material] : {std::pair<char, const fk_Material*>{'r', &paletteMaterial14},
                                           {'g', &paletteMaterial23},
                                           {'o', &paletteMaterial20}}) {
        const fk_Color& p = material->getDiffuse();
        if (p.col[0] == d.col[0] && p.col[1] == d.col[1] && p.col[2] == d.col[2]) return letter;
    }
    return '?';
}
std::string colours(const Field& field) {
    std::string s;
    for (const fk_Model& model : field.cubeModels) s += colourOf(model);
    return s;
}
std::string greenExcept(std::initializer_list<int> red) {
    std::string s(Field::kCubeCount, 'g');
    for (int i : red) s[i] = 'r';
    return s;
}

bool listed(const fk_World& scene, const fk_Model* model) {
    const std::vector<fk_Model*>& models = scene.getModels();
    return std::find(models.begin(), models.end(), model) != models.end();
}
bool pictureListed(const fk_World& scene, const CharacterModel& picture) {
    for (fk_Model* mesh : picture.meshModels)
        if (!listed(scene, mesh)) return false;
    return !picture.meshModels.empty();
}
bool noneListed(const fk_World& scene, const CharacterModel& picture) {
    for (fk_Model* mesh : picture.meshModels)
        if (listed(scene, mesh)) return false;
    return true;
}

// --- construction ---

struct CubePlace {
    int index;
    fk_Vector centre;
};

TEST_F(FieldTest, TheRealFloorStandsWithoutAMessage) {
    Field field;
    EXPECT_EQ(messages, std::vector<std::string>{});

    const CubePlace places[] = {{0, {0, -5, 0}},       {4, {0, -5, -180}},    {8, {0, -5, -360}},
                                {9, {45, -5, 0}},      {44, {180, -5, -360}}, {45, {-45, -5, 0}},
                                {58, {-90, -5, -180}}, {80, {-180, -5, -360}}};
    for (const CubePlace& p : places) {
        SCOPED_TRACE(p.index);
        EXPECT_TRUE(vectorsNear(field.cubeModels[p.index].getPosition(), p.centre, 0));
    }
    for (int i = 0; i < Field::kCubeCount; ++i) {
        SCOPED_TRACE(i);
        const fk_Model& model = field.cubeModels[i];
        EXPECT_EQ(model.getShape(), &field.cubeBlocks[i]);
        EXPECT_EQ(field.cubeBlocks[i].getSize(0), 45);
        EXPECT_EQ(field.cubeBlocks[i].getSize(1), 10);
        EXPECT_EQ(field.cubeBlocks[i].getSize(2), 45);
        EXPECT_EQ(model.getDrawFlags(), static_cast<unsigned int>(DrawFaces));
        EXPECT_TRUE(model.getSmoothShading());
        EXPECT_EQ(field.cubeBoxes[i].getModel(), &model);
        EXPECT_EQ(field.cubeBoxes[i].getHalfSize(0), 22.5);
        EXPECT_EQ(field.cubeBoxes[i].getHalfSize(1), 5);
        EXPECT_EQ(field.cubeBoxes[i].getHalfSize(2), 22.5);
        EXPECT_EQ(field.present[i], 1);
        EXPECT_EQ(field.isCubePresent(i), 1);
        // The pictures keep the kit's default placement, away from their cubes.
        EXPECT_GT(field.cubePictures[i].jointCount, 0);
        EXPECT_TRUE(field.cubePictures[i].linked);
        EXPECT_TRUE(vectorsNear(field.cubePictures[i].root.getGlobalPosition(), {0, 0, 0}, 0));
        EXPECT_TRUE(vectorsNear(field.cubePictures[i].root.getGlobalDirection(), {0, 0, -1}, 0));
    }
    EXPECT_EQ(colours(field), std::string(Field::kCubeCount, 'o')) << "orange until the first landing test";
    EXPECT_GT(field.redCubePicture.jointCount, 0);
    EXPECT_TRUE(field.redCubePicture.linked);
    EXPECT_TRUE(vectorsNear(field.redCubePicture.root.getGlobalPosition(), {0, 0, 0}, 0));
    EXPECT_EQ(field.cubeUnderPlayer, Field::kNoCube);
    EXPECT_EQ(Field::kCubeCount, 81);
    EXPECT_TRUE(vectorsNear(field.zeroStep, {0, 0, 0}, 0));
}

struct PanelPlace {
    int index;
    fk_Vector position;
    fk_Vector direction;
    int filter;
};
const PanelPlace panelPlaces[] = {
    {0, {0, -1010, 0}, {0, -1, 0}, FilterNearest},   {1, {2048, 1024, 0}, {1, 0, 0}, FilterLinear},
    {2, {0, 1024, 2048}, {0, 0, 1}, FilterLinear},   {3, {-2048, 1024, 0}, {-1, 0, 0}, FilterLinear},
    {4, {0, 1024, -2048}, {0, 0, -1}, FilterLinear}, {5, {0, 3060, 0}, {0, 1, 0}, FilterNearest},
};

TEST_F(FieldTest, TheSixPanelsCloseABoxAroundTheArenaFacingAway) {
    Field field;
    for (const PanelPlace& p : panelPlaces) {
        SCOPED_TRACE(p.index);
        const fk_Model& model = field.panelModels[p.index];
        const fk_RectTexture& texture = field.panelTextures[p.index];
        EXPECT_EQ(model.getShape(), &texture);
        EXPECT_EQ(model.getDrawFlags(), static_cast<unsigned int>(DrawTexture));
        EXPECT_TRUE(vectorsNear(model.getPosition(), p.position, 0));
        EXPECT_TRUE(vectorsNear(model.getDirection(), p.direction));
        EXPECT_EQ(texture.getWidth(), 4096);
        EXPECT_EQ(texture.getHeight(), 4096);
        EXPECT_EQ(texture.getFilter(), p.filter);
        EXPECT_EQ(texture.getCombineMode(), CombineReplace);
        EXPECT_GT(texture.getImage().getWidth(), 0);
    }
}

TEST_F(FieldTest, EnteringTheSceneListsCubesPanelsThenPicturesAndRepeatsHarmlessly) {
    Field field;
    fk_World scene;
    field.addToScene(&scene);
    std::vector<fk_Model*> expected;
    for (fk_Model& m : field.cubeModels) expected.push_back(&m);
    for (fk_Model& m : field.panelModels) expected.push_back(&m);
    for (CharacterModel& picture : field.cubePictures)
        expected.insert(expected.end(), picture.meshModels.begin(), picture.meshModels.end());
    expected.insert(expected.end(), field.redCubePicture.meshModels.begin(), field.redCubePicture.meshModels.end());
    EXPECT_EQ(scene.getModels(), expected);
    field.addToScene(&scene);
    EXPECT_EQ(scene.getModels(), expected) << "entering again lists nothing twice";
}

// --- landing ---

struct LandingCase {
    const char* name;
    fk_Vector start;   // the body's centre; its box is 10 x 45 x 10
    fk_Vector step;
    std::initializer_list<int> taken;
    bool answer;
    fk_Vector cutStep;
    int under;
    std::initializer_list<int> red;
};

// A box 7.5 above the floor falling by 10 is stopped 1e-8 above the top: the sweep meets the
// cube at its eighth unit step, and the push is that step's overlap plus the 2 units not
// travelled.
const LandingCase landingCases[] = {
    {"in the air above the floor", {0, 100, 0}, {1, -2, 0.5}, {}, false, {1, -2, 0.5}, Field::kNoCube, {}},
    {"beside the floor", {300, 10, 0}, {0, -3, 0}, {}, false, {0, -3, 0}, Field::kNoCube, {}},
    {"onto cube 0", {0, 30, 0}, {0, -10, 0}, {}, true, {0, -7.5 + 1e-8, 0}, 0, {0}},
    {"onto cube 4", {0, 30, -180}, {0, -10, 0}, {}, true, {0, -7.5 + 1e-8, 0}, 4, {4}},
    {"onto cube 44", {180, 30, -360}, {0, -10, 0}, {}, true, {0, -7.5 + 1e-8, 0}, 44, {44}},
    {"onto cube 80", {-180, 30, -360}, {0, -10, 0}, {}, true, {0, -7.5 + 1e-8, 0}, 80, {80}},
    // Within a pass each cube meets the move as the cubes before it left it: cube 0 stops the
    // fall, so cube 9 beside it is no longer touched.
    // A push with no height component cuts the step and counts the cube, but is no landing.
    {"into the side of cube 0", {0, 0, 40}, {0, 0, -15}, {}, false, {0, 0, -12.5 + 1e-8}, 0, {0}},
    {"onto the seam of cubes 0 and 9", {22.5, 30, 0}, {0, -10, 0}, {}, true, {0, -7.5 + 1e-8, 0}, 0, {0}},
    {"through taken cube 4", {0, 30, -180}, {0, -10, 0}, {4}, false, {0, -10, 0}, Field::kNoCube, {}},
    {"onto cube 9 beside taken cube 0", {22.5, 30, 0}, {0, -10, 0}, {0}, true, {0, -7.5 + 1e-8, 0}, 9, {9}},
};

TEST_F(FieldTest, ABoxLandsOnPresentCubesAndFallsThroughTakenOnes) {
    Field field;
    for (const LandingCase& c : landingCases) {
        SCOPED_TRACE(c.name);
        field.restoreCubes();
        for (int i : c.taken) field.present[i] = 0;
        field.cubeUnderPlayer = 12345;   // every test writes it
        fk_Vector step = c.step;
        BodyAt body(c.start);
        HitBox copy = body.box;
        EXPECT_EQ(field.landingHitTest(&copy, &step), c.answer);
        EXPECT_TRUE(vectorsNear(step, c.cutStep));
        EXPECT_EQ(field.cubeUnderPlayer, c.under);
        EXPECT_EQ(colours(field), greenExcept(c.red));
        EXPECT_TRUE(vectorsNear(body.body.getPosition(), c.start, 0)) << "the body is put back";
        EXPECT_EQ(field.isCubePresent(Field::kCubeUnderPlayer), c.under == Field::kNoCube ? 0 : 1);
    }
}

// Taken cubes are swept too, so every cube's box keeps its memory of how it last met the
// player whether the cube is there or not.
TEST_F(FieldTest, EveryCubeIsSweptTakenOnesToo) {
    Field field;
    for (int& p : field.present) p = 0;
    for (const HitBox& box : field.cubeBoxes) ASSERT_EQ(box.getSeparatingAxis(), -1);
    fk_Vector step(0.5, -3, 0.5);
    EXPECT_FALSE(landOnce(field, {0, 100, 0}, &step));
    for (int i = 0; i < Field::kCubeCount; ++i) EXPECT_GE(field.cubeBoxes[i].getSeparatingAxis(), 0) << i;
}

struct PresenceCase {
    int index;
    int answer;
};

TEST_F(FieldTest, TakingTheCubeUnderThePlayerLeavesAHoleUntilRestored) {
    Field field;
    fk_World scene;
    field.addToScene(&scene);
    const std::size_t listedAtStart = scene.getModels().size();

    field.takeCubeUnderPlayer(&scene);   // no landing test yet: no cube under the player
    EXPECT_EQ(field.isCubePresent(Field::kCubeUnderPlayer), 0);
    EXPECT_EQ(std::count(std::begin(field.present), std::end(field.present), 1), 81);
    EXPECT_TRUE(pictureListed(scene, field.redCubePicture));

    fk_Vector step(0, -10, 0);
    ASSERT_TRUE(landOnce(field, {0, 30, -180}, &step));
    ASSERT_EQ(field.cubeUnderPlayer, 4);
    EXPECT_EQ(field.isCubePresent(Field::kCubeUnderPlayer), 1);
    field.takeCubeUnderPlayer(&scene);
    EXPECT_EQ(field.present[4], 0);
    EXPECT_EQ(field.isCubePresent(Field::kCubeUnderPlayer), 0);
    EXPECT_TRUE(noneListed(scene, field.redCubePicture)) << "the red picture leaves";
    EXPECT_TRUE(pictureListed(scene, field.cubePictures[4])) << "not the taken cube's own picture";
    field.updateDrawFlags();
    for (int i = 0; i < Field::kCubeCount; ++i)
        EXPECT_EQ(field.cubeModels[i].getDrawFlags(), i == 4 ? 0u : static_cast<unsigned int>(DrawFaces)) << i;

    const PresenceCase presence[] = {{4, 0}, {3, 1}, {80, 1}, {81, 0}, {500, 0}, {-1, 0}, {-9999, 0}};
    for (const PresenceCase& p : presence) EXPECT_EQ(field.isCubePresent(p.index), p.answer) << p.index;

    step.set(0, -10, 0);
    EXPECT_FALSE(landOnce(field, {0, 30, -180}, &step)) << "the hole lets the box through";
    EXPECT_TRUE(vectorsNear(step, {0, -10, 0}, 0));

    step.set(0, -10, 0);
    ASSERT_TRUE(landOnce(field, {0, 30, 0}, &step));
    field.takeCubeUnderPlayer(&scene);
    field.takeCubeUnderPlayer(&scene);   // already taken: nothing more
    EXPECT_EQ(std::count(std::begin(field.present), std::end(field.present), 0), 2);
    EXPECT_TRUE(noneListed(scene, field.redCubePicture));

    field.restoreCubes();
    EXPECT_EQ(std::count(std::begin(field.present), std::end(field.present), 1), 81);
    EXPECT_TRUE(noneListed(scene, field.redCubePicture)) << "restoring does not bring the red picture back";
    field.updateDrawFlags();
    for (const fk_Model& model : field.cubeModels)
        EXPECT_EQ(model.getDrawFlags(), static_cast<unsigned int>(DrawFaces));
    step.set(0, -10, 0);
    EXPECT_TRUE(landOnce(field, {0, 30, -180}, &step)) << "restored cube 4 carries the box again";
    EXPECT_EQ(field.cubeUnderPlayer, 4);

    field.addToScene(&scene);   // the next play start
    EXPECT_TRUE(pictureListed(scene, field.redCubePicture));
    EXPECT_EQ(scene.getModels().size(), listedAtStart);
}

// A box that keeps touching the side of an edge cube while it sinks and pushes past it: each
// pass takes off only what lies beyond the sweep's first unit step, so the corrections shrink
// geometrically and would take some 240 passes in each group to fall below 1e-6. A frame run
// before this one leaves the cubes' boxes as that walk left them; without it the box meets no
// cube at all.
TEST_F(FieldTest, ALongSideContactEndsAtTheCapsWithTheStepAsTheLastPassLeftIt) {
    Field field;
    fk_Vector leaving = long_side_contact::leavingStep();
    ASSERT_FALSE(landOnce(field, long_side_contact::onTheEdge, &leaving));
    const fk_Vector start = long_side_contact::sinking;
    BodyAt body(start);
    fk_Vector step = long_side_contact::sinkingStep();
    HitBox copy = body.box;
    EXPECT_TRUE(field.landingHitTest(&copy, &step));
    EXPECT_EQ(field.horizontalPasses, Field::kMaxPasses);
    EXPECT_EQ(field.verticalPasses, Field::kMaxPasses) << "the vertical group still runs";
    EXPECT_TRUE(vectorsNear(body.body.getPosition(), start, 1e-9));
    // What the passes made of the step is kept: the walk toward the floor is cut and the fall
    // slowed, each most of the way to where the passes would settle (x 0.181, y -0.181), and
    // the box is pushed back out along z once by each group (both sweep from where the body
    // stands).
    EXPECT_GT(step.x, 0.181);
    EXPECT_LT(step.x, 0.20);
    EXPECT_GT(step.y, -0.20);
    EXPECT_LT(step.y, -0.181);
    EXPECT_NEAR(step.z, 2 * 0.98349571550446, 1e-9);
    EXPECT_EQ(field.cubeUnderPlayer, 9);
    EXPECT_EQ(colours(field), greenExcept({9}));
}

// In play the player meets such contacts where it walks off the near edge beside cube 9 and back
// toward it: a frame runs the vertical group to its cap, no frame goes past the caps, and the
// player slides down past the cube's side, drops below the floor and is lifted back.
TEST_F(FieldTest, ThePlayerSinkingBesideAnEdgeCubeStaysWithinTheCaps) {
    Field field;
    PlayerOnFloor walker;
    const fk_Vector out(1, 0, 1), back(1, 0, -1);
    for (int f = 0; f < 20; ++f) walker.frame(field, {0, 0, 0});
    ASSERT_TRUE(walker.landed) << "standing on cube 0";
    int framesAtACap = 0, frames = 0;
    for (; frames < 200 && !walker.fellBelow(); ++frames) {
        walker.frame(field, frames < 26 ? out : back, false, true);
        ASSERT_LE(field.horizontalPasses, Field::kMaxPasses) << frames;
        ASSERT_LE(field.verticalPasses, Field::kMaxPasses) << frames;
        if (field.horizontalPasses == Field::kMaxPasses || field.verticalPasses == Field::kMaxPasses) ++framesAtACap;
    }
    EXPECT_GT(framesAtACap, 0);
    EXPECT_TRUE(walker.fellBelow()) << "after " << frames << " frames";
}

struct Walk {
    const char* name;
    fk_Vector heading;
    int jumpFrame;     // -1: no jump
    int taken;         // -1: none
    bool squareBody;   // the body kept square to the floor instead of turned to its heading
    int frames;
    bool fallsBelow;   // the player drops below the floor and is lifted back
};

// The player from its start: walking and jumping on the floor, walking off its edges and into
// holes.
const Walk realWalks[] = {
    {"standing", {0, 0, 0}, -1, -1, false, 100, false},
    {"standing jump", {0, 0, 0}, 40, -1, false, 100, false},
    {"walking along a row", {0, 0, -1}, -1, -1, false, 150, false},
    {"walking diagonally with a jump", {1, 0, -1}, 40, -1, false, 150, false},
    {"off the near edge", {0, 0, 1}, -1, -1, false, 200, true},
    {"off the near edge diagonally, square", {1, 0, 1}, -1, -1, true, 200, true},
    {"off the east edge", {1, 0, -0.5}, -1, -1, false, 300, true},
    {"into the hole of cube 4", {0, 0, -1}, -1, 4, false, 300, true},
    {"into the hole of cube 2, square", {0, 0, -1}, -1, 2, true, 300, true},
    {"across the hole of cube 10 diagonally, square", {1, 0, -1}, -1, 10, true, 300, true},
};

TEST_F(FieldTest, RealLandingsSettleWithinADozenPasses) {
    Field field;
    for (const Walk& w : realWalks) {
        SCOPED_TRACE(w.name);
        field.restoreCubes();
        if (w.taken >= 0) field.present[w.taken] = 0;
        PlayerOnFloor walker;
        int worst = 0, landings = 0;
        for (int f = 0; f < w.frames && !walker.fellBelow(); ++f) {
            walker.frame(field, w.heading, f == w.jumpFrame, w.squareBody);
            worst = std::max({worst, field.horizontalPasses, field.verticalPasses});
            landings += walker.landed;
        }
        EXPECT_GT(landings, 0);
        EXPECT_LE(worst, 12);
        EXPECT_EQ(walker.fellBelow(), w.fallsBelow)
            << walker.position().x << " " << walker.position().y << " " << walker.position().z;
    }
}

// The player's walk over the real floor: it falls from its start onto cube 0, walks along row
// by row, lifts the cube it stands on, hops, and falls through the hole.
TEST_F(FieldTest, AScriptedWalkLandsAndFallsThroughTheHoleOfALiftedCube) {
    Field field;
    fk_World scene;
    field.addToScene(&scene);
    PlayerOnFloor walker;   // at (0, 45, 0), its bottom 22.5 above the floor

    // Falling 0.1666 more each frame, the bottom is 2.508 above the floor after 15 frames
    // (0.1666 x 120 = 19.992 fallen): the 16th frame's fall of 2.6656 lands it.
    const int landingFrame = 15;
    for (int f = 0; f <= landingFrame; ++f) {
        walker.frame(field, {0, 0, 0});
        EXPECT_EQ(walker.landed, f == landingFrame) << f;
    }
    EXPECT_NEAR(walker.position().y, 22.5, 1e-6);
    EXPECT_EQ(field.cubeUnderPlayer, 0);

    // 30 frames at 1.5 a frame toward -z: the body stands on row 1 at z = -45.
    for (int f = 0; f < 30; ++f) {
        const double nearSide = walker.position().z + 5;   // where the landing test sees the body
        walker.frame(field, {0, 0, -1});
        EXPECT_TRUE(walker.landed) << f;
        EXPECT_NEAR(walker.position().y, 22.5, 1e-6) << f;
        // The cubes meet the fall in ascending index and the first that the body touches stops
        // it: the cube under the player is the row under the body's near side.
        EXPECT_EQ(field.cubeUnderPlayer, static_cast<int>((22.5 - nearSide) / 45)) << f;
    }
    ASSERT_TRUE(vectorsNear(walker.position(), {0, 22.5, -45}, 1e-6));
    walker.frame(field, {0, 0, 0});
    ASSERT_EQ(field.cubeUnderPlayer, 1);
    ASSERT_EQ(field.isCubePresent(Field::kCubeUnderPlayer), 1);

    AroundCubes cubes(walker.position());
    liftCube(cubes, field, walker.player, &scene);
    EXPECT_EQ(cubes.getStockCount(), 1);
    EXPECT_EQ(field.isCubePresent(1), 0);
    field.updateDrawFlags();
    EXPECT_EQ(field.cubeModels[1].getDrawFlags(), 0u);
    double highest = walker.position().y;
    int frames = 0;
    for (; frames < 200 && !walker.fellBelow(); ++frames) {
        walker.frame(field, {0, 0, 0});
        EXPECT_FALSE(walker.landed) << frames;
        EXPECT_EQ(field.cubeUnderPlayer, Field::kNoCube) << frames;
        if (!walker.fellBelow()) highest = std::max(highest, walker.position().y);
    }
    EXPECT_GT(highest, 22.5 + 40) << "the hop rises before the fall";
    EXPECT_TRUE(walker.fellBelow()) << "the body fell through the hole";
    EXPECT_TRUE(vectorsNear(walker.position(), {0, walker.position().y, -45}, 1e-6)) << "straight down";
}

// --- missing pictures ---

// A working folder that links every file of the real field and image folders except one.
class FolderWithout {
public:
    explicit FolderWithout(const std::string& missing) {
        char pattern[] = "/tmp/quorvane_field_XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return;
        path_ = pattern;
        for (const char* folder : {"field", "image"}) {
            std::filesystem::create_directory(path_ + "/" + folder);
            for (const auto& entry : std::filesystem::directory_iterator(dataPath(folder))) {
                const std::string name = std::string(folder) + "/" + entry.path().filename().string();
                if (name != missing) std::filesystem::create_symlink(entry.path(), path_ + "/" + name);
            }
        }
    }
    ~FolderWithout() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct MissingCase {
    const char* file;
    const char* message;
    int count;
    bool sidesStand;
};

const MissingCase missingCases[] = {
    {"field/floorcube.mqo", "[floorcube.mqo] Read Error.", 81, true},
    {"field/floorcube.fkc", "[floorcube.fkc] Read Error.", 82, true},
    {"field/floorcube_red.mqo", "[floorcube_red.mqo] Read Error.", 1, true},
    {"image/bg_under.png", "error read[bg_under.png]", 1, true},
    {"image/bg_over.png", "error read[bg_over.png]", 1, true},
    {"image/bg_side.png", "error read[bg_side.png]", 4, false},
};

TEST_F(FieldTest, AMissingPictureGivesItsMessagesAndTheFloorStillStands) {
    for (const MissingCase& c : missingCases) {
        SCOPED_TRACE(c.file);
        FolderWithout folder(c.file);
        ASSERT_FALSE(folder.path().empty());
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);
        messages.clear();
        auto field = std::make_unique<Field>();
        EXPECT_EQ(messages, std::vector<std::string>(c.count, c.message));

        // Under and over panels are set up and placed whatever their pictures did; a side
        // panel without its picture has no shape and stays at the default placement.
        for (const PanelPlace& p : panelPlaces) {
            SCOPED_TRACE(p.index);
            const bool side = p.index >= 1 && p.index <= 4;
            const bool stands = !side || c.sidesStand;
            const fk_Model& model = field->panelModels[p.index];
            EXPECT_EQ(model.getShape(), stands ? &field->panelTextures[p.index] : nullptr);
            EXPECT_EQ(field->panelTextures[p.index].getWidth(), stands ? 4096 : 1);
            EXPECT_TRUE(vectorsNear(model.getPosition(), stands ? p.position : fk_Vector(0, 0, 0), 0));
            EXPECT_TRUE(vectorsNear(model.getDirection(), stands ? p.direction : fk_Vector(0, 0, -1)));
        }

        fk_Vector step(0, -10, 0);
        EXPECT_TRUE(landOnce(*field, {0, 30, -180}, &step));
        EXPECT_TRUE(vectorsNear(step, {0, -7.5 + 1e-8, 0}));
        EXPECT_EQ(field->cubeUnderPlayer, 4);
        field.reset();
        ASSERT_EQ(::chdir(dataFolder().c_str()), 0);
    }
}

}   // namespace
