// Benchmarks of the perspective view and the ball's flight over a varied
// terrain.

#include "course/Vphob.h"
#include "course/Vterrain.h"
#include "course/tests/TestScenes.h"
#include "runtime/Fixed.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int32_t kOne = 32768;

// The terrain and its pictures, shared by every benchmark here. The library comes first because
// the terrain is made from it; makeVariedTerrain also fills in the water index that the views
// need.
struct Scene {
    Ref<Vilib> pictures;
    Ref<VpolyTerrain> terrain;
    int32_t water = 0;

    Scene()
    {
        std::string dir = std::filesystem::temp_directory_path().string() + "/fernhill-view-bench";
        std::filesystem::create_directories(dir);
        pictures = writeFlatLibrary(dir, "bench");
        terrain = makeVariedTerrain(pictures, 7, &water);
    }
};

// Built on first use, which falls in the setup of whichever benchmark runs first.
Scene& scene()
{
    static Scene s;
    return s;
}

Ref<Vterrain> makeView(int32_t width, int32_t height)
{
    Ref<Vterrain> v = create<Vterrain>(width, height);
    v->m_terrain = scene().terrain;
    v->m_groundPictures = scene().pictures;
    v->m_waterIndex = scene().water;
    // A height of 320 gives 100 sky rows; at 220 the difference is 0, so a third of the height is
    // taken, 73 rows.
    v->setSkyRows(height - 220 > 0 ? height - 220 : height / 3);
    v->makeSky(int32_t(0xFF005995), int32_t(0xFF3399FF));
    // Stands in the middle of the map's width near its high-z end and looks toward lower z, so
    // most of the map lies ahead.
    v->placeOnGround(256 * kOne, 141986, 470 * kOne);
    v->faceToward(256 * kOne, 60 * kOne);
    return v;
}

void fullRender(benchmark::State& state)
{
    // Width and height come from the Args pairs below.
    int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    Ref<Vterrain> v = makeView(w, h);
    for (auto _ : state) {
        v->renderLandscape(v->m_pixels, w, 0, 0, w, h);
        benchmark::DoNotOptimize(v->m_pixels[w * h / 2]);
    }
    state.counters["pixels"] = double(w) * h;
}
BENCHMARK(fullRender)->Args({ 240, 320 })->Args({ 176, 220 });

void renderAfterTurn(benchmark::State& state)
{
    Ref<Vterrain> v = makeView(240, 320);
    int32_t heading = v->getHeading();
    for (auto _ : state) {
        // The heading moves on in every pass, so that renderIfChanged has a changed view to draw.
        heading += 512;
        v->setHeading(heading);
        v->renderChangeDetect(0, 0, kOne);
        v->renderIfChanged();
        benchmark::DoNotOptimize(v->m_pixels[100]);
    }
}
BENCHMARK(renderAfterTurn);

void projectAndDrawObjects(benchmark::State& state)
{
    // The hole's objects: ball, shadow, aim mark, flag, golfer, two trees.
    Ref<Vterrain> v = makeView(240, 320);
    const int32_t pictures[] = { 1, 2, 1, 4, 5, 6, 7 };
    // The objects recede from the camera at z = 470: the first stands at z = 440, the last at 440
    // - 6 * 40 = 200.
    for (int i = 0; i < 7; ++i) {
        Ref<Vsprite> s = create<Vsprite>();
        s->setPicture(scene().pictures, pictures[i]);
        s->setScale(kOne / 16);
        s->setWorld((250 + i * 3) * kOne, 0, (440 - i * 40) * kOne);
        s->m_shadow = i == 3 || i == 4;
        v->add(s);
    }
    // Draws the landscape once before the loop, so that only projection and sprite drawing are
    // timed.
    v->renderIfChanged();
    for (auto _ : state) {
        // Every child is projected before renderSprites draws them, as one frame would do.
        for (Vsprite* c = v->m_firstChild.get(); c; c = c->m_next.get())
            v->projectSprite(c);
        v->renderSprites(v->m_pixels, 240, 0, 0, 240, 320);
    }
}
BENCHMARK(projectAndDrawObjects);

void oneSecondOfFlight(benchmark::State& state)
{
    for (auto _ : state) {
        // A new ball for each pass, so that every flight starts from the same state, on the ground
        // and moving up and toward lower z.
        Ref<Vphob> ball = create<Vphob>();
        ball->setTerrain(scene().terrain);
        ball->setPosition(256 * kOne, scene().terrain->heightAt(256 * kOne, 470 * kOne), 470 * kOne);
        ball->setVelocity(0, 40 * kOne, -60 * kOne);
        // A step of 16 * 32 = 512 stands for 16 ms, so the 62 steps cover 992 ms.
        for (int frame = 0; frame < 62; ++frame) // 62 frames of 16 ms
            ball->step(16 * 32);
        benchmark::DoNotOptimize(ball->m_position->m_z);
    }
}
BENCHMARK(oneSecondOfFlight);

} // namespace
