// The SDL backend on the offscreen video driver and the dummy audio driver: what it draws, pixel by pixel,
// and what it does with missing or damaged fonts, sprites and sounds.
#include "engine/Backends.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FontTextMeasurer.h"
#include "engine/sdl/MixerAudioOutput.h"
#include "engine/sdl/PixelRows.h"
#include "engine/sdl/RichText.h"
#include "engine/sdl/UrlOpener.h"
#include "engine/sdl/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;
using engine::sdl::TextSpan;

const std::filesystem::path kResources = E2E_RESOURCES;

// ---- rich text ------------------------------------------------------------------------------------------

std::string describe(const std::vector<TextSpan>& spans) {
    std::string out;
    for (const auto& s : spans) out += "[" + s.text + "|" + s.color.toHex() + "]";
    return out;
}

TEST(RichText, SpansTakeTheirTagColourAndTheBaseAlpha) {
    const Color base{0.0f, 0.0f, 0.0f, 0.5f};
    const struct {
        std::string text;
        bool rich;
        std::string spans;
    } cases[] = {
        {"plain", true, "[plain|#00000080]"},
        {"a<color=#FF0000>red</color>b", true, "[a|#00000080][red|#FF000080][b|#00000080]"},
        {"<color=#FF0000>r<color=#00FF00>g</color>r</color>", true, "[r|#FF000080][g|#00FF0080][r|#FF000080]"},
        {"<color=#0000FF80>half</color>", true, "[half|#0000FF40]"},
        {"<color=nope>x</color>", true, "[<color=nope>x</color>|#00000080]"},
        {"stray</color>", true, "[stray</color>|#00000080]"},
        {"<color=#FF0000>unclosed", true, "[unclosed|#FF000080]"},
        {"<color=#FF0000>kept</color>", false, "[<color=#FF0000>kept</color>|#00000080]"},
        {"", true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(sdl::splitRichText(c.text, base, c.rich)), c.spans) << c.text;
}

std::string joinLines(const std::vector<sdl::TextLine>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += "/";
        for (const auto& span : line) out += span.text;
    }
    return out;
}

TEST(RichText, LinesBreakAtSpacesAndBetweenWideCharacters) {
    // Every character is 10 units wide.
    const auto measure = [](const std::string& text) {
        float width = 0.0f;
        for (unsigned char c : text) width += (c & 0xC0) != 0x80 ? 10.0f : 0.0f;
        return width;
    };
    const struct {
        std::string text;
        float maxWidth;
        std::string lines;
    } cases[] = {
        {"one two three", 0.0f, "/one two three"},
        {"one\ntwo", 0.0f, "/one/two"},
        {"one two three", 75.0f, "/one two/three"},
        {"one two three", 30.0f, "/one/two/three"},
        {"漢字漢字漢字", 40.0f, "/漢字漢字/漢字"},
        {"漢字漢字。", 40.0f, "/漢字漢/字。"},  // no line starts with "。"
        {"abcdefghij xy", 50.0f, "/abcdefghij/xy"},  // a word longer than the line stays whole
        {"ab 漢字", 40.0f, "/ab/漢字"},
        {"ab\n\ncd", 100.0f, "/ab//cd"},
        // A spaced text or a list breaks at its spaces or commas, never inside a word of wide characters.
        {"さ(ます) / つめ(たい)", 100.0f, "/さ(ます) //つめ(たい)"},
        {"さ(める),つめ(たい),ひ(える)", 100.0f, "/さ(める),/つめ(たい),/ひ(える)"},
        {"이 한자는 몇 획일까요?", 60.0f, "/이 한자는/몇/획일까요?"},
        // Without a space in the line, wide characters break anywhere but after an opening bracket.
        {"漢字「漢字」", 30.0f, "/漢字/「漢/字」"},
        // A text's own spaces at its ends stay ("Level " beside a number); those at a wrap go.
        {"Level ", 0.0f, "/Level "},
        {" a\nb ", 0.0f, "/ a/b "},
        {"one two ", 40.0f, "/one/two "},
    };
    for (const auto& c : cases) {
        const auto lines = sdl::breakLines(sdl::splitRichText(c.text, {}, true), c.maxWidth, measure);
        EXPECT_EQ(joinLines(lines), c.lines) << c.text << " in " << c.maxWidth;
    }
    // Colours survive a break inside a span.
    const auto lines = sdl::breakLines(sdl::splitRichText("<color=#FF0000>aa bb</color>", {}, true), 25.0f, measure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].front().color.toHex(), "#FF0000FF");
}

