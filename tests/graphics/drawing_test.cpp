/*
 * Draws with the current context and compares the pixels with small sketches, in which a letter is
 * a colour and a dot is black or transparent. The same calls have to work on the screen, where
 * they pass through the queue, and on frames in memory. Many tests repeat their steps for
 * paletted, keyed and alpha frames, since drawing must look the same whatever way a frame stores
 * its transparency. Reading the screen back drains the queue first, so a test sees what it has
 * drawn up to that point.
 */
#include "graphics/drawing.h"

#include "graphics/context.h"
#include "graphics/display_list.h"
#include "graphics/draw_queue.h"
#include "graphics/image.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/support/fixtures/log_capture.h"

#include <gtest/gtest.h>

namespace {

constexpr SketchFormat kAllFormats[] = {SketchFormat::Paletted, SketchFormat::Keyed, SketchFormat::Alpha};

class Drawing : public testing::Test {
protected:
    /// A frame that lives as long as the test.
    Frame* keep(FrameSet* set) { return FrameSet_FirstFrame(sets.emplace_back(set).get()); }
    // Gives up its ownership to keep, which puts the set into the vector. The vector may move its
    // owners as it grows, but the frames stay where they are.
    Frame* sketched(const Sketch& sketch, SketchFormat format) {
        return keep(FrameFromSketch(sketch, format).release());
    }

    static Sketch corner(int width, int height) { return SketchOfScreen({{0, 0}, {width, height}}); }

    // Pushed directly to the queue, so the context's clip, mode, scale and target have no say in
    // it.
    static void clear(Color color = kBlack) { DCQ_PushRect(nullptr, color, {}, Screen::Main); }

