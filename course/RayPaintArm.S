@ Painting a landscape ray's hits for ARMv5TE: ray::paintPortable
@ (RayPaint.cpp) hit for hit, with the column's values in registers and the
@ slope and the shade inline. The tests compare the two on many columns.
@
@ void fernhillPaintHits(ray::Paint* p)
@
@ The hits end with a record whose cell is -1 (RayCaster::cast puts it there).
@ Each hit goes by its cell's information byte and its z advance to one of
@ the paths below through the Paint's slots (ray::makePaintTables), which
@ also give it its picture's texels: plain or filtered, in a calm cell
@ (no slope shade) or not, or in a cell more than one region shares.
@
@ Registers during the loop:
@   r4 the next hit, r6 the last pixel written, r7 the column's top row
@   (the last pixel written lies rows-left rows below it), r8 the row length
@   in bytes, r9 the cells' information, r10 the slots (the depth bytes
@   below them); for a hit: r0 x, r1 z, r2 its texels, then its texel, r3
@   and r5 scratch, r11 its cell, r12 its height, lr scratch.

#include "course/RayArm.h"

        .syntax unified
        .arch   armv5te
        .arm
        .text

@ Paint's fields (RayPaint.h).
P_OUT     = RAY_PAINT_OUT
P_ROWS    = RAY_PAINT_ROWS
P_CELLMAX = RAY_PAINT_CELLMAX   @ cellMax, then grid
P_ROWPARTS = RAY_PAINT_ROWPARTS @ rowParts, then parts
P_TERMS   = RAY_PAINT_TERMS

@ Hit's fields (RayMarch.h).
H_LEFT = RAY_HIT_LEFT
H_ROWS = RAY_HIT_ROWS
HIT    = RAY_HIT_SIZE

@ A texel's bits in x and z, the split colours' row in bytes and the filter's
@ fractions (RayArm.h).
TEXEL     = RAY_TEXEL_BITS
SPLIT_ROW = RAY_SPLIT_ROW * RAY_SPLIT_BYTES
FRACTION  = RAY_TEXEL_SHIFT
BETWEEN   = ((1 << RAY_SPLIT_BLUE) - 1) & ~0xFF @ the bits between red and blue
BLUE_HIGH = RAY_SPLIT_BLUE + FRACTION - 32      @ blue in the high word of a sum
FILTER_BELOW = RAY_FILTER_BELOW                 @ z advances below it use the first slots

@ The stack frame: the cell terms, the grid and the highest corners, the
@ first hit and the rows left above the first pixel, the row parts' parts;
@ the Paint above it.
F_TERMS   = 0
F_GRID    = 16
F_CELLMAX = 20
F_FIRST   = 24
F_ROWS    = 28
F_PARTS   = 32
FRAME     = 40      @ with the ten registers pushed, 80 bytes: sp stays 8-aligned
F_PAINT   = FRAME

        .align  2
        .global fernhillPaintHits
        .type   fernhillPaintHits, %function