// ---- drawing --------------------------------------------------------------------------------------------

// A 400 x 200 offscreen window at UI scale 1: UI point (0, 0) is pixel (200, 100).
class Drawing : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    void SetUp() override {
        Log::setEchoToStderr(false);
        sdl::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.keepCanvasShape = false;  // draw lists by hand into the whole landscape window
        window = std::make_unique<sdl::Window>(options);
        ASSERT_TRUE(window->ok());
        fonts = std::make_shared<sdl::FontLibrary>();
        renderer = std::make_unique<sdl::DrawListRenderer>(window->renderer(), fonts);
    }
    void TearDown() override {
        renderer.reset();
        fonts.reset();
        window.reset();
        Log::setEchoToStderr(true);
    }

    DrawList list() const {
        DrawList l;
        l.background = {1.0f, 1.0f, 1.0f, 1.0f};
        l.uiScale = 1.0f;
        l.screenSize = {kWidth, kHeight};
        return l;
    }
    void draw(const DrawList& l) {
        renderer->draw(l);
        int w = 0;
        int h = 0;
        pixels = renderer->readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
    static int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
    static int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
    static int blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

    LogCapture log;
    std::unique_ptr<sdl::Window> window;
    std::shared_ptr<sdl::FontLibrary> fonts;
    std::unique_ptr<sdl::DrawListRenderer> renderer;
    std::vector<std::uint32_t> pixels;
};

TEST_F(Drawing, ColourTagsColourOnlyTheirSpan) {
    ASSERT_TRUE(fonts->available()) << "Noto Sans CJK is needed (fonts-noto-cjk)";
    auto l = list();
    l.commands.push_back(DrawText{"<color=#FF0000>漢字</color>かな", 60, 1.0f, {0.0f, 0.0f, 0.0f, 1.0f},
                                  TextAlign::Center, {0.0f, 0.0f}, {400.0f, 100.0f}, true});
    draw(l);
    int redFirst = kWidth, redLast = -1, darkFirst = kWidth, darkLast = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto p = at(x, y);
            if (red(p) > 200 && green(p) < 60 && blue(p) < 60) {
                redFirst = std::min(redFirst, x);
                redLast = std::max(redLast, x);
            }
            if (red(p) < 60 && green(p) < 60 && blue(p) < 60) {
                darkFirst = std::min(darkFirst, x);
                darkLast = std::max(darkLast, x);
            }
        }
    }
    ASSERT_GE(redLast, 0) << "no red ink";
    ASSERT_GE(darkLast, 0) << "no black ink";
    EXPECT_LT(redLast, darkFirst) << "the red span runs into the black text";
    // The measurer's width is the width drawn: the ink lies within it, short of it by the side bearings only.
    sdl::FontTextMeasurer measurer(fonts);
    const float measured = measurer.preferredWidth("漢字かな", 60);
    const float ink = static_cast<float>(darkLast - redFirst + 1);
    EXPECT_LE(ink, measured + 1.0f);
    EXPECT_GE(ink, measured - 12.0f);
    EXPECT_NEAR(static_cast<float>(redFirst + darkLast) * 0.5f, 200.0f, 4.0f) << "not centred in the box";
}

