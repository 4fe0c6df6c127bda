@ The march of one landscape ray for ARMv5TE: ray::marchPortable (RayMarch.cpp)
@ step for step, with the ray's values in registers where the compiled march
@ keeps some on the stack. The tests compare the two on many rays.
@
@ ray::Hit* fernhillMarchRay(const ray::Start* start)
@
@ The step multiplier is a place in the code, not a register: each of 1, 2,
@ 4, 8 and 16 base steps has its own copy of the steps after one below the
@ ground (first_M), of the doubling ones (doubling_M), of the test that
@ undoes a step too long (below_M) and of the hit (hit_M); 32, the full
@ length, has the full-length steps. So no step tests or shifts the
@ multiplier, and its register holds the rows left.
@
@ Registers during the march:
@   r0 x, r1 y, r2 z, r3 dx, r4 dy, r5 dz (per step),
@   r6 base steps left, r7 the rows of the column left above the last one
@   drawn,
@   r8 the row height plus 4 * left: a step above the ground or a hit adds
@   4 * multiplier to the one and takes the multiplier off the other, so the
@   sum changes only when the step doubles or halves,
@   r9 the cells' highest corners, r10 their information (calm in bit 7),
@   r11 the cell (-1 outside the grid), r12 the ground height, lr scratch.

#include "course/RayArm.h"

        .syntax unified
        .arch   armv5te
        .arm
        .text

@ The stack frame.
HITS    = 0         @ the next hit record
GRID    = 4
OUTSIDE = 8
HIGHEST = 12
TERMS   = 16        @ the cell terms (see exactHeight)
FRAME   = 36        @ with the nine registers pushed, 72 bytes: sp stays 8-aligned
SAVED   = 24        @ bytes exactHeight pushes above the frame

@ Start's fields (RayMarch.h), the grid's end (x and z below it, unsigned,
@ lie in a grid cell) and the rest in RayArm.h.
START_ROWS = RAY_START_ROWS
GRID_END = RAY_GRID_END
LEFT     = RAY_FARTHEST - RAY_NEAREST           @ base steps left at the start
SUM      = RAY_FARTHEST << RAY_ROW_SLOPE_SHIFT  @ r8 at the start: the row height
                                                @ (nearest * 4) plus 4 * left
FULL     = RAY_MAX_MULTIPLIER
SLOPE    = RAY_ROW_SLOPE_SHIFT

        .align  2
        .global fernhillMarchRay
        .type   fernhillMarchRay, %function
