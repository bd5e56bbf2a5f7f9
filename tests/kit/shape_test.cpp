/*
 * Checks the scene kit's shapes: which kind and default draw flags each reports, that they share
 * one base-object address, and how the block, prism and rectangle panel setters accept or refuse
 * values. Refusal is seen both through the getters and through the revision counter, which moves
 * only when a setter takes its values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kit/scene/light.h"
#include "kit/scene/model.h"
#include "kit/shape/block.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/prism.h"
#include "kit/shape/rect_texture.h"

TEST(KitShape, KindsAndTheirDrawFlags) {
    fk_IndexFaceSet mesh;
    fk_Block box;
    fk_Prism prism;
    fk_IFSTexture texturedMesh;
    fk_RectTexture panel;
    fk_Light light;
    struct Case {
        const fk_Shape* shape;
        fk_ShapeKind kind;
        unsigned int flags;
    };
    // Meshes, blocks and prisms draw faces, the two textured shapes draw a texture, and a light
    // draws nothing.
    const Case cases[] = {
        {&mesh, fk_ShapeKind::IndexFaceSet, DrawFaces},   {&box, fk_ShapeKind::Block, DrawFaces},
        {&prism, fk_ShapeKind::Prism, DrawFaces},         {&texturedMesh, fk_ShapeKind::IFSTexture, DrawTexture},
        {&panel, fk_ShapeKind::RectTexture, DrawTexture}, {&light, fk_ShapeKind::Light, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape->getKind(), c.kind);
        EXPECT_EQ(c.shape->defaultDrawFlags(), c.flags);
    }
    // A light built with no arguments is directional.
    EXPECT_EQ(light.getLightType(), LightDirectional);
}

TEST(KitShape, ShapesConvertToOneBaseObjectPointer) {
    // The character caches key one map on fk_BaseObject* for pictures and shapes.
    fk_IFSTexture texturedMesh;
    fk_Shape* shape = &texturedMesh;
    // Both conversions must land on the same address, so a map keyed on the base pointer finds one
    // entry whether it is reached through the shape or through the concrete type.
    const fk_BaseObject* viaShape = shape;
    const fk_BaseObject* direct = &texturedMesh;
    EXPECT_EQ(viaShape, direct);
    // Deleting through the base frees the derived mesh (checked by the sanitizers).
    fk_Shape* owned = new fk_IFSTexture;
    delete owned;
}

TEST(KitBlock, SizeIsFullEdgesAndNegativeEdgesAreRefused) {
    const fk_Block unit;
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(unit.getSize(axis), 1.0);

    fk_Block box(45, 10, 20);
    EXPECT_EQ(box.getSize(0), 45.0);
    EXPECT_EQ(box.getSize(1), 10.0);
    EXPECT_EQ(box.getSize(2), 20.0);
    const unsigned long revision = box.getRevision();
    // A zero edge is taken and, like any accepted change, raises the revision.
    box.setSize(1, 2, 0);   // a flat box is allowed
    EXPECT_GT(box.getRevision(), revision);
    EXPECT_EQ(box.getSize(2), 0.0);

    const unsigned long before = box.getRevision();
    // A negative or NaN edge refuses the whole call: the other two axes keep their old sizes (the
    // 5 is not applied to axis 0) and the revision stays put.
    for (const double bad : {-1.0, std::nan("")}) {
        box.setSize(5, bad, 5);
        EXPECT_EQ(box.getSize(0), 1.0);
        EXPECT_EQ(box.getSize(1), 2.0);
        EXPECT_EQ(box.getRevision(), before);
    }
    // The constructor refuses a negative edge too, leaving the unit size of 1.
    fk_Block refusedAtBirth(-3, 4, 5);
    EXPECT_EQ(refusedAtBirth.getSize(0), 1.0);
}

TEST(KitPrism, SettersRefuseNonsenseAndLeaveTheShapeUnchanged) {
    const fk_Prism plain;
    EXPECT_EQ(plain.getSideCount(), 3);
    EXPECT_EQ(plain.getBaseRadius(), 1.0);
    EXPECT_EQ(plain.getEndRadius(), 1.0);
    EXPECT_EQ(plain.getHeight(), 1.0);

    struct Case {
        const char* what;
        std::function<void(fk_Prism&)> set;
        bool taken;
    };
    const Case cases[] = {
        {"20 sides", [](fk_Prism& p) { p.setSideCount(20); }, true},
        {"3 sides", [](fk_Prism& p) { p.setSideCount(3); }, true},
        {"2 sides", [](fk_Prism& p) { p.setSideCount(2); }, false},
        {"-5 sides", [](fk_Prism& p) { p.setSideCount(-5); }, false},
        {"base radius 0", [](fk_Prism& p) { p.setBaseRadius(0); }, true},
        {"base radius negative", [](fk_Prism& p) { p.setBaseRadius(-0.1); }, false},
        {"end radius negative", [](fk_Prism& p) { p.setEndRadius(-2); }, false},
        {"end radius NaN", [](fk_Prism& p) { p.setEndRadius(std::nan("")); }, false},
        {"height 0.1", [](fk_Prism& p) { p.setHeight(0.1); }, true},
        {"height negative", [](fk_Prism& p) { p.setHeight(-0.1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh prism of 6 sides, radii 30 and 25 and height 2, so a taken
        // setter must change one of these values; setting 3 sides counts as taken because it
        // differs from 6.
        fk_Prism p(6, 30, 25, 2);
        const unsigned long revision = p.getRevision();
        c.set(p);
        const bool unchanged =
            p.getSideCount() == 6 && p.getBaseRadius() == 30 && p.getEndRadius() == 25 && p.getHeight() == 2;
        EXPECT_EQ(unchanged, !c.taken);
        // The revision moves exactly when the value was taken, so a refused call leaves no trace.
        EXPECT_EQ(p.getRevision() != revision, c.taken);
    }
}

TEST(KitRectTexture, SizeAndAFailedPicture) {
    fk_RectTexture panel;
    EXPECT_EQ(panel.getFilter(), FilterNearest);
    EXPECT_EQ(panel.getCombineMode(), CombineModulate);
    panel.setRectSize(4096, 4096);
    EXPECT_EQ(panel.getWidth(), 4096.0);
    EXPECT_EQ(panel.getHeight(), 4096.0);
    // A negative width refuses the pair: the height of 10 is not applied either.
    panel.setRectSize(-1, 10);
    EXPECT_EQ(panel.getWidth(), 4096.0);
    EXPECT_EQ(panel.getHeight(), 4096.0);

    EXPECT_FALSE(panel.loadPNG("no/such/picture.png"));
    EXPECT_TRUE(panel.getImage().isEmpty());
    // A panel whose picture failed can still be sized and carried by a model.
    panel.setRectSize(100, 50);
    fk_Model m(&panel);
    EXPECT_EQ(m.getDrawFlags(), static_cast<unsigned int>(DrawTexture));
    EXPECT_EQ(panel.getWidth(), 100.0);
}