TEST_F(Drawing, TextAlignsInItsBoxAndCentresVertically) {
    ASSERT_TRUE(fonts->available());
    for (TextAlign align : {TextAlign::Left, TextAlign::Right}) {
        auto l = list();
        l.commands.push_back(DrawText{"Hello", 40, 1.0f, {0, 0, 0, 1}, align, {0.0f, 20.0f}, {300.0f, 80.0f}, false});
        draw(l);
        int first = kWidth, last = -1, top = kHeight, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (red(at(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(last, 0);
        // The box spans pixels 50..350; its centre row is 100 - 20 = 80.
        if (align == TextAlign::Left) EXPECT_NEAR(first, 50, 6);
        else EXPECT_NEAR(last, 350, 6);
        EXPECT_NEAR((top + bottom) / 2, 80, 8);
    }
}

TEST_F(Drawing, StrokeHasItsWidthAndRoundCaps) {
    auto l = list();
    l.commands.push_back(DrawLine{{{-100.0f, 0.0f}, {100.0f, 0.0f}}, {40.0f, 40.0f}, {0.0f, 0.0f, 0.0f, 1.0f}});
    draw(l);
    EXPECT_LT(red(at(200, 100 + 18)), 40);   // inside the half width of 20
    EXPECT_GT(red(at(200, 100 + 22)), 215);  // outside
    EXPECT_LT(red(at(300 + 18, 100)), 40);   // inside the round cap
    EXPECT_GT(red(at(300 + 15, 100 + 15)), 215);  // beyond the cap's curve, though inside its square
}

TEST_F(Drawing, TranslucentStrokeIsEvenAcrossItsJoins) {
    auto l = list();
    l.commands.push_back(DrawLine{{{-150.0f, -50.0f}, {0.0f, 50.0f}, {150.0f, -50.0f}},
                                  {30.0f, 30.0f, 30.0f},
                                  {0.0f, 0.0f, 0.0f, 0.5f}});
    draw(l);
    const int join = red(at(200, 50 + 5));   // where both segments and the join disc overlap
    const int middle = red(at(125, 100));    // the middle of the first segment
    EXPECT_NEAR(middle, 128, 8);
    EXPECT_NEAR(join, middle, 4);
}

TEST_F(Drawing, PlainRectangleHasRoundCorners) {
    auto l = list();
    l.commands.push_back(DrawImage{nullptr, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f}, {200.0f, 100.0f}, 0.0f, 30.0f});
    draw(l);
    EXPECT_EQ(at(200, 100) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(at(100 + 2, 100) & 0xFFFFFF, 0x0000FFu);   // the straight left side
    EXPECT_EQ(at(100 + 2, 50 + 2) & 0xFFFFFF, 0xFFFFFFu);  // cut off by the top-left corner's curve
}

TEST_F(Drawing, SpritesDrawAndADamagedOneIsAPlainRectangle) {
    auto flower = std::make_shared<Sprite>(Sprite{"Object/Flower", kResources / "Object" / "Flower.svg"});
    auto broken = std::make_shared<Sprite>(Sprite{"Object/Broken", kResources / "Object" / "Broken.png"});
    auto l = list();
    l.commands.push_back(DrawImage{flower, {1, 1, 1, 1}, {-100.0f, 0.0f}, {128.0f, 128.0f}, 0.0f});
    l.commands.push_back(DrawImage{broken, {0.0f, 0.5f, 0.0f, 1.0f}, {100.0f, 0.0f}, {80.0f, 80.0f}, 0.0f});
    draw(l);
    draw(l);
    const auto centre = at(100, 100);  // the flower's yellow middle (#FFD54F)
    EXPECT_GT(red(centre), 230);
    EXPECT_GT(green(centre), 190);
    EXPECT_LT(blue(centre), 120);
    EXPECT_EQ(at(300, 100) & 0xFFFFFF, 0x008000u);
    const auto failures = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.find("Broken.png") != std::string::npos && line.find("plain rectangle") != std::string::npos;
    });
    EXPECT_EQ(failures, 1) << "a damaged sprite is reported once";
}

// A sprite is rasterised at the size it is drawn, off the frame loop, and kept at one size: a frame that
// needs a raster it lacks waits for it, a growing sprite gets no raster larger than it is drawn, a size that
// settles replaces the stand-ins of the sizes before, and the first frame of another scene lets go of what
// the scene before showed.
TEST_F(Drawing, ASpriteKeepsOneRasterOfItsDrawnSizeAndAGoneScenesRastersAreReleased) {
    auto flower = std::make_shared<Sprite>(Sprite{"Object/Flower", kResources / "Object" / "Flower.svg"});
    auto badge = std::make_shared<Sprite>(Sprite{"Object/Badge", kResources / "Object" / "Badge.png"});
    auto l = list();
    l.commands.push_back(DrawImage{flower, {1, 1, 1, 1}, {-100.0f, 0.0f}, {128.0f, 128.0f}, 0.0f});
    draw(l);
    EXPECT_GT(red(at(100, 100)), 230);  // drawn in the first frame: it waited for its raster
    // Growing frame by frame, each step past what the raster before can stand in for, then settling at 240.
    // A frame keeps the one raster it draws the sprite with, never one larger than the sprite.
    for (const int side : {136, 190, 240, 240, 240}) {
        std::get<DrawImage>(l.commands[0]).size = {static_cast<float>(side), static_cast<float>(side)};
        do {
            draw(l);
            EXPECT_LE(renderer->rasterPixels(), static_cast<std::size_t>(side * side)) << side;
        } while (renderer->rastersPending());
    }
    // A stand-in that was on its way while the size grew may come in late, after the last frame that drew the
    // sprite; the next frame that draws it lets the stand-in go, as it is drawn at 240 only.
    while (renderer->rastersPending()) draw(l);
    renderer->redrawAll();
    draw(l);
    EXPECT_EQ(renderer->rasterPixels(), 240u * 240u);
    auto next = list();
    next.scene = l.scene + 1;
    next.commands.push_back(DrawImage{badge, {1, 1, 1, 1}, {100.0f, 0.0f}, {40.0f, 40.0f}, 0.0f});
    draw(next);
    EXPECT_EQ(renderer->rasterPixels(), 40u * 40u);
}

// The sprites of a scene about to come in are rasterised while the scene before is shown, and kept however
// long it takes to leave; the next scene's first frame keeps those it draws and lets go of the rest. A
// sprite popping in past its size (an overshoot) is drawn from the raster of its size, made no larger.
TEST_F(Drawing, ASceneComingInIsRasterisedAheadAndAnOvershootMakesNoRasterOfItsOwn) {
    auto flower = std::make_shared<Sprite>(Sprite{"Object/Flower", kResources / "Object" / "Flower.svg"});
    auto badge = std::make_shared<Sprite>(Sprite{"Object/Badge", kResources / "Object" / "Badge.png"});
    auto now = list();
    now.commands.push_back(DrawImage{badge, {1, 1, 1, 1}, {100.0f, 0.0f}, {40.0f, 40.0f}, 0.0f});
    draw(now);
    auto coming = list();
    coming.commands.push_back(DrawImage{flower, {1, 1, 1, 1}, {0.0f, 0.0f}, {160.0f, 160.0f}, 0.0f});
    coming.commands.push_back(DrawImage{badge, {1, 1, 1, 1}, {0.0f, 0.0f}, {90.0f, 90.0f}, 0.0f});
    renderer->prepare(coming);
    while (renderer->rastersPending()) draw(now);
    // A long leave animation: the badge moves each frame, the coming rasters stay.
    for (int i = 0; i < 60; ++i) {
        std::get<DrawImage>(now.commands[0]).centre.x = 100.0f - static_cast<float>(i);
        draw(now);
    }
    EXPECT_EQ(renderer->rasterPixels(), 40u * 40u + 160u * 160u + 90u * 90u);
    // The next scene draws the flower only, popping in: 170, 176, then 160 to stay.
    auto next = list();
    next.scene = now.scene + 1;
    next.commands.push_back(DrawImage{flower, {1, 1, 1, 1}, {0.0f, 0.0f}, {170.0f, 170.0f}, 0.0f});
    draw(next);
    EXPECT_EQ(renderer->rasterPixels(), 160u * 160u);
    EXPECT_FALSE(renderer->rastersPending());
    for (float side : {176.0f, 168.0f, 160.0f, 160.0f, 160.0f, 160.0f}) {
        std::get<DrawImage>(next.commands[0]).size = {side, side};
        draw(next);
        EXPECT_FALSE(renderer->rastersPending()) << side;
    }
    EXPECT_EQ(renderer->rasterPixels(), 160u * 160u);
    EXPECT_GT(red(at(kWidth / 2, kHeight / 2)), 230);
}

sdl::SurfacePtr randomSurface(int w, int h, Uint32 format, unsigned seed) {
    sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)};
    std::mt19937 random(seed);
    for (int y = 0; surface && y < h; ++y)
        for (int x = 0; x < w; ++x) sdl::pixelRow(surface.get(), y)[x] = static_cast<std::uint32_t>(random());
    return surface;
}