fernhillMarchRay:
        push    {r4-r11, lr}
        sub     sp, sp, #FRAME
        add     lr, r0, #START_ROWS
        ldmia   lr, {r4-r11}            @ rows, hits, cellMax, cellInfo, grid, outside, highest, terms
        str     r5, [sp, #HITS]
        add     lr, sp, #GRID
        stmia   lr, {r8-r11}            @ GRID, OUTSIDE, HIGHEST, TERMS
        mov     r9, r6
        mov     r10, r7
        mov     r7, r4
        ldmia   r0, {r0-r5}             @ x, y, z, dx, dy, dz
        mov     r6, #(LEFT & 0xFF00)
        orr     r6, r6, #(LEFT & 0xFF)  @ left: 8176 - 128 base steps
        mov     r8, #(SUM & 0xFF00)
        orr     r8, r8, #(SUM & 0xFF)   @ row height 512 + 4 * left
        b       doubling_1              @ the step before the first counts as above

@ A step: the ray moves on, and the highest corner of its cell decides when
@ it is certainly above the ground; else the exact height in r12 (cell r11,
@ -1 outside the grid) decides.
.macro STEP outside, exact
        add     r0, r0, r3
        add     r1, r1, r4
        add     r2, r2, r5
        orr     r11, r0, r2
        cmp     r11, #GRID_END
        bhs     \outside
        lsr     r12, r2, #RAY_CELL_SHIFT
        lsr     r11, r0, #RAY_CELL_SHIFT
        add     r11, r11, r12, lsl #RAY_GRID_ROW_SHIFT
        ldrb    r12, [r9, r11]
        cmp     r1, r12, lsl #RAY_HEIGHT_SHIFT
        blt     \exact                 @ the highest corner is above y
.endm

@ The highest corner r12 lies above y: a calm cell is that high (the step is
@ below the ground; out of line, after the routine), else exactHeight tells.
.macro EXACT above, below, falls=0
        ldrb    lr, [r10, r11]
        tst     lr, #RAY_CALM_CELL
        bne     .Lcalm\@
        .subsection 1
.Lcalm\@:
        lsl     r12, r12, #RAY_HEIGHT_SHIFT
        b       \below
        .subsection 0
        bl      exactHeight
        ble     \above
.if \falls == 0
        b       \below
.endif
.endm

.macro OUTSIDE above, below
        mvn     r11, #0
        ldr     r12, [sp, #OUTSIDE]
        cmp     r12, r1
        ble     \above
        b       \below
.endm

@ The hit's record, for the painting.
.macro RECORD
        ldr     lr, [sp, #HITS]
        stmia   lr!, {r0, r2, r5, r6, r7, r11, r12}
        str     lr, [sp, #HITS]
.endm

@ Below the ground (r12 > y) with multiplier M: a step of more than one base
@ step that went deeper than a screen row is undone and halved (to HALF),
@ else the ray hit. A hit fills rows while the ray is below the ground; the
@ next row up leaving the column ends it.
.macro BELOW m, half
below_\m:
.if \m > 1
        sub     lr, r12, r1
        add     lr, lr, r6, lsl #SLOPE
        cmp     lr, r8                  @ g - y > row height?
        bgt     undo_\m
.endif
hit_\m:
        sub     lr, r8, r6, lsl #SLOPE  @ the row height
1:      subs    r7, r7, #1
        bmi     column_full
        add     r1, r1, lr
        add     r4, r4, #(\m << SLOPE)  @ dy grows by the row increment
        cmp     r1, r12
        blt     1b
        RECORD
        subs    r6, r6, #\m
        ble     done
.endm

.macro UNDO m, half
undo_\m:
        sub     r0, r0, r3
        sub     r1, r1, r4
        sub     r2, r2, r5
        asr     r3, r3, #1
        asr     r4, r4, #1
        asr     r5, r5, #1
        add     r6, r6, #(\m / 2)       @ left gets back the half step
        add     r8, r8, #((\m / 2) << SLOPE) @ the row height stays
        b       first_\half
.endm

@ The steps with multiplier M (1 to 16): after one below the ground
@ (first_M: above, the step does not double) and after one above
@ (doubling_M: above, the step doubles to TWICE).
.macro LEVEL m, half, twice
first_exact_\m:   EXACT   first_above_\m, below_\m, 1   @ the most frequent falls through
        BELOW   \m, \half
first_\m:
        STEP    first_outside_\m, first_exact_\m
first_above_\m:
        subs    r6, r6, #\m
        ble     done
doubling_\m:
        STEP    doubling_outside_\m, doubling_exact_\m
doubling_above_\m:
        sub     r8, r8, #(\m << SLOPE)  @ the row height grows by 4m, left falls by 2m
        lsl     r3, r3, #1
        lsl     r4, r4, #1
        lsl     r5, r5, #1
        subs    r6, r6, #(2 * \m)
        ble     done
        b       doubling_\twice
doubling_exact_\m:   EXACT   doubling_above_\m, below_\m
first_outside_\m:    OUTSIDE first_above_\m, below_\m
doubling_outside_\m: OUTSIDE doubling_above_\m, below_\m
.if \m > 1
        UNDO    \m, \half
.endif
.endm

        LEVEL   1, 0, 2
        LEVEL   2, 1, 4
        LEVEL   4, 2, 8
        LEVEL   8, 4, 16
        LEVEL   16, 8, 32

@ Full-length steps until one is below the ground; above the ceiling (the
@ highest height of the map) for the rest of its way, the ray can hit
@ nothing more. A ray that does not come down is done once above it; one
@ that comes down is tested until it is below: no step after rises above it.
        BELOW   32, 16
first_32:
doubling_32:
        cmp     r4, #0
        bge     rising
        STEP    descending_outside, descending_exact
descending_above:
        subs    r6, r6, #FULL
        ble     done
        ldr     r12, [sp, #HIGHEST]
        cmp     r1, r12
        blt     low
        add     lr, r6, #(FULL - 1)
        asr     lr, lr, #RAY_MAX_MULTIPLIER_SHIFT
        mla     lr, r4, lr, r1          @ y at the far end
        cmp     lr, r12
        bge     done
low:
        STEP    low_outside, low_exact
low_above:
        subs    r6, r6, #FULL
        bgt     low
        b       done
rising:
        STEP    rising_outside, rising_exact
rising_above:
        subs    r6, r6, #FULL
        ble     done
        ldr     r12, [sp, #HIGHEST]
        cmp     r1, r12
        blt     rising
        b       done

descending_exact:   EXACT   descending_above, below_32
descending_outside: OUTSIDE descending_above, below_32
low_exact:          EXACT   low_above, below_32
rising_exact:       EXACT   rising_above, below_32
rising_outside:     OUTSIDE rising_above, below_32
        UNDO    32, 16

@ A full-length step beyond the grid, where the ground is the outside
@ height. A ray that moves away from the grid in a coordinate that lies
@ outside it never comes back: its steps up to the first one below the
@ outside height are counted without looking at the grid.
low_outside:
        mvn     r11, #0
        ldr     r12, [sp, #OUTSIDE]
        cmp     r12, r1
        bgt     below_32
        cmp     r0, #0
        bge     1f
        cmp     r3, #0
        ble     away                    @ left of the grid, moving left
        b       2f
1:      cmp     r0, #GRID_END
        blt     2f
        cmp     r3, #0
        bge     away                    @ right of it, moving right
2:      cmp     r2, #0
        bge     3f
        cmp     r5, #0
        ble     away
        b       low_above
3:      cmp     r2, #GRID_END
        blt     low_above
        cmp     r5, #0
        blt     low_above
away:
        sub     lr, r1, r12             @ h, the ray's height above the outside
        rsb     r11, r4, #0             @ its fall per step (it descends)
        mov     r12, #0                 @ q = h / fall, up to 255 (more is past the far end)
        .irp    b, 7, 6, 5, 4, 3, 2, 1, 0
        cmp     lr, r11, lsl #\b
        subhs   lr, lr, r11, lsl #\b
        addhs   r12, r12, #(1 << \b)
        .endr
        add     r12, r12, #1            @ the first step below the outside is the q + 1st
        subs    r6, r6, r12, lsl #RAY_MAX_MULTIPLIER_SHIFT
        ble     done                    @ beyond the far end
        mla     r0, r3, r12, r0
        mla     r1, r4, r12, r1
        mla     r2, r5, r12, r2
        ldr     r12, [sp, #OUTSIDE]
        mvn     r11, #0
        b       below_32

column_full:
        mov     r7, #0
        RECORD
done:
        ldr     r0, [sp, #HITS]
        add     sp, sp, #FRAME
        pop     {r4-r11, pc}

@ The ground height at (x, z) in cell r11, not calm: the bilinear height of
@ VpolyTerrain::cellHeight. With R = h10 - h00, P = h01 - h00 and the twist
@ Q = h11 - h10 - h01 + h00 of the cell (i, j), heightAt's lines give
@ h00 << 12 + R fx + P fz + (Q fx fz >> 12) for the fractions fx = (x >> 4)
@ - (i << 12), fz alike; so a cell without a twist is as high as A + R (x >>
@ 4) + P (z >> 4), A = (h00 - R i - P j) << 12. A cell's terms, once made,
@ stay in its entry of the cell terms for the drawing (the painting makes
@ and reads them too): the cell, A + 2048 (R + P) (the painting's), R, P, A;
@ or, twisted by up to 128 (whose term fits 32 bits), the cell + 0x10000,
@ h00 << 12, R | P << 16, Q. A cell twisted more takes the lines, not kept.
@ Returns the height in r12 and the flags of comparing it with y.
exactHeight:
        push    {r3-r7, lr}
        ldr     lr, [sp, #SAVED + TERMS]
        eor     r3, r11, r11, lsr #RAY_GRID_ROW_SHIFT
        lsl     r3, r3, #(32 - RAY_TERMS_BITS)
        add     lr, lr, r3, lsr #(32 - RAY_TERMS_BITS - RAY_TERMS_SIZE_SHIFT) @ the cell's entry
        ldmia   lr, {r3-r7}
1:      cmp     r3, r11
        bne     8f
        asr     r3, r0, #RAY_FRACTION_LOW
        mla     r7, r5, r3, r7          @ A + R (x >> 4)
        asr     r3, r2, #RAY_FRACTION_LOW
        mla     r12, r6, r3, r7         @ + P (z >> 4)
        cmp     r12, r1
        pop     {r3-r7, pc}
8:      eor     r12, r3, r11
        cmp     r12, #0x10000
        bne     7f                      @ another cell: its terms
        lsl     r3, r0, #(32 - RAY_CELL_SHIFT)
        lsr     r3, r3, #(32 - RAY_FRACTION_BITS) @ fx: bits 4..15 of x
        lsl     r12, r2, #(32 - RAY_CELL_SHIFT)
        lsr     r12, r12, #(32 - RAY_FRACTION_BITS) @ fz
        smlabb  r4, r5, r3, r4          @ h00 << 12 + R fx
        smlatb  r4, r5, r12, r4         @ + P fz
        smulbb  r3, r3, r12
        mul     r12, r6, r3
        add     r12, r4, r12, asr #RAY_FRACTION_BITS @ + Q fx fz >> 12
        cmp     r12, r1
        pop     {r3-r7, pc}
7:      ldr     r3, [sp, #SAVED + GRID]
        add     r3, r3, r11
        ldrb    r7, [r3]                @ h00
        ldrb    r5, [r3, #1]            @ h10
        ldrb    r6, [r3, #RAY_GRID_ROW] @ h01
        ldrb    r3, [r3, #(RAY_GRID_ROW + 1)] @ h11
        sub     r5, r5, r7              @ R
        sub     r3, r3, r6              @ h11 - h01
        sub     r6, r6, r7              @ P
        subs    r3, r3, r5              @ Q
        bne     5f
        and     r12, r11, #(RAY_GRID_ROW - 1)
        mul     r12, r5, r12
        sub     r7, r7, r12             @ h00 - R i
        lsr     r12, r11, #RAY_GRID_ROW_SHIFT
        mul     r12, r6, r12
        sub     r7, r7, r12             @ - P j
        lsl     r7, r7, #RAY_HEIGHT_SHIFT @ A
        add     r4, r5, r6
        add     r4, r7, r4, lsl #(RAY_FRACTION_BITS - 1) @ the painting's A
        mov     r3, r11
        stmia   lr, {r3-r7}
        b       1b
5:      add     r12, r3, #128
        cmp     r12, #256
        bhi     6f                      @ |Q| > 128
        lsl     r4, r7, #RAY_HEIGHT_SHIFT
        lsl     r5, r5, #16
        lsr     r5, r5, #16
        orr     r5, r5, r6, lsl #16     @ R | P << 16
        mov     r6, r3
        add     r3, r11, #0x10000
        stmia   lr, {r3-r6}
        b       1b
6:      add     r6, r6, r7              @ h01; heightAt's lines, not kept
        add     r3, r3, r5              @ h11 - h01
        lsl     lr, r0, #(32 - RAY_CELL_SHIFT)
        lsr     lr, lr, #(32 - RAY_FRACTION_BITS) @ fx
        mul     r5, lr, r5
        add     r4, r5, r7, lsl #RAY_HEIGHT_SHIFT @ a
        mul     r3, lr, r3
        add     r6, r3, r6, lsl #RAY_HEIGHT_SHIFT @ b
        sub     r6, r6, r4
        lsl     lr, r2, #(32 - RAY_CELL_SHIFT)
        lsr     lr, lr, #(32 - RAY_FRACTION_BITS) @ fz
        smull   r5, r3, r6, lr          @ (b - a) * fz, 64 bits
        lsr     r5, r5, #RAY_FRACTION_BITS
        orr     r5, r5, r3, lsl #(32 - RAY_FRACTION_BITS)
        add     r12, r4, r5
        cmp     r12, r1
        pop     {r3-r7, pc}
        .subsection 1                   @ after the calm cells' lines of EXACT
        .size   fernhillMarchRay, . - fernhillMarchRay
        .subsection 0

        .section .note.GNU-stack, "", %progbits
