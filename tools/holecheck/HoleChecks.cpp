/*
 * Checks a map's stored crossings, the playability of a hole and the picture of the wind arrow.
 * The hole check reads the ground kind at single points through kindAt and gathers its findings in
 * the caller's Problems, as the crossing check does; it then prints one summary line with that
 * text at its end. The line of play is walked twice, once for water and map edges and once for the
 * distance to neighbouring holes. The arrow check needs no map from the caller: it loads and draws
 * the arrow itself for each direction and prints what it finds.
 */
#include "tools/holecheck/HoleChecks.h"

#include "course/HoleTable.h"
#include "course/Vswf.h"
#include "game/Courses.h"
#include "runtime/String.h"
#include "tools/holecheck/HoleMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Crossings stored for the map, checked row by row: inside the store, inside
// the map's width, colour indexes inside the colour table, sorted by x.
int countCrossings(Vpolyn& map, Problems& p)
{
    // Running sum of the rows that passed. After an error the function returns at once, so the
    // result then leaves out the bad row and those after it.
    int total = 0;
    int rows = map.rowCount();
    for (int r = 0; r < rows; ++r) {
        int b = map.rowBegin(r), e = map.rowEnd(r);
        // The range must be proved before the inner loop indexes m_edges with it. An empty row,
        // with b equal to e, is valid.
        if (b < 0 || e < b || e > map.m_edges.length()) {
            p.error("row " + std::to_string(r) + " has a broken crossing range");
            return total;
        }
        // Starts afresh for each row, since order matters only within one. Equal x values are
        // accepted; only a step back is an error.
        int lastX = -1;
        for (int i = b; i < e; ++i) {
            int32_t c = map.m_edges[i];
            int x = Vpolyn::crossingX(c), colour = Vpolyn::crossingColor(c);
            if (colour >= map.m_colorCount) {
                p.error("row " + std::to_string(r) + " has a crossing of unknown colour");
                return total;
            }
            if (x < lastX) {
                p.error("row " + std::to_string(r) + " has crossings out of order");
                return total;
            }
            lastX = x;
        }
        total += e - b;
    }
    return total;
}

// The position in this list is the kind's number, and the checks below compare with those numbers
// directly: 0 outside, 2 fairway, 3 water, 4 green. Numbers beyond the list give "?".
const char* kindName(int k)
{
    static const char* names[] = { "outside", "rough", "fairway", "water", "green", "waste", "bunker", "desert",
        "woods", "park", "heather", "moor" };
    return k >= 0 && k <= 11 ? names[k] : "?";
}

// Fraction of the straight line a-b (sampled every half pixel) with each
// outcome: water, outside the map.
static void sampleLine(
    VpolyTerrain& t, double ax, double az, double bx, double bz, int& samples, int& water, int& outside)
{
    double len = std::hypot(bx - ax, bz - az);
    // At least one step, so that a line of zero length does not divide by zero below. A length of
    // 10.3 gives 20 steps and, with both ends included, 21 samples.
    int n = std::max(1, int(len * 2));
    for (int i = 0; i <= n; ++i) {
        double u = double(i) / n;
        int k = kindAt(t, ax + (bx - ax) * u, az + (bz - az) * u);
        // The counters belong to the caller and are added to, never reset, so two legs can be
        // summed into one result; their shared bend is then counted twice.
        ++samples;
        if (k == 3)
            ++water;
        if (k == 0)
            ++outside;
    }
}