// Pixels of two surfaces that differ in the channels a format shows (an xRGB window's fourth byte carries
// nothing).
int differingPixels(SDL_Surface* a, SDL_Surface* b) {
    const std::uint32_t used = a->format->format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    int differ = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) differ += (sdl::pixelRow(a, y)[x] & used) != (sdl::pixelRow(b, y)[x] & used);
    return differ;
}

// The translucent fill blended straight into the window's pixels gives what SDL's software renderer gives,
// to the last bit, in both window formats and at every strength; other formats are left to SDL.
TEST(BlendFill, MatchesTheSoftwareRenderersFillExactly) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        const sdl::SurfacePtr bySdl = randomSurface(48, 40, format, 7);
        ASSERT_NE(bySdl, nullptr);
        const sdl::SurfacePtr ours{SDL_DuplicateSurface(bySdl.get())};
        const SDL_Rect area{3, 5, 40, 30};
        for (const int alpha : {1, 40, 128, 200, 254}) {
            const SDL_Color colour{47, 59, 89, static_cast<Uint8>(alpha)};
            const sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(bySdl.get())};
            ASSERT_NE(renderer, nullptr);
            SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer.get(), colour.r, colour.g, colour.b, colour.a);
            SDL_RenderFillRect(renderer.get(), &area);
            SDL_RenderFlush(renderer.get());
            ASSERT_TRUE(sdl::blendFill(ours.get(), area, colour));
        }
        EXPECT_EQ(differingPixels(bySdl.get(), ours.get()), 0) << SDL_GetPixelFormatName(format);
    }
    const sdl::SurfacePtr other{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888)};
    EXPECT_FALSE(sdl::blendFill(other.get(), SDL_Rect{0, 0, 4, 4}, SDL_Color{0, 0, 0, 128}));
}