    // Declared before the sets, which are therefore freed while the graphics still exist.
    HeadlessGraphics graphics;
    std::vector<OwnedFrameSet> sets;
};

TEST_F(Drawing, ADisplayListLooksTheSameOnTheScreenAndInMemory) {
    Frame* arrow = sketched({"G.", "GB"}, SketchFormat::Paletted);
    Frame_SetHotSpot(arrow, {1, 1});
    // The links and not the array give the order: 0, 2, 1, 3 and so on. The point has to be drawn
    // after the outline, and the empty primitive between them is passed over. The arrow's hot spot
    // (1, 1) puts its corner at (4, 0) for a stamp at (5, 1). The rect with a width of -3 draws
    // nothing, and the last one starts above the picture, so that two of its three rows remain.
    const DisplayPrim prims[] = {
        {.succ = 2, .kind = PrimKind::RectOutline, .color = kWhite, .point = {0, 0}, .extent = {4, 3}},
        {.succ = 3, .kind = PrimKind::Point, .color = kSketchRed, .point = {1, 1}},
        {.succ = 1, .kind = PrimKind::None},
        {.succ = 4, .kind = PrimKind::Line, .color = kSketchRed, .point = {-6, 3}, .lineEnd = {6, 5}},
        {.succ = 5, .kind = PrimKind::Stamp, .point = {5, 1}, .frame = arrow},
        {.succ = 6, .kind = PrimKind::FilledStamp, .color = kWhite, .point = {7, 3}, .frame = arrow},
        {.succ = 7, .kind = PrimKind::FilledRect, .color = kSketchRed, .point = {0, 0}, .extent = {-3, 2}},
        {.kind = PrimKind::FilledRect, .color = kSketchBlue, .point = {7, -1}, .extent = {9, 3}},
    };
    const Sketch expected{"WWWWG..B", //
                          "WR.WGB.B", //
                          "WWWW..W.", //
                          "......WW", //
                          "RRR.....", //
                          "...RRRR."};
    // White at first, so the black in the sketch proves that the list cleared its background.
    clear(kWhite);
    Draw_DisplayList(prims, 0, ListBackground::Clear);
    EXPECT_EQ(corner(8, 6), expected);

    // A new frame has nothing to clear, so the list keeps the background and must still give the
    // same picture.
    Context_SetFrame(keep(FrameSet_New(FrameSetFlag::Pixmap, 8, 6, 1)));
    Draw_DisplayList(prims, 0, ListBackground::Keep);
    EXPECT_EQ(SketchOfFrame(Context_GetFrame()), expected);
}

TEST_F(Drawing, TheClipAndTheHotSpotMoveTheOriginUntilClippingIsOff) {
    const Rect clip{{2, 0}, {2, 2}};
    Context_SetOrigin({0, 1});
    Context_SetClipRect(&clip);
    // Lands at (2, 1): the clip's corner (2, 0) plus the origin (0, 1). With the clip on the whole
    // frame the same call lands at (0, 1).
    Draw_Point({0, 0});
    const Rect whole = Context_FrameRect();
    Context_SetClipRect(&whole);
    Draw_Point({0, 0});
    EXPECT_EQ(corner(4, 2), (Sketch{"....", "W.W."}));

    Rect reported;
    // A clip as large as the frame counts as none, but the rect is filled in all the same.
    EXPECT_FALSE(Context_GetClipRect(reported));
    EXPECT_EQ(reported, whole);
}

TEST_F(Drawing, ModesBlendRectsAndStampsAlike) {
    const struct {
        DrawMode mode;
        uint8_t red;
        // Red is drawn on a grey of 100. Adding 255 stops at 255, a factor of 128 adds about 127,
        // and -255 subtracts down to 0; green has nothing to add and stays at 100. Alpha 128 mixes
        // halves: (100 + 255) / 2 = 177 for red and 100 / 2 = 50 for green.
        uint8_t green;
    } cases[] = {{{DrawKind::Additive, 255}, 255, 100},
                 {{DrawKind::Additive, 128}, 227, 100},
                 {{DrawKind::Additive, -255}, 0, 100},
                 {{DrawKind::Alpha, 128}, 177, 50}};
    Context_SetFgColor(kSketchRed);
    for (const auto& c : cases) {
        for (const SketchFormat format : kAllFormats) {
            clear({100, 100, 100});
            Context_SetDrawMode(c.mode);
            // The same red comes from a point, from the stamp's own pixel and from a white shape
            // filled with the foreground colour. Columns 2 and 4 lie under the transparent halves
            // of the stamps and must keep the grey.
            Draw_Point({0, 0});
            Draw_Stamp({{1, 0}, sketched({"R."}, format)});
            Draw_FilledStamp({{3, 0}, sketched({"W."}, format)});
            const std::vector<Color> row = ScreenPixels({{0, 0}, {5, 1}});
            for (const int x : {0, 1, 3}) {
                EXPECT_NEAR(row[x].r, c.red, 1) << c.mode.factor << " at " << x;
                EXPECT_NEAR(row[x].g, c.green, 1) << c.mode.factor << " at " << x;
            }
            EXPECT_EQ(row[2], (Color{100, 100, 100}));
            EXPECT_EQ(row[4], (Color{100, 100, 100}));
        }
    }
}

TEST_F(Drawing, ATranslucentColourBlendsAndTheScaleStretchesRects) {
    Context_SetFgColor({200, 0, 0, 128});
    // 512 is twice the identity scale, so the 3 by 3 rect covers 6 by 6 pixels and (5, 5) is its
    // last. The colour's alpha of 128 leaves about half of 200 over black.
    Draw_SetScale(512);
    Draw_FilledRect({{0, 0}, {3, 3}});
    // The setter returns the scale that was in force before.
    EXPECT_EQ(Draw_SetScale(0), 512);
    EXPECT_EQ(ScreenPixel(5, 5), (Color{100, 0, 0}));
    EXPECT_EQ(ScreenPixel(6, 5), kBlack);
}

TEST_F(Drawing, FillingAShapeEvenWithBlackLeavesItsOwnColours) {
    Context_SetFgColor(kBlack);
    for (const SketchFormat format : kAllFormats) {
        Frame* frame = sketched({"R.G"}, format);
        clear(kWhite);
        Draw_FilledStamp({{0, 0}, frame});
        Draw_Stamp({{0, 1}, frame});
        // In the upper row the filled pixels are black and the gap shows the white behind it, so a
        // black fill must not pass for transparency. The lower row shows that filling did not
        // alter the frame's own pixels.
        EXPECT_EQ(corner(3, 2), (Sketch{".W.", "RWG"}));
    }
}

// Each step changes one thing that a cache depends on, on a frame that has been drawn in every state before.
TEST_F(Drawing, ACachedDrawEqualsAFreshOne) {
    static constexpr Color kRepainted[] = {kTransparent, kSketchBlue, kTransparent, kWhite};
    const std::function<void(Frame*)> changes[] = {
        [](Frame*) {},
        [](Frame*) { Context_SetFgColor(kSketchGreen); },
        [](Frame*) {
            Context_SetDrawMode({DrawKind::Alpha, 200});
        },
        [](Frame*) {
            Context_SetDrawMode({DrawKind::Alpha, 90});
        },
        [](Frame* frame) { Frame_WriteColors(frame, kRepainted, 4, 1); },
        [](Frame* frame) {
            Frame_SetHotSpot(frame, {2, 1});
        },
        [](Frame* frame) { Frame_SetTransparentColor(frame, kSketchRed); },
        [](Frame* frame) {
            clear(kSketchBlue);
            // Changes the image from the renderer's side. The sync makes sure that the copy has
            // arrived before the frame is drawn again.
            DCQ_PushCopyToImage(frame->image, {{0, 0}, {2, 4}}, Screen::Main);
            SyncWithRenderer();
        },
        [](Frame*) { Draw_SetScale(kScaleIdentity); },
        [](Frame*) {
            Context_SetDrawMode({DrawKind::Alpha, 40});
        },
        [](Frame* frame) { Frame_WriteColors(frame, kRepainted, 1, 4); },
    };
    // Draws the frame both as it is and filled, so that what is kept for either kind of stamp gets
    // used.
    const auto look = [](Frame* frame) {
        clear({10, 20, 30});
        Draw_Stamp({{3, 3}, frame});
        Draw_FilledStamp({{10, 3}, frame});
        return ScreenPixels({{0, 0}, {16, 8}});
    };
    for (const ScaleMethod method : {ScaleMethod::Nearest, ScaleMethod::Bilinear}) {
        for (const SketchFormat format : kAllFormats) {
            const Sketch sketch{"RRGG", "RR.G", "B..W", "BBWW"};
            Frame* cached = sketched(sketch, format);
            // Step 0 changes nothing; it draws the frame once, so that later steps meet caches
            // that are already filled.
            for (size_t step = 0; step < std::size(changes); ++step) {
                Frame* fresh = sketched(sketch, format);
                Draw_SetScaleMode(method);
                Draw_SetScale(192);
                Context_SetFgColor(kWhite);
                Context_SetDrawMode({});
                // The fresh frame catches up on all changes so far, while the cached one got the
                // earlier ones in its own rounds and needs just the latest. The context is shared
                // and was reset above, so this loop also brings its colour, mode and scale up to
                // date for both.
                for (size_t earlier = 0; earlier <= step; ++earlier)
                    changes[earlier](fresh);
                changes[step](cached);
                EXPECT_EQ(look(cached), look(fresh)) << "step " << step;
            }
        }
    }
}

TEST_F(Drawing, APalettedStampUsesTheMapOfTheMomentItWasQueuedAtAnyScale) {
    Frame* frame = sketched({"WWWW", "WWWW", "WWWW", "WWWW"}, SketchFormat::Paletted);
    frame->image->colorMapIndex = 7;
    Draw_SetScale(128);
    for (const ScaleMethod method : {ScaleMethod::Nearest, ScaleMethod::Bilinear}) {
        Draw_SetScaleMode(method);
        SetColorMap(FlatColorMaps(7, 7, kSketchRed));
        Draw_Stamp({{0, 0}, frame});
        // Replaces the map while the first stamp is still queued. That stamp must stay red, so
        // each one has to hold on to the map it was pushed with.
        SetColorMap(FlatColorMaps(7, 7, kSketchGreen));
        Draw_Stamp({{2, 0}, frame});
        // At scale 128 the four columns shrink to two, so the stamps at 0 and 2 sit side by side.
        EXPECT_EQ(corner(5, 1), Sketch{"RRGG."});
        clear();
    }
}

TEST_F(Drawing, SmoothScalingFadesEdgesWithoutDarkeningThem) {
    clear(kWhite);
    Frame* frame = sketched(Sketch(4, "RR.."), SketchFormat::Keyed);
    Draw_SetScaleMode(ScaleMethod::Bilinear);
    Draw_SetScale(171);
    Draw_Stamp({{0, 0}, frame});
    EXPECT_EQ(ScreenPixel(0, 0), kSketchRed);
    // The edge pixel mixes a red column with a transparent one. Only its opacity may drop: red
    // stays at 255 and half of the white shows through as green 128. Blending in the hidden colour
    // of the transparent pixels would lower the red too.
    EXPECT_NEAR(ScreenPixel(1, 0).r, 255, 1);
    EXPECT_NEAR(ScreenPixel(1, 0).g, 128, 3);
    EXPECT_EQ(ScreenPixel(2, 0), kWhite);
}

TEST_F(Drawing, TrilinearScalingBlendsWithASuitableMipmapOnly) {
    Frame* large = sketched(Sketch(8, "RRRRRRRR"), SketchFormat::Alpha);
    const Sketch small(4, "BBBB");
    const struct {
        SketchFormat mipmap;
        int scale;
        // The mipmap has half the size, which corresponds to scale 128. Scale 192 lies midway
        // between 128 and 256, so red and blue mix evenly; at 128 the mipmap is used alone, and at
        // 100, below its size, it is left out. A paletted mipmap does not suit an alpha image and
        // is ignored, while a keyed one does.
        Color color;
    } cases[] = {{SketchFormat::Alpha, 192, {127, 0, 127}},
                 {SketchFormat::Paletted, 192, kSketchRed},
                 {SketchFormat::Keyed, 128, kSketchBlue},
                 {SketchFormat::Keyed, 100, kSketchRed}};
    Draw_SetScaleMode(ScaleMethod::Trilinear);
    for (const auto& c : cases) {
        DCQ_PushMipmap(large->image, sketched(small, c.mipmap)->image, 0, 0);
        Draw_SetScale(c.scale);
        Draw_Stamp({{0, 0}, large});
        EXPECT_EQ(ScreenPixel(1, 1), c.color) << c.scale;
    }
}

TEST_F(Drawing, StampsThatCannotBeDrawnAreReported) {
    LogCapture log;
    Draw_Stamp({});
    // The screen's frame stands for the screen itself and has no image that could be stamped.
    Draw_FilledStamp({{}, FrameSet_FirstFrame(graphics.screenSet)});
    Draw_SetScale(512);
    // Doubling a 2 by 1 frame would need the 4 by 2 pixels named in the message; nearest scaling
    // refuses to enlarge.
    Draw_Stamp({{}, sketched({"WW"}, SketchFormat::Alpha)});
    EXPECT_EQ(corner(2, 1), Sketch{".."});
    EXPECT_TRUE(log.contains("PGX_Prim_Stamp: Tried to draw a NULL frame"));
    EXPECT_TRUE(log.contains("Non-existent image to PGX_Prim_StampFill()"));
    EXPECT_TRUE(log.contains("Rescale_Nearest: Tried to scale image to size 4 2"));
}

TEST_F(Drawing, EachContextKeepsItsOwnFrameUntilThatIsDeleted) {
    const Owned<DrawContext, Context_Delete> other{Context_New()};
    OwnedFrameSet paper{FrameSet_New(FrameSetFlag::Pixmap, 2, 1, 1)};
    {
        const ContextScope scope{other.get()};
        Context_SetFrame(FrameSet_FirstFrame(paper.get()));
        // The context now refers to the frame twice, as its target and as its font effect, and
        // deleting the set must clear both.
        Context_SetFontEffect(Context_GetFrame());
        Context_SetFgColor(kSketchRed);
    }
    // The scope has ended, so this goes to the screen in the first context's white and not to the
    // paper in red.
    Draw_Point({0, 0});
    {
        const ContextScope scope{other.get()};
        Draw_Point({1, 0});
    }
    EXPECT_EQ(corner(2, 1), Sketch{"W."});
    EXPECT_EQ(SketchOfFrame(FrameSet_FirstFrame(paper.get())), Sketch{".R"});

    // The other context is not the current one at this moment, so the deletion has to find
    // contexts beyond the current one.
    paper.reset();
    const ContextScope scope{other.get()};
    EXPECT_EQ(Context_GetFrame(), nullptr);
    // The setter returns the previous effect, which makes this the check that it was cleared.
    EXPECT_EQ(Context_SetFontEffect(nullptr), nullptr);
}

TEST_F(Drawing, CopiesOfTheContextCountFromItsClipAndEndAtTheFrame) {
    const Rect clip{{1, 0}, {2, 2}};
    // Counted from the clip's corner, this begins at (2, -1) in the frame. The row above the frame
    // is cut off, which leaves one row with columns 2 and 3, "BW".
    const Rect wanted{{1, -1}, {2, 2}};
    for (Frame* target : {FrameSet_FirstFrame(graphics.screenSet), keep(FrameSet_New(FrameSetFlag::Pixmap, 4, 2, 1))}) {
        Context_SetFrame(target);
        // The clip of the round before would otherwise shift and cut the stamp.
        Context_SetClipRect(nullptr);
        Draw_Stamp({{}, sketched({"RGBW"}, SketchFormat::Keyed)});
        Context_SetClipRect(&clip);
        const Frame* copy = keep(Context_CopyRectToFrame(&wanted));
        // The copy's pixels may come from the renderer, so they can be read only after it has
        // caught up.
        SyncWithRenderer();
        EXPECT_EQ(SketchOfFrame(copy), Sketch{"BW"});
    }
}

TEST_F(Drawing, SteppingThroughASetWrapsBothWays) {
    const Frame* first = keep(FrameSet_New({}, 0, 0, 16));
    EXPECT_EQ(Frame_Index(Frame_Prev(first)), 15);
    EXPECT_EQ(Frame_Next(Frame_Prev(first)), first);
    // Indexes wrap at the size of the set: -35 + 48 is 13, and 20 - 16 is 4. Index 15 in a set of
    // six becomes 15 % 6 = 3.
    EXPECT_EQ(Frame_Index(Frame_Offset(first, -35)), 13);
    EXPECT_EQ(Frame_Index(Frame_AtIndex(first, 20)), 4);
    EXPECT_EQ(Frame_Index(Frame_SameIndexIn(keep(FrameSet_New({}, 0, 0, 6)), Frame_Prev(first))), 3);
}

TEST_F(Drawing, DerivedFramesKeepTheirPixelsAndTransparency) {
    for (const SketchFormat format : kAllFormats) {
        Frame* row = sketched({"RWW.WWGWWB"}, format);
        Frame_SetHotSpot(row, {5, 0});
        Frame* shrunk = keep(Frame_Rescale(row, 4, 1));
        // The hot spot shrinks with the frame: 5 * 4 / 10 = 2.
        EXPECT_EQ(Frame_GetHotSpot(shrunk), Point(2, 0));
        std::array<uint8_t, 4> indexes{};
        if (Frame_ReadIndexes(shrunk, indexes, 4, 1)) {
            // The four pixels come from columns 0, 3, 6 and 9, that is R, the gap, G and B. The
            // gap is index 0, the transparent one.
            EXPECT_EQ(indexes, (std::array<uint8_t, 4>{1, 0, 2, 3}));
        } else {
            // Only paletted frames have indexes to read, so a refusal is right for the other two
            // formats alone.
            EXPECT_NE(format, SketchFormat::Paletted);
        }

        const Frame* square = sketched({"R.", "GB"}, format);
        EXPECT_EQ(SketchOfFrame(keep(Frame_Clone(square))), (Sketch{"R.", "GB"}));
        EXPECT_EQ(SketchOfFrame(keep(Frame_Rotate(square, 0))), (Sketch{"R.", "GB"}));

        clear(kWhite);
        Draw_Stamp({{2, 0}, shrunk});
        // The second pixel is the white background seen through the gap.
        EXPECT_EQ(corner(4, 1), Sketch{"RWGB"});
    }
}

TEST_F(Drawing, RotationTurnsTheHotSpotAlongWithThePicture) {
    Sketch sketch(12, std::string(12, '.'));
    // Makes a 4 by 4 red block at the right edge, in rows 4 to 7 and columns 8 to 11, with the hot
    // spot inside it.
    std::fill_n(sketch.begin() + 4, 4, "........RRRR");
    Frame* frame = sketched(sketch, SketchFormat::Keyed);
    Frame_SetHotSpot(frame, {10, 6});
    const Frame* turned = keep(Frame_Rotate(frame, 90));
    // The hot spot is 4 to the right of the centre (6, 6), and a quarter turn brings it 4 above
    // the centre. The expected point is worked out from the turned frame's size, which need not be
    // 12 by 12. The red pixel under it shows that the picture has turned the same way.
    EXPECT_EQ(turned->hotSpot, Point(turned->size.width / 2, turned->size.height / 2 - 4));
    EXPECT_EQ(Frame_GetPixel(turned, turned->hotSpot), kSketchRed);
}

} // namespace