// Judges one hole by the game's own tee, cup and aiming point on the map t. It returns the error
// count held in p, which includes errors the caller had already recorded there.
int checkHole(int course, int hole, VpolyTerrain& t, Problems& p)
{
    const HolePositions& row = holePositions(course, hole);
    int teeKind = kindAt(t, row.teeX, row.teeZ);
    int cupKind = kindAt(t, row.cupX, row.cupZ);
    if (teeKind == 0)
        p.error("tee outside the map");
    else if (teeKind == 3)
        p.error("tee in the water");
    else if (teeKind != 2)
        p.warn(std::string("tee on ") + kindName(teeKind));
    if (cupKind != 4)
        p.error(std::string("cup on ") + kindName(cupKind) + ", not on the green");
    // Room to putt: the disc of radius 5 around the cup.
    int disc = 0, green = 0;
    // Visits the 81 whole-pixel points within distance 5, the cup itself included. One point off
    // the green is enough for the error: 80 of 81 is reported as 98%.
    for (int dz = -5; dz <= 5; ++dz)
        for (int dx = -5; dx <= 5; ++dx)
            if (dx * dx + dz * dz <= 25) {
                ++disc;
                green += kindAt(t, row.cupX + dx, row.cupZ + dz) == 4;
            }
    if (green < disc)
        p.error("putting surface reaches only " + std::to_string(green * 100 / disc) + "% of 5 yards round the cup");
    // The line of play.
    int samples = 0, water = 0, outside = 0;
    // An aiming point less than 20 from the cup is treated as no bend, and the line runs directly
    // from tee to cup.
    bool straight = std::hypot(row.cupX - row.aimX, row.cupZ - row.aimZ) < 20;
    if (straight) {
        sampleLine(t, row.teeX, row.teeZ, row.cupX, row.cupZ, samples, water, outside);
    } else {
        sampleLine(t, row.teeX, row.teeZ, row.aimX, row.aimZ, samples, water, outside);
        sampleLine(t, row.aimX, row.aimZ, row.cupX, row.cupZ, samples, water, outside);
    }
    // The division drops the fraction before the limits are applied: 35 water samples of 400 give
    // 8 and pass, 36 give 9 and warn. samples is at least 2 here, so it cannot be zero.
    int waterPct = water * 100 / samples;
    if (outside > 0)
        p.error("the line of play leaves the map");
    if (waterPct > 20)
        p.error("the line of play is " + std::to_string(waterPct) + "% water");
    else if (waterPct > 8)
        p.warn("the line of play is " + std::to_string(waterPct) + "% water");
    // The holes sharing the file: this line of play should keep clear of
    // their greens and tees (the fixed points of a few holes do not allow it).
    for (int other = hole / 3 * 3; other < hole / 3 * 3 + 3; ++other) {
        if (other == hole)
            continue;
        const HolePositions& o = holePositions(course, other);
        // Start values larger than any distance on the map; both minima carry over from one leg to
        // the next.
        double nearCup = 1e9, nearTee = 1e9;
        // Takes 101 points however long the leg is, so a leg of 200 is measured every 2 pixels and
        // the distances are those to the nearest sample.
        auto leg = [&](double ax, double az, double bx, double bz) {
            for (int i = 0; i <= 100; ++i) {
                double x = ax + (bx - ax) * i / 100, z = az + (bz - az) * i / 100;
                nearCup = std::min(nearCup, std::hypot(x - o.cupX, z - o.cupZ));
                nearTee = std::min(nearTee, std::hypot(x - o.teeX, z - o.teeZ));
            }
        };
        if (straight) {
            leg(row.teeX, row.teeZ, row.cupX, row.cupZ);
        } else {
            leg(row.teeX, row.teeZ, row.aimX, row.aimZ);
            leg(row.aimX, row.aimZ, row.cupX, row.cupZ);
        }
        if (nearCup < 20)
            p.warn("the line of play passes " + std::to_string(int(nearCup)) + " yards from hole "
                + std::to_string(other + 1) + "'s cup");
        if (nearTee < 12)
            p.warn("the line of play passes " + std::to_string(int(nearTee)) + " yards from hole "
                + std::to_string(other + 1) + "'s tee");
    }
    // heightAt takes positions with 15 fractional bits, hence the shift of the whole-pixel table
    // values; the 12 low bits of the height are dropped for printing.
    std::printf("c%d hole %2d  par %d  %3.0f yd  tee %-7s cup %-7s water %2d%%  tee height %3d  cup height %3d%s\n",
        course, hole + 1, courses::par(hole), playLength(row), kindName(teeKind), kindName(cupKind), waterPct,
        t.heightAt(row.teeX << 15, row.teeZ << 15) >> 12, t.heightAt(row.cupX << 15, row.cupZ << 15) >> 12,
        p.text.c_str());
    return p.errors;
}

// The arrow must show each of the 32 wind directions: its farthest point
// from the centre (the tip) must lie in that direction.
int checkArrow()
{
    int errors = 0;
    Ref<Vswf> reader = create<Vswf>();
    Ref<Vpolyn> arrow = create<Vpolyn>();
    double worst = 0;
    const int side = kWindArrowSize;
    for (int step = 0; step < kArrowDirections; ++step) {
        int32_t angle = step * kArrowTurnStep;
        reader->load(arrow, str("arrow"), side, side, kArrowEdgeCapacity, kArrowColorCapacity, angle);
        // The count includes entry 0, which means no fill, so a one-coloured arrow has 2. Any
        // other count ends the whole check, not just this direction.
        if (arrow->m_colorCount != 2) {
            std::printf("arrow: %d colours, expected one\n", arrow->m_colorCount - 1);
            return 1;
        }
        // Below any squared distance, so the first filled pixel is always taken as the tip. Later
        // ones replace it only when strictly farther.
        double best = -1, tipX = 0, tipY = 0, sumX = 0, sumY = 0;
        int filled = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Adding 16384, half of 1 << 15, samples the centre of the pixel, matching the 0.5
                // in the offsets below.
                if (arrow->regionAt((x << 15) + 16384, (y << 15) + 16384) == 0)
                    continue;
                ++filled;
                double dx = x + 0.5 - side / 2, dy = y + 0.5 - side / 2, d = dx * dx + dy * dy;
                sumX += dx;
                sumY += dy;
                if (d > best) {
                    best = d;
                    tipX = dx;
                    tipY = dy;
                }
            }
        // Wind direction a blows toward (sin a, -cos a) on the map.
        double a = step * 2 * M_PI / kArrowDirections;
        // Map y grows downward, so atan2(x, -y) measures clockwise from up, as a does: a tip at
        // (10, 0) gives 90 degrees, which is step 8 of 32. The remainder removes whole turns: at
        // step 24 a is 270 while atan2 gives -90, and the difference of -360 becomes 0.
        double err = std::fabs(std::remainder(std::atan2(tipX, -tipY) - a, 2 * M_PI)) * 180 / M_PI;
        worst = std::max(worst, err);
        // The bulk of the arrow (its head) must lie on the tip's side too.
        bool headFirst = sumX * tipX + sumY * tipY > 0;
        // Steps lie 11.25 degrees apart, so the limit of 9 stays below one step. With no filled
        // pixel the angle means nothing, but the pixel count already fails the direction.
        if (filled < 40 || err > 9 || !headFirst) {
            std::printf("arrow: direction %d points %.1f degrees off (%d pixels)\n", step, err, filled);
            ++errors;
        }
    }
    std::printf("arrow: %d directions, tip at most %.1f degrees off\n", kArrowDirections, worst);
    return errors;
}