// A picture laid straight into the window's pixels gives what SDL's blitter gives, to the last bit, plain,
// tinted and faded, in both window formats, cut to a clip rectangle. The picture holds every alpha: clear and
// opaque pixels take SDL's shortcuts, the rest its arithmetic.
TEST(BlendPicture, MatchesSdlsBlitterExactly) {
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "SDL blends untinted pictures with other arithmetic off x86 (its MMX blitter is x86 only)";
#endif
    const sdl::SurfacePtr picture = randomSurface(64, 48, SDL_PIXELFORMAT_ARGB8888, 3);
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < 64 * 8; ++i) sdl::pixelRow(picture.get(), i / 64)[i % 64] &= 0x00FFFFFFu;  // clear rows
    for (int i = 0; i < 64 * 8; ++i) sdl::pixelRow(picture.get(), 8 + i / 64)[i % 64] |= 0xFF000000u;  // opaque rows
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    const SDL_Rect landing{-5, 9, 64, 48};
    const SDL_Rect clip{2, 4, 50, 40};
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (const SDL_Color tint : {SDL_Color{255, 255, 255, 255}, SDL_Color{47, 168, 240, 255},
                                     SDL_Color{255, 255, 255, 181}, SDL_Color{200, 77, 254, 40}}) {
            const sdl::SurfacePtr bySdl = randomSurface(56, 50, format, 11);
            const sdl::SurfacePtr ours{SDL_DuplicateSurface(bySdl.get())};
            SDL_SetSurfaceColorMod(picture.get(), tint.r, tint.g, tint.b);
            SDL_SetSurfaceAlphaMod(picture.get(), tint.a);
            SDL_SetClipRect(bySdl.get(), &clip);
            SDL_Rect at = landing;
            ASSERT_EQ(SDL_BlitSurface(picture.get(), nullptr, bySdl.get(), &at), 0);
            SDL_Rect area{};
            ASSERT_TRUE(SDL_IntersectRect(&landing, &clip, &area));
            const sdl::PictureRows rows{static_cast<const std::uint32_t*>(picture->pixels), picture->w, picture->h,
                                        picture->pitch};
            ASSERT_TRUE(sdl::blendPicture(ours.get(), area, rows, landing, tint));
            EXPECT_EQ(differingPixels(bySdl.get(), ours.get()), 0)
                << SDL_GetPixelFormatName(format) << " tint " << int(tint.r) << "," << int(tint.g) << ","
                << int(tint.b) << "," << int(tint.a);
        }
    }
    const sdl::SurfacePtr other{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888)};
    const sdl::PictureRows rows{static_cast<const std::uint32_t*>(picture->pixels), 4, 4, picture->pitch};
    EXPECT_FALSE(sdl::blendPicture(other.get(), SDL_Rect{0, 0, 4, 4}, rows, SDL_Rect{0, 0, 4, 4}, SDL_Color{}));
}