fernhillPaintHits:
        push    {r0, r4-r11, lr}
        sub     sp, sp, #FRAME
        ldmia   r0, {r4-r10}            @ hit, end, out, rows, stride, cellInfo, slots
        str     r4, [sp, #F_FIRST]
        str     r7, [sp, #F_ROWS]
        mul     r3, r7, r8
        sub     r7, r6, r3              @ the top row: rows rows above the last pixel
        add     r1, r0, #P_CELLMAX
        ldmia   r1, {r1, r2}            @ cellMax, grid
        str     r1, [sp, #F_CELLMAX]
        str     r2, [sp, #F_GRID]
        ldr     r1, [r0, #(P_ROWPARTS + 4)]
        str     r1, [sp, #F_PARTS]
        ldr     r1, [r0, #P_TERMS]
        str     r1, [sp, #F_TERMS]
        b       loop

@ The texel of the plain texels r2 at (x, z), its top byte undefined.
.macro FETCH
        and     lr, r1, #TEXEL          @ row << 14
        add     r2, r2, lr, lsr #(FRACTION - RAY_TEXTURE_SHIFT - 2) @ the row's texels
        and     lr, r0, #TEXEL          @ column << 14
        ldr     r2, [r2, lr, lsr #(FRACTION - 2)]
.endm

@ The texel r2 as the shade takes it: blue | red << 24 in r2, green << 8 in lr.
.macro PACK
        and     lr, r2, #0xFF00
        and     r3, r2, #0xFF0000
        and     r2, r2, #0xFF
        orr     r2, r2, r3, lsl #8
.endm

@ Bilinear filtering of the split colours r2 at (x, z): the texel blended
@ with the one to its right by the x fraction, the pair below alike, the two
@ by the z fraction; red and blue in one 64-bit sum, green alone (see mix in
@ RayPaint.h). SHADED: the result as PACK leaves it, else as a colour.
.macro FILTER shaded
        push    {r4, r6, r7, r11, r12}
        and     r3, r1, #TEXEL          @ row << 14
        add     r3, r3, r3, lsl #RAY_TEXTURE_SHIFT
        add     lr, r2, r3, lsr #(FRACTION - 3) @ the row's split colours, 65 of 8 bytes
        and     r2, r0, #TEXEL          @ column << 14
        add     lr, lr, r2, lsr #(FRACTION - 3) @ the texel's split colour
        lsl     r11, r0, #(32 - FRACTION)
        lsr     r11, r11, #(32 - FRACTION) @ fx
        rsb     r12, r11, #(1 << FRACTION) @ 1.0 - fx
        ldmia   lr, {r2, r3, r5, r6}    @ red-blue, green; those of the texel to the right
        mul     r7, r12, r3
        mla     r3, r6, r11, r7
        lsr     r3, r3, #FRACTION       @ upper green
        umull   r6, r7, r12, r2
        umlal   r6, r7, r11, r5
        lsr     r6, r6, #FRACTION
        orr     r6, r6, r7, lsl #(32 - FRACTION)
        bic     r6, r6, #(BETWEEN & 0xFF0000)
        bic     r6, r6, #(BETWEEN & 0xFF00)         @ upper red | blue << 22
        add     lr, lr, #SPLIT_ROW      @ the row below
        ldmia   lr, {r2, r4, r5, r7}
        mul     lr, r12, r4
        mla     r4, r7, r11, lr
        lsr     r4, r4, #FRACTION       @ lower green
        umull   lr, r7, r12, r2
        umlal   lr, r7, r11, r5
        lsr     lr, lr, #FRACTION
        orr     lr, lr, r7, lsl #(32 - FRACTION)
        bic     lr, lr, #(BETWEEN & 0xFF0000)
        bic     lr, lr, #(BETWEEN & 0xFF00)         @ lower red | blue << 22
        lsl     r11, r1, #(32 - FRACTION)
        lsr     r11, r11, #(32 - FRACTION) @ fz
        rsb     r12, r11, #(1 << FRACTION) @ 1.0 - fz
        mul     r5, r12, r3
        mla     r3, r4, r11, r5         @ green << 14
        umull   r5, r7, r12, r6
        umlal   r5, r7, r11, lr         @ red << 14 | blue << 36
        and     r5, r5, #(0xFF << FRACTION)
        and     r7, r7, #(0xFF << BLUE_HIGH)
        and     r3, r3, #(0xFF << FRACTION)
        lsr     r2, r7, #BLUE_HIGH
.if \shaded
        orr     r2, r2, r5, lsl #(24 - FRACTION) @ blue | red << 24
        lsr     lr, r3, #(FRACTION - 8) @ green << 8
.else
        orr     r2, r2, r3, lsr #(FRACTION - 8)
        orr     r2, r2, r5, lsl #(16 - FRACTION)
.endif
        pop     {r4, r6, r7, r11, r12}
.endm

@ The drop to the point one map pixel toward +x, +z, halved, in r12; to
@ FLAT when it is 0. The height there comes from its cell's terms, made by
@ the march's exactHeight or here and kept in the cell terms for the
@ drawing (see exactHeight): in the cell (i, j), with R = h10 - h00, P = h01
@ - h00 and the twist Q = h11 - h10 - h01 + h00, heightAt's lines give
@ h00 << 12 + R fx + P fz + (Q fx fz >> 12), and the point's fractions are
@ fx = (x >> 4) + 2048 - (i << 12), fz alike; so an untwisted cell is as high
@ there as A + R (x >> 4) + P (z >> 4), A = (h00 - R i - P j) << 12 + 2048
@ (R + P) (a calm cell: its highest corner). r2 and lr (the texel) stay.
.macro SLOPE name, flat
        and     r3, r0, #RAY_ONE
        add     r11, r11, r3, lsr #RAY_ONE_SHIFT
        and     r3, r1, #RAY_ONE
        add     r11, r11, r3, lsr #(RAY_ONE_SHIFT - RAY_GRID_ROW_SHIFT) @ the cell one map pixel on
again_\name:
        ldr     r3, [sp, #F_TERMS]
        eor     r5, r11, r11, lsr #RAY_GRID_ROW_SHIFT
        lsl     r5, r5, #(32 - RAY_TERMS_BITS)
        add     r3, r3, r5, lsr #(32 - RAY_TERMS_BITS - RAY_TERMS_SIZE_SHIFT) @ its entry
        ldr     r5, [r3], #4
        cmp     r5, r11
        bne     twist_\name
        ldmia   r3, {r3, r5, r11}       @ A, R, P
        asr     r0, r0, #RAY_FRACTION_LOW
        mla     r3, r5, r0, r3          @ A + R (x >> 4)
        asr     r1, r1, #RAY_FRACTION_LOW
        mla     r3, r11, r1, r3         @ + P (z >> 4)
height_\name:
        sub     r12, r12, r3
        asrs    r12, r12, #1
        beq     \flat
.endm

@ The cell r11 kept twisted (by up to 128, whose term fits 32 bits: its
@ entry's word the cell + 0x10000, its terms h00 << 12, R | P << 16, Q), or
@ a cell whose terms are not kept: made from its corners (a cell twisted
@ more takes heightAt's lines instead, not kept). r3 points at the entry's
@ terms.
.macro SLOPE_TERMS name
twist_\name:
        eor     r5, r5, r11
        cmp     r5, #0x10000
        bne     make_\name
        eor     r0, r0, #RAY_ONE
        lsl     r0, r0, #(32 - RAY_CELL_SHIFT)
        lsr     r0, r0, #(32 - RAY_FRACTION_BITS) @ fx there
        eor     r1, r1, #RAY_ONE
        lsl     r1, r1, #(32 - RAY_CELL_SHIFT)
        lsr     r1, r1, #(32 - RAY_FRACTION_BITS) @ fz there
        ldmia   r3, {r3, r5, r11}       @ h00 << 12, R | P << 16, Q
        smlabb  r3, r5, r0, r3          @ + R fx
        smlatb  r3, r5, r1, r3          @ + P fz
        smulbb  r0, r0, r1
        mul     r1, r11, r0
        add     r3, r3, r1, asr #RAY_FRACTION_BITS @ + Q fx fz >> 12
        b       height_\name
make_\name:
        ldrb    r5, [r9, r11]
        tst     r5, #RAY_CALM_CELL
        bne     calm_\name
        push    {r0, r1, r2, lr}
        ldr     r5, [sp, #(16 + F_GRID)]
        add     r5, r5, r11
        ldrb    r0, [r5]                @ h00
        ldrb    r2, [r5, #1]            @ h10
        ldrb    r1, [r5, #RAY_GRID_ROW] @ h01
        ldrb    lr, [r5, #(RAY_GRID_ROW + 1)] @ h11
        sub     r2, r2, r0              @ R
        sub     lr, lr, r1              @ h11 - h01
        sub     r1, r1, r0              @ P
        subs    lr, lr, r2              @ Q
        bne     twisted_\name
        mov     r5, r1
        and     r1, r11, #(RAY_GRID_ROW - 1)
        mul     lr, r2, r1
        sub     r0, r0, lr              @ h00 - R i
        lsr     r1, r11, #RAY_GRID_ROW_SHIFT
        mul     lr, r5, r1
        sub     r0, r0, lr              @ - P j
        lsl     lr, r0, #RAY_HEIGHT_SHIFT @ the march's A
        add     r1, r2, r5
        add     r1, lr, r1, lsl #(RAY_FRACTION_BITS - 1) @ A
        mov     r0, r11
        sub     r3, r3, #4
        stmia   r3, {r0, r1, r2, r5, lr} @ the cell, A, R, P, the march's A
        pop     {r0, r1, r2, lr}
        b       again_\name
twisted_\name:
        add     r5, lr, #128
        cmp     r5, #256
        bhi     lines_\name             @ |Q| > 128
        lsl     r2, r2, #16
        lsr     r2, r2, #16
        orr     r2, r2, r1, lsl #16     @ R | P << 16
        mov     r5, lr
        lsl     r1, r0, #RAY_HEIGHT_SHIFT
        add     r0, r11, #0x10000
        sub     r3, r3, #4
        stmia   r3, {r0, r1, r2, r5}    @ the cell + 0x10000, h00 << 12, R | P << 16, Q
        pop     {r0, r1, r2, lr}
        b       again_\name
lines_\name:
        ldmia   sp, {r3, r5}            @ x, z
        eor     r3, r3, #RAY_ONE
        lsl     r3, r3, #(32 - RAY_CELL_SHIFT)
        lsr     r3, r3, #(32 - RAY_FRACTION_BITS) @ fx there
        eor     r5, r5, #RAY_ONE
        lsl     r5, r5, #(32 - RAY_CELL_SHIFT)
        lsr     r5, r5, #(32 - RAY_FRACTION_BITS) @ fz there
        add     lr, lr, r2              @ h11 - h01
        add     r1, r1, r0              @ h01
        mul     r2, r3, r2
        add     r0, r2, r0, lsl #RAY_HEIGHT_SHIFT @ a
        mul     lr, r3, lr
        add     r1, lr, r1, lsl #RAY_HEIGHT_SHIFT @ b
        sub     r1, r1, r0
        smull   r2, lr, r1, r5          @ (b - a) * fz, 64 bits
        lsr     r2, r2, #RAY_FRACTION_BITS
        orr     r2, r2, lr, lsl #(32 - RAY_FRACTION_BITS)
        add     r3, r0, r2
        pop     {r0, r1, r2, lr}
        b       height_\name
calm_\name:
        ldr     r3, [sp, #F_CELLMAX]
        ldrb    r3, [r3, r11]
        lsl     r3, r3, #RAY_HEIGHT_SHIFT
        b       height_\name
.endm

@ The texel (blue | red << 24 in r2, green << 8 in lr) shaded by the factor
@ r12 (not 0): each channel c * (f + 1.0) >> 15, f clamped to +-0.5, above
@ 255 only for f > 0 (see VpolyTerrain::shadeColor); blue and red in one
@ 64-bit product, whose bits 23 and 47 and the green product's sign tell
@ when a channel needs clamping.
.macro SHADE
        add     r12, r12, #RAY_ONE      @ the factor + 1.0, clamped to 0.5 .. 1.5
        cmp     r12, #(RAY_ONE - RAY_SHADE_LIMIT)
        movlt   r12, #(RAY_ONE - RAY_SHADE_LIMIT)
        cmp     r12, #(RAY_ONE + RAY_SHADE_LIMIT)
        movgt   r12, #(RAY_ONE + RAY_SHADE_LIMIT)
        umull   r0, r1, r12, r2
        muls    lr, r12, lr
        orr     r3, r1, r0, lsr #8
        tstpl   r3, #0x8000
        bne     shade_clamp
        lsl     r0, r0, #8
        lsr     r0, r0, #(8 + RAY_ONE_SHIFT) @ blue
        lsr     lr, lr, #(8 + RAY_ONE_SHIFT) @ green
        orr     r2, r0, lr, lsl #8
        lsr     r1, r1, #(24 + RAY_ONE_SHIFT - 32) @ red
        orr     r2, r2, r1, lsl #16
.endm

@ A filtered texel, shaded when the cell is not calm.
path_filtered:
        FILTER  1
        SLOPE   filtered, unpack
        SHADE
        b       word
path_filtered_calm:
        FILTER  0
        b       word
path_plain_calm:
        FETCH
        bic     r2, r2, #0xFF000000
        b       word_kept

@ A cell that more than one region shares: its region from the row parts
@ (RowParts) when the point's map row remembers its part and one region or
@ one crossing decides there, else from fernhillRowPartsRegion (which
@ leaves r4 to r11); then the slot of a cell of that region.
path_mixed:
        ldr     r3, [sp, #F_PARTS]
        lsr     r2, r1, #RAY_ONE_SHIFT  @ the point's map row (z < 0x1000000 in the grid)
        add     r2, r2, r2, lsl #2
        add     r3, r3, r2, lsl #2      @ its part, 20 bytes
        ldmia   r3, {r2, r5, r12}       @ column, mode, crossing
        cmp     r2, r0, lsr #RAY_CELL_SHIFT
        bne     mixed_ask               @ another part of the row
        cmp     r5, #RAY_PART_ONE_CROSSING
        bhi     mixed_ask               @ more crossings: the region map's
        bne     mixed_passed            @ one region
        lsl     r2, r12, #(32 - RAY_CROSSING_X_BITS)
        lsr     r2, r2, #(32 - RAY_CROSSING_X_BITS) @ the crossing's x at the row's top, 1/16 map pixel
        asr     r12, r12, #RAY_CROSSING_DX_SHIFT @ its dx to the next row
        asr     r5, r0, #RAY_SIXTEENTH_SHIFT @ the point's x, 1/16 map pixel
        add     lr, r2, r12             @ the crossing's x at the next row
        cmp     r5, r2
        bge     1f
        cmp     r5, lr
        ble     mixed_stopped           @ wholly right of the point
        b       2f
1:      cmp     r5, lr
        bgt     mixed_passed            @ wholly left of it
2:      lsl     lr, r1, #(32 - RAY_ONE_SHIFT)
        lsr     lr, lr, #(32 - RAY_ONE_SHIFT) @ the point's height within the row
        mul     r5, r12, lr
        asr     r5, r5, #(RAY_ONE_SHIFT - RAY_SIXTEENTH_SHIFT)
        add     r5, r5, r2, lsl #RAY_SIXTEENTH_SHIFT @ the crossing's x at that height
        cmp     r0, r5
        blt     mixed_stopped
mixed_passed:
        ldr     r0, [r3, #RAY_PART_PASSED]
        b       mixed_found
mixed_stopped:
        ldr     r0, [r3, #RAY_PART_STOPPED]
        b       mixed_found
mixed_ask:
        ldr     r3, [sp, #F_PAINT]
        mov     r2, r1
        mov     r1, r0
        ldr     r0, [r3, #P_ROWPARTS]
        bl      fernhillRowPartsRegion
mixed_found:
        ldrb    lr, [r9, r11]
        and     lr, lr, #RAY_CALM_CELL
        orr     lr, lr, r0              @ the region, calm as the cell is
        sub     r3, r4, #HIT
        ldmia   r3, {r0, r1, r2, r3, r5, r11, r12} @ the hit again
        cmp     r2, #FILTER_BELOW
        addge   lr, lr, #256
        add     lr, r10, lr, lsl #RAY_SLOT_SIZE_SHIFT
        ldmia   lr, {r2, pc}

        SLOPE_TERMS filtered
        SLOPE_TERMS plain

@ The shaded texel with a channel of 256 or more.
shade_clamp:
        lsl     r0, r0, #8
        lsr     r0, r0, #(8 + RAY_ONE_SHIFT)
        cmp     r0, #255
        movhi   r0, #255
        lsr     lr, lr, #(8 + RAY_ONE_SHIFT)
        cmp     lr, #255
        movhi   lr, #255
        lsr     r1, r1, #(24 + RAY_ONE_SHIFT - 32)
        cmp     r1, #255
        movhi   r1, #255
        orr     r2, r0, lr, lsl #8
        orr     r2, r2, r1, lsl #16
        b       word

@ No slope: the texel as PACK left it, as a colour.
unpack:
        and     r0, r2, #0xFF
        orr     r0, r0, lr
        orr     r2, r0, r2, lsr #8
        b       word

@ The hits the painter leaves to its caller: the end, or one beyond the grid.
stop:
        sub     r4, r4, #HIT
        ldr     r0, [sp, #F_PAINT]
        str     r4, [r0]
        str     r6, [r0, #P_OUT]
        ldr     r1, [sp, #F_FIRST]
        cmp     r4, r1
        ldreq   r2, [sp, #F_ROWS]
        ldrne   r2, [r4, #(H_ROWS - HIT)] @ rows left above the last hit painted
        str     r2, [r0, #P_ROWS]
        add     sp, sp, #FRAME
        pop     {r0, r4-r11, pc}

more_rows:
        str     r2, [r6, -r8]!
        cmp     r6, r3
        bhi     more_rows
        b       loop

@ A plain texel, shaded: the most frequent, falls through to word.
path_plain:
        FETCH
        PACK
        SLOPE   plain, unpack
        SHADE

@ The pixel word: the colour r2 and the depth of the hit's base steps left,
@ written to every row it covers: from the one above the last pixel written
@ up to the one rows-left rows below the top row.
word:
        ldmdb   r4, {r3, r5, r11, r12}  @ left, rows left (cell, height)
word_kept:
        ldrb    r3, [r10, -r3]          @ the depth
        orr     r2, r2, r3, lsl #RAY_DEPTH_BYTE
        mla     r3, r5, r8, r7          @ the hit's highest row
        cmp     r6, r3
        strhi   r2, [r6, -r8]!
        cmphi   r6, r3
        bhi     more_rows

@ The next hit, to its path.
loop:
        ldmia   r4!, {r0, r1, r2, r3, r5, r11, r12} @ x, z, dz, left, rows left, cell, height
        cmp     r11, #0
        blt     stop                    @ beyond the grid, or the end: the caller's
        ldrb    lr, [r9, r11]
        cmp     r2, #FILTER_BELOW
        addge   lr, lr, #256
        add     lr, r10, lr, lsl #RAY_SLOT_SIZE_SHIFT
        ldmia   lr, {r2, pc}            @ the texels and the path
        .size   fernhillPaintHits, . - fernhillPaintHits

        .section .data.rel.ro, "aw"
        .align  2
        .global fernhillPaintPaths
        .type   fernhillPaintPaths, %object
fernhillPaintPaths:
        .word   path_plain, path_plain_calm, path_filtered, path_filtered_calm, path_mixed
        .size   fernhillPaintPaths, . - fernhillPaintPaths

        .section .note.GNU-stack, "", %progbits
