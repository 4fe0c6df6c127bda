@ The march of one landscape ray for ARMv5TE: ray::marchPortable (RayMarch.cpp)
@ step for step, with the ray's values in registers where the compiled march
@ keeps some on the stack. The tests compare the two on many rays.
@
@ ray::Hit* fernhillMarchRay(const ray::Start* start)
@
@ Registers during the march:
@   r0 x, r1 y, r2 z, r3 dx, r4 dy, r5 dz (per step),
@   r6 base steps left, r7 the step multiplier (in the full-length steps,
@   where it is 32, the ceiling height instead),
@   r8 the row height plus 4 * left: a step above the ground or a hit adds
@   4 * multiplier to the one and takes the multiplier off the other, so the
@   sum changes only when the step doubles or halves,
@   r9 the cells' highest corners, r10 their information (calm in bit 7; the
@   rows left while a hit fills rows), r11 the cell (-1 outside the grid),
@   r12 the ground height, lr scratch.

#include "course/RayArm.h"

        .syntax unified
        .arch   armv5te
        .arm
        .text

@ The stack frame.
ROWS    = 0         @ rows of the column left above the last one drawn
HITS    = 4         @ the next hit record (beside ROWS: one stm stores both)
GRID    = 8
OUTSIDE = 12
HIGHEST = 16
INFO    = 20
CACHE   = 24        @ a cell and its line coefficients: cell, a0, a1, b0, b1
FRAME   = 44        @ with the nine registers pushed, 80 bytes: sp stays 8-aligned
SAVED   = 28        @ bytes exactHeight pushes above the frame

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
        ldmia   lr, {r4-r10}            @ rows, hits, cellMax, cellInfo, grid, outside, highest
        stmia   sp, {r4, r5}            @ ROWS, HITS
        str     r8, [sp, #GRID]
        str     r9, [sp, #OUTSIDE]
        str     r10, [sp, #HIGHEST]
        str     r7, [sp, #INFO]
        mvn     r8, #0
        str     r8, [sp, #CACHE]        @ no cell cached yet
        mov     r9, r6
        mov     r10, r7
        ldmia   r0, {r0-r5}             @ x, y, z, dx, dy, dz
        mov     r6, #(LEFT & 0xFF00)
        orr     r6, r6, #(LEFT & 0xFF)  @ left: 8176 - 128 base steps
        mov     r7, #1
        mov     r8, #(SUM & 0xFF00)
        orr     r8, r8, #(SUM & 0xFF)   @ row height 512 + 4 * left
        b       doubling                @ the step before the first counts as above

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
@ below the ground), else exactHeight tells.
.macro EXACT above, below, falls=0
        ldrb    lr, [r10, r11]
        tst     lr, #RAY_CALM_CELL
        lslne   r12, r12, #RAY_HEIGHT_SHIFT
        bne     \below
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

@ The most frequent, after a step below the ground, falls through to below.
first_exact:      EXACT   first_above, below, 1

@ Below the ground (r12 > y): a step of more than one base step that went
@ deeper than a screen row is undone and halved, else the ray hit.
below:
        cmp     r7, #1
        beq     hit
        sub     lr, r12, r1
        add     lr, lr, r6, lsl #SLOPE
        cmp     lr, r8                  @ g - y > row height?
        ble     hit
        sub     r0, r0, r3
        sub     r1, r1, r4
        sub     r2, r2, r5
        asr     r3, r3, #1
        asr     r4, r4, #1
        asr     r5, r5, #1
        lsr     r7, r7, #1
        add     r6, r6, r7              @ left gets back the half step
        add     r8, r8, r7, lsl #SLOPE  @ the row height stays
        b       first_step              @ at most 16 base steps

@ A hit fills rows while the ray is below the ground; the next row up
@ leaving the column ends it.
hit:
        ldr     r10, [sp, #ROWS]
        sub     lr, r8, r6, lsl #SLOPE  @ the row height
hit_row:
        subs    r10, r10, #1
        bmi     column_full
        add     r1, r1, lr
        add     r4, r4, r7, lsl #SLOPE  @ dy grows by the row increment
        cmp     r1, r12
        blt     hit_row
        ldr     lr, [sp, #HITS]
        stmia   lr!, {r0, r2, r5, r6, r10, r11, r12}
        stmia   sp, {r10, lr}           @ ROWS, HITS
        ldr     r10, [sp, #INFO]
        subs    r6, r6, r7
        ble     done
@ The step after one below the ground: above, it does not double.
first:
        cmp     r7, #FULL
        beq     full
first_step:
        STEP    first_outside, first_exact
first_above:
        subs    r6, r6, r7
        ble     done

@ Steps above the ground after one above: each doubles the step.
doubling:
        STEP    doubling_outside, doubling_exact
doubling_above:
        sub     r8, r8, r7, lsl #SLOPE  @ the row height grows by 4m, left falls by 2m
        lsl     r3, r3, #1
        lsl     r4, r4, #1
        lsl     r5, r5, #1
        lsl     r7, r7, #1
        subs    r6, r6, r7
        ble     done
        cmp     r7, #FULL
        bne     doubling

@ Full-length steps until one is below the ground (r7 holds the ceiling, the
@ highest height of the map, meanwhile); above the ceiling for the rest of
@ its way, the ray can hit nothing more. A ray that does not come down is
@ done once above it; one that comes down is tested at its first step only:
@ below the ceiling, no step after rises above it.
full:
        ldr     r7, [sp, #HIGHEST]
        cmp     r4, #0
        bge     rising
        STEP    descending_outside, descending_exact
descending_above:
        subs    r6, r6, #FULL
        ble     done
        cmp     r1, r7
        blt     low
        add     lr, r6, #(FULL - 1)
        asr     lr, lr, #RAY_MAX_MULTIPLIER_SHIFT
        mla     lr, r4, lr, r1          @ y at the far end
        cmp     lr, r7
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
        cmp     r1, r7
        blt     rising
        b       done

first_outside:    OUTSIDE first_above, below
doubling_exact:   EXACT   doubling_above, below
doubling_outside: OUTSIDE doubling_above, below
descending_exact:   EXACT   descending_above, full_below
descending_outside: OUTSIDE descending_above, full_below
low_exact:        EXACT   low_above, full_below
low_outside:      OUTSIDE low_above, full_below
rising_exact:     EXACT   rising_above, full_below
rising_outside:   OUTSIDE rising_above, full_below
full_below:
        mov     r7, #FULL
        b       below

column_full:
        mov     r10, #0
        ldr     lr, [sp, #HITS]
        stmia   lr!, {r0, r2, r5, r6, r10, r11, r12}
        str     lr, [sp, #HITS]
done:
        ldr     r0, [sp, #HITS]
        add     sp, sp, #FRAME
        pop     {r4-r11, pc}

@ The ground height at (x, z) in cell r11, not calm: the bilinear height of
@ VpolyTerrain::cellHeight, from the cell's two lines a0 + a1 * fx (row z)
@ and b0 + b1 * fx (row z + 1), kept for the last cell asked. Returns the
@ height in r12 and the flags of comparing it with y.
exactHeight:
        push    {r3-r8, lr}
        add     lr, sp, #SAVED + CACHE
        ldmia   lr, {r3-r7}             @ cell, a0, a1, b0, b1
        cmp     r3, r11
        bne     8f
1:      lsl     r12, r0, #(32 - RAY_CELL_SHIFT)
        lsr     r12, r12, #(32 - RAY_FRACTION_BITS) @ fx: bits 4..15 of x
        mla     r4, r5, r12, r4         @ a
        mla     r6, r7, r12, r6         @ b
        subs    r6, r6, r4
        moveq   r12, r4
        beq     9f
        lsl     r12, r2, #(32 - RAY_CELL_SHIFT)
        lsr     r12, r12, #(32 - RAY_FRACTION_BITS) @ fz
        smull   r5, r7, r6, r12         @ (b - a) * fz, 64 bits
        lsr     r5, r5, #RAY_FRACTION_BITS
        orr     r5, r5, r7, lsl #(32 - RAY_FRACTION_BITS)
        add     r12, r4, r5
9:      cmp     r12, r1
        pop     {r3-r8, pc}
8:      ldr     r3, [sp, #SAVED + GRID]
        add     r3, r3, r11
        ldrb    r4, [r3]                @ h00
        ldrb    r5, [r3, #1]            @ h10
        ldrb    r6, [r3, #RAY_GRID_ROW] @ h01
        ldrb    r7, [r3, #(RAY_GRID_ROW + 1)] @ h11
        sub     r5, r5, r4
        lsl     r4, r4, #RAY_HEIGHT_SHIFT
        sub     r7, r7, r6
        lsl     r6, r6, #RAY_HEIGHT_SHIFT
        mov     r3, r11
        stmia   lr, {r3-r7}
        b       1b
        .size   fernhillMarchRay, . - fernhillMarchRay

        .section .note.GNU-stack, "", %progbits