// A stretched picture mixes each pixel from the picture's pixels around its centre, the same whether it is
// drawn whole or a region at a time (a partial redraw), and its edge pixels keep the picture's edge colour.
TEST(BlendPicture, AStretchedPictureIsSmoothAndAPartIsThatPartOfTheWhole) {
    const sdl::SurfacePtr picture = randomSurface(10, 7, SDL_PIXELFORMAT_ARGB8888, 5);
    ASSERT_NE(picture, nullptr);
    const sdl::PictureRows rows{static_cast<const std::uint32_t*>(picture->pixels), 10, 7, picture->pitch};
    const SDL_Color tint{200, 220, 255, 230};
    for (const SDL_Rect landing : {SDL_Rect{3, 2, 25, 16}, SDL_Rect{1, 1, 6, 5}}) {  // larger and smaller
        const sdl::SurfacePtr whole = randomSurface(32, 24, SDL_PIXELFORMAT_RGB888, 9);
        const sdl::SurfacePtr parts{SDL_DuplicateSurface(whole.get())};
        ASSERT_TRUE(sdl::blendPicture(whole.get(), landing, rows, landing, tint));
        const int half = landing.w / 2;
        for (const SDL_Rect part : {SDL_Rect{landing.x, landing.y, half, landing.h},
                                    SDL_Rect{landing.x + half, landing.y, landing.w - half, 2},
                                    SDL_Rect{landing.x + half, landing.y + 2, landing.w - half, landing.h - 2}})
            ASSERT_TRUE(sdl::blendPicture(parts.get(), part, rows, landing, tint));
        EXPECT_EQ(differingPixels(whole.get(), parts.get()), 0) << landing.w << "x" << landing.h;
    }
    // Black and white, opaque, stretched from two pixels to four, across and down: black, a quarter white,
    // three quarters, white.
    const std::uint32_t stripe[2] = {0xFF000000u, 0xFFFFFFFFu};
    for (const bool across : {true, false}) {
        const SDL_Rect landing{0, 0, across ? 4 : 1, across ? 1 : 4};
        const sdl::PictureRows two{stripe, across ? 2 : 1, across ? 1 : 2, across ? 8 : 4};
        const sdl::SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888)};
        ASSERT_TRUE(sdl::blendPicture(out.get(), landing, two, landing, SDL_Color{255, 255, 255, 255}));
        std::vector<int> reds;
        for (int i = 0; i < 4; ++i)
            reds.push_back(static_cast<int>((sdl::pixelRow(out.get(), across ? 0 : i)[across ? i : 0] >> 16) & 0xFFu));
        EXPECT_EQ(reds, (std::vector<int>{0, 63, 191, 255})) << (across ? "across" : "down");
    }
}

