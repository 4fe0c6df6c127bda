// The rasteriser against an independent one: the same polygons filled by
// cairo. Pixels that no edge touches must be identical; along edges the two
// anti-aliasing schemes may differ by a bounded share of coverage.

#include "course/Vpolyn.h"
#include "runtime/Ref.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int32_t kOne = 32768;
constexpr int kSize = 256;
constexpr uint32_t kBackground = 0xFF000000;

struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

double segmentDistance(Pt a, Pt b, double x, double y)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

// Convex polygons (jittered boxes on a grid, so never overlapping), with
// vertices on whole pixels or anywhere.
std::vector<Poly> shapes(std::mt19937& rng, bool wholePixels)
{
    std::vector<Poly> out;
    std::uniform_real_distribution<double> jitter(0, 14);
    for (int gy = 0; gy < 6; ++gy)
        for (int gx = 0; gx < 6; ++gx) {
            double x0 = gx * 42 + 3, y0 = gy * 42 + 3, s = 38;
            Poly p = { { x0 + jitter(rng), y0 + jitter(rng) }, { x0 + s - jitter(rng), y0 + jitter(rng) },
                { x0 + s - jitter(rng), y0 + s - jitter(rng) }, { x0 + jitter(rng), y0 + s - jitter(rng) } };
            if (wholePixels)
                for (auto& q : p)
                    q = { std::round(q.x), std::round(q.y) };
            out.push_back(p);
        }
    return out;
}

uint32_t colorOf(size_t i) { return 0xFF000000u | uint32_t((i * 0x3A1F27u + 0x405060u) & 0xFFFFFF); }

std::vector<uint32_t> ours(const std::vector<Poly>& polys)
{
    Ref<Vpolyn> map = create<Vpolyn>();
    map->init(kSize, kSize, 1024, 64);
    for (size_t i = 0; i < polys.size(); ++i) {
        int32_t fill = map->addColor(int32_t(colorOf(i)));
        const Poly& p = polys[i];
        double area = 0;
        for (size_t k = 0; k < p.size(); ++k)
            area += p[k].x * p[(k + 1) % p.size()].y - p[(k + 1) % p.size()].x * p[k].y;
        for (size_t k = 0; k < p.size(); ++k) {
            Pt a = p[k], b = p[(k + 1) % p.size()];
            map->addLine(int32_t(std::lround(a.x * kOne)), int32_t(std::lround(a.y * kOne)),
                int32_t(std::lround(b.x * kOne)), int32_t(std::lround(b.y * kOne)), area >= 0 ? 0 : fill,
                area >= 0 ? fill : 0);
        }
    }
    map->endEdges();
    map->renderChangeDetect(0, 0, kOne);
    IntArray frame = allocInt(kSize * kSize);
    std::fill(frame.data(), frame.data() + kSize * kSize, int32_t(kBackground));
    map->draw(frame, kSize, kSize, 0, 0, kSize, kSize);
    return std::vector<uint32_t>(frame.data(), frame.data() + kSize * kSize);
}

std::vector<uint32_t> cairoFill(const std::vector<Poly>& polys)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (size_t i = 0; i < polys.size(); ++i) {
        uint32_t c = colorOf(i);
        cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
        cairo_move_to(cr, polys[i][0].x, polys[i][0].y);
        for (size_t k = 1; k < polys[i].size(); ++k)
            cairo_line_to(cr, polys[i][k].x, polys[i][k].y);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    std::vector<uint32_t> out(kSize * kSize);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            out[size_t(y * kSize + x)] = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

// Coverage difference of one pixel: the largest channel difference over the
// span between the polygon's colour and the background in that channel.
double coverageDifference(uint32_t a, uint32_t b, uint32_t fill)
{
    double worst = 0;
    for (int shift : { 0, 8, 16 }) {
        double span = double((fill >> shift) & 0xFF);
        if (span < 48)
            continue; // too dark a channel to measure coverage with
        double d = std::abs(double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF)) / span;
        worst = std::max(worst, d);
    }
    return worst;
}

struct Case {
    bool wholePixels;
    double maxEdge; // bound on the coverage difference of an edge pixel
    double meanEdge; // bound on its mean over all edge pixels
};

TEST(RasterAgainstCairo, CoverageAgreesExceptAlongEdges)
{
    // Whole-pixel vertices: rows are exact, only the anti-aliasing differs.
    // Other vertices: the rasteriser snaps each vertex to its row's top, which
    // moves an edge by up to one row near its ends.
    // Measured: whole-pixel max 0.365, mean 0.019; fractional max 0.996, mean 0.088.
    const Case cases[] = { { true, 0.4, 0.03 }, { false, 1.0, 0.12 } };
    std::mt19937 rng(31);
    for (const auto& c : cases) {
        double worst = 0, sum = 0;
        long edgePixels = 0, interior = 0;
        for (int trial = 0; trial < 8; ++trial) {
            std::vector<Poly> polys = shapes(rng, c.wholePixels);
            std::vector<uint32_t> a = ours(polys), b = cairoFill(polys);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    double near = 1e9;
                    size_t owner = 0;
                    for (size_t i = 0; i < polys.size(); ++i)
                        for (size_t k = 0; k < polys[i].size(); ++k) {
                            double d
                                = segmentDistance(polys[i][k], polys[i][(k + 1) % polys[i].size()], x + 0.5, y + 0.5);
                            if (d < near) {
                                near = d;
                                owner = i;
                            }
                        }
                    size_t at = size_t(y * kSize + x);
                    // An edge that leaves the pixel square alone is farther than
                    // half its diagonal from the centre (plus the row snapping).
                    double reach = c.wholePixels ? 0.7072 : 1.75;
                    if (near > reach) {
                        ++interior;
                        ASSERT_EQ(a[at] & 0xFFFFFF, b[at] & 0xFFFFFF) << "interior pixel " << x << "," << y;
                        continue;
                    }
                    double d = coverageDifference(a[at], b[at], colorOf(owner));
                    worst = std::max(worst, d);
                    sum += d;
                    ++edgePixels;
                }
        }
        double mean = sum / double(edgePixels);
        std::printf("[ measured ] %s vertices: %ld interior pixels identical; %ld edge pixels, coverage "
                    "difference max %.3f, mean %.4f\n",
            c.wholePixels ? "whole-pixel" : "fractional", interior, edgePixels, worst, mean);
        RecordProperty(c.wholePixels ? "edge_max_whole" : "edge_max_fractional", std::to_string(worst));
        EXPECT_LE(worst, c.maxEdge);
        EXPECT_LE(mean, c.meanEdge);
        EXPECT_GT(interior, 8L * kSize * kSize / 2);
    }
}

} // namespace