// Only what changed is drawn: a still frame is neither drawn nor presented, a moved square leaves nothing
// behind, and a window that cannot be seen is not drawn at all.
TEST_F(Drawing, AStillFrameIsNotDrawnAndAMovedSquareLeavesNoTrace) {
    auto l = list();
    l.commands.push_back(DrawImage{nullptr, {1, 0, 0, 1}, {-100, 0}, {40, 40}, 0.0f});
    l.commands.push_back(DrawImage{nullptr, {0, 0, 1, 1}, {100, 0}, {40, 40}, 0.0f});
    renderer->render(l);
    const int presented = renderer->framesPresented();
    renderer->render(l);
    EXPECT_EQ(renderer->framesPresented(), presented);
    std::get<DrawImage>(l.commands[0]).centre = {-60, 50};
    draw(l);
    EXPECT_EQ(at(kWidth / 2 - 100, kHeight / 2), 0xFFFFFFFFu);  // where it was
    EXPECT_EQ(red(at(kWidth / 2 - 60, kHeight / 2 - 50)), 255);
    EXPECT_EQ(blue(at(kWidth / 2 + 100, kHeight / 2)), 255);  // the other, untouched
    renderer->setShown(false);
    std::get<DrawImage>(l.commands[0]).centre = {0, 0};
    renderer->render(l);
    EXPECT_EQ(renderer->framesPresented(), presented);
    renderer->setShown(true);
    renderer->render(l);
    EXPECT_EQ(renderer->framesPresented(), presented + 1);
}

TEST_F(Drawing, WithoutAFontTextIsNotDrawnAndWidthsAreEstimated) {
    auto missing = std::make_shared<sdl::FontLibrary>("/no/such/font.ttf");
    EXPECT_FALSE(missing->available());
    EXPECT_TRUE(log.contains("no font file at /no/such/font.ttf"));
    sdl::DrawListRenderer plain(window->renderer(), missing);
    auto l = list();
    l.commands.push_back(DrawText{"漢字", 60, 1.0f, {0, 0, 0, 1}, TextAlign::Center, {0, 0}, {400, 100}, true});
    plain.draw(l);
    int w = 0;
    int h = 0;
    const auto frame = plain.readPixels(w, h);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; }));
    sdl::FontTextMeasurer measurer(missing);
    EXPECT_EQ(measurer.preferredWidth("漢字", 60), EstimatingTextMeasurer().preferredWidth("漢字", 60));
}

TEST(CanvasWindow, AWideWindowDrawsTheCanvasInItsCentred3To4Part) {
    Log::setEchoToStderr(false);
    sdl::WindowOptions options;
    options.width = 400;
    options.height = 200;
    options.offscreen = true;
    sdl::Window window(options);
    ASSERT_TRUE(window.ok());
    int w = 0;
    int h = 0;
    window.size(w, h);
    EXPECT_EQ(w, 150);  // the engine's screen: 3:4, as tall as the window
    EXPECT_EQ(h, 200);
    auto fonts = std::make_shared<sdl::FontLibrary>();
    sdl::DrawListRenderer renderer(window.renderer(), fonts);
    DrawList l;  // cleared with the screens' cream, which the bars beside the canvas take too
    l.screenSize = {150.0f, 200.0f};
    l.commands.push_back(DrawImage{nullptr, {1, 1, 1, 1}, {0, 0}, {150, 200}, 0.0f});     // the canvas's backdrop
    l.commands.push_back(DrawImage{nullptr, {1, 0, 0, 1}, {-70, 0}, {10, 200}, 0.0f});  // the canvas's left edge
    // A sprite tinted blue across that edge: laid on the window's pixels at the canvas's place, cut at its
    // edge.
    auto flower = std::make_shared<Sprite>(Sprite{"Object/Flower", kResources / "Object" / "Flower.svg"});
    l.commands.push_back(DrawImage{flower, {0, 0, 1, 1}, {-75, 50}, {40, 40}, 0.0f});
    renderer.draw(l);
    const auto frame = renderer.readPixels(w, h);  // the whole window, bars included
    ASSERT_EQ(w, 400);
    ASSERT_EQ(h, 200);
    EXPECT_EQ(frame[100 * 400 + 125 + 2] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame[100 * 400 + 125 + 20] & 0xFFFFFF, 0xFFFFFFu);
    for (const int x : {10, 120, 280, 390}) EXPECT_EQ(frame[100 * 400 + x] & 0xFFFFFF, 0xFFF6E5u) << x;
    // (y points up: the sprite's row is 50 px above the window's middle)
    for (const int x : {115, 122, 124}) EXPECT_EQ(frame[50 * 400 + x] & 0xFFFFFF, 0xFFF6E5u) << x;
    const std::uint32_t flowerHeart = frame[50 * 400 + 133];
    EXPECT_EQ(flowerHeart & 0xFFFF00, 0u) << std::hex << flowerHeart;  // its red and green tinted away
    EXPECT_GT(flowerHeart & 0xFF, 0x80u) << std::hex << flowerHeart;
    Log::setEchoToStderr(true);
}

// ---- sound ----------------------------------------------------------------------------------------------

TEST(Sound, DamagedOrMissingClipsAreReportedOnceAndStaySilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed
    Log::setEchoToStderr(false);
    LogCapture log;
    {
        sdl::MixerAudioOutput audio;
        ASSERT_TRUE(audio.open()) << "the dummy audio driver should open";
        const AudioClip good{"Raw/ok", kResources / "Raw" / "ok.wav"};
        const AudioClip damaged{"Raw/Broken", kResources / "Raw" / "Broken.wav"};
        const AudioClip missing{"Raw/Gone", kResources / "Raw" / "Gone.wav"};
        for (int i = 0; i < 2 * sdl::MixerAudioOutput::kChannels; ++i) audio.playOneShot(good, 0.5f);
        for (int i = 0; i < 2; ++i) {
            audio.playOneShot(damaged, 1.0f);
            audio.playOneShot(missing, 1.0f);
        }
    }
    Log::setEchoToStderr(true);
    auto count = [&](const std::string& fragment) {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    };
    EXPECT_EQ(count("ok.wav"), 0) << "a good clip, even with every channel busy, logs nothing";
    EXPECT_EQ(count("cannot load " + (kResources / "Raw" / "Broken.wav").string()), 1);
    EXPECT_EQ(count("cannot load " + (kResources / "Raw" / "Gone.wav").string()), 1);
}

// ---- opening an address ---------------------------------------------------------------------------------

// The desktop's opener is looked up on PATH; a folder with a stand-in for it (or without one) shows what the
// app is told when the address opened, when nothing could open it, and when there is no opener at all.
TEST(UrlOpener, TrueOnlyWhenTheDesktopOpenerTookTheAddress) {
    const auto folder = std::filesystem::temp_directory_path() / ("kanji-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    struct Case {
        const char* what;
        const char* script;  // nullptr: no opener on PATH
        bool opened;
    };
    for (const Case c : {Case{"opened", "exit 0", true}, Case{"no handler", "exit 4", false},
                         Case{"no opener", nullptr, false}}) {
        SCOPED_TRACE(c.what);
        const auto opener = folder / "xdg-open";
        std::filesystem::remove(opener);
        if (c.script) {
            std::ofstream(opener) << "#!/bin/sh\n" << c.script << "\n";
            std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", folder.c_str(), 1);
        EXPECT_EQ(engine::sdl::openUrl("market://details?id=example"), c.opened);
        ::setenv("PATH", savedPath.c_str(), 1);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
