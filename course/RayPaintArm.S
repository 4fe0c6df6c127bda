@ Painting a landscape ray's hits for ARMv5TE: ray::paintPortable
@ (RayPaint.cpp) hit for hit, with the column's values in registers and the
@ slope and the shade inline. The tests compare the two on many columns.
@
@ void fernhillPaintHits(ray::Paint* p)
@
@ The hits end with a record whose cell is -1 (RayCaster::cast puts it there).
@
@ Registers during the loop:
@   r4 the hit, r6 the last pixel written, r7 rows left above it,
@   r8 the row length in bytes, r9 the cells' information, r10 the ground
@   pictures (indexed by a cell's information byte); for a hit: r0 x, r1 z, r2 its z advance, then its texel, r3 its
@   base steps left, r11 its cell's information, r12 its cell, r5 and lr
@   scratch.

#include "course/RayArm.h"

        .syntax unified
        .arch   armv5te
        .arm
        .text

@ Paint's fields (RayPaint.h).
P_OUT     = RAY_PAINT_OUT
P_ROWS    = RAY_PAINT_ROWS
P_CELLMAX = RAY_PAINT_CELLMAX
P_LOOKUP  = RAY_PAINT_LOOKUP    @ mixedLookup, then mixedTexture

@ Hit's fields (RayMarch.h).
H_ROWS = RAY_HIT_ROWS
H_CELL = RAY_HIT_CELL
H_G    = RAY_HIT_G
HIT    = RAY_HIT_SIZE

@ Texture's fields (RayPaint.h), 16 bytes each.
T_FILTER = RAY_TEXTURE_FILTER
T_SPLIT  = RAY_TEXTURE_SPLIT

@ A texel's bits in x and z, the split colours' row in bytes and the filter's
@ fractions (RayArm.h).
TEXEL     = RAY_TEXEL_BITS
SPLIT_ROW = RAY_SPLIT_ROW * RAY_SPLIT_BYTES
FRACTION  = RAY_TEXEL_SHIFT
BETWEEN   = ((1 << RAY_SPLIT_BLUE) - 1) & ~0xFF @ the bits between red and blue
BLUE_HIGH = RAY_SPLIT_BLUE + FRACTION - 32      @ blue in the high word of a sum

@ The stack frame: the last cell whose height lines were made, its lines
@ a0 + a1 * fx (row z) and b0 + b1 * fx (row z + 1), the grid and the
@ highest corners; the Paint above it.
F_CELL    = 0
F_GRID    = 20
F_CELLMAX = 24
FRAME     = 32      @ with the ten registers pushed, 72 bytes: sp stays 8-aligned
F_PAINT   = FRAME

        .align  2
        .global fernhillPaintHits
        .type   fernhillPaintHits, %function
fernhillPaintHits:
        push    {r0, r4-r11, lr}
        sub     sp, sp, #FRAME
        add     r1, r0, #P_CELLMAX
        ldmia   r1, {r1, r2}            @ cellMax, grid
        mvn     r3, #0
        str     r3, [sp, #F_CELL]       @ no lines made yet
        str     r2, [sp, #F_GRID]
        str     r1, [sp, #F_CELLMAX]
        ldmia   r0, {r4-r10}            @ hit, end, out, rows, stride, cellInfo, textures
        ldr     r12, [r4, #H_CELL]
        cmp     r12, #0
        blt     stop                    @ beyond the grid, or the end: the caller's
loop:
        ldrb    r11, [r9, r12]
        tst     r11, #RAY_MIXED_CELL
        bne     mixed                   @ more than one region in the cell
        add     lr, r10, r11, lsl #RAY_TEXTURE_SIZE_SHIFT @ the region's ground picture
picture:
        ldmia   r4, {r0-r3}             @ x, z, dz, left
        ldr     r5, [lr, #T_FILTER]
        cmp     r2, r5
        blt     filtered
        ldr     lr, [lr]
        and     r2, r0, #TEXEL          @ column << 14
        and     r5, r1, #TEXEL          @ row << 14
        add     lr, lr, r5, lsr #(FRACTION - RAY_TEXTURE_SHIFT - 2) @ the row's texels
        ldr     r2, [lr, r2, lsr #(FRACTION - 2)]
        bic     r2, r2, #0xFF000000
texel:
        tst     r11, #RAY_CALM_CELL
        bne     word                    @ calm: no slope shade

@ The drop to the point one map pixel toward +x, +z, halved: the hit's
@ height less the height there, from the next cell's highest corner when it
@ is calm, else bilinear from its lines.
        and     r5, r0, #RAY_ONE
        add     r12, r12, r5, lsr #RAY_ONE_SHIFT
        and     r5, r1, #RAY_ONE
        add     r12, r12, r5, lsr #(RAY_ONE_SHIFT - RAY_GRID_ROW_SHIFT) @ the cell one map pixel on
        ldrb    r5, [r9, r12]
        tst     r5, #RAY_CALM_CELL
        bne     calm_on
        add     r11, r0, #RAY_ONE
        lsl     r11, r11, #(32 - RAY_CELL_SHIFT)
        lsr     r11, r11, #(32 - RAY_FRACTION_BITS) @ fx one map pixel on
        ldr     r5, [sp, #F_CELL]
        cmp     r5, r12
        bne     make_lines
        ldmib   sp, {r0, r5, r12, lr}   @ a0, a1, b0, b1
lines:
        mla     r0, r5, r11, r0         @ a
        mla     r12, lr, r11, r12       @ b
        subs    r12, r12, r0
        beq     height
        add     r5, r1, #RAY_ONE
        lsl     r5, r5, #(32 - RAY_CELL_SHIFT)
        lsr     r5, r5, #(32 - RAY_FRACTION_BITS) @ fz
        smull   r5, lr, r12, r5         @ (b - a) * fz, 64 bits
        lsr     r5, r5, #RAY_FRACTION_BITS
        orr     r5, r5, lr, lsl #(32 - RAY_FRACTION_BITS)
        add     r0, r0, r5
height:
        ldr     r11, [r4, #H_G]
        sub     r11, r11, r0
        asrs    r11, r11, #1
        beq     word

@ The texel shaded by the factor r11 (not 0): each channel c * (f + 1.0) >> 15,
@ f clamped to +-0.5, above 255 only for f > 0; blue and red in one 64-bit
@ product (see VpolyTerrain::shadeColor).
        add     r12, r11, #RAY_ONE      @ the factor + 1.0, clamped to 0.5 .. 1.5
        cmp     r12, #(RAY_ONE - RAY_SHADE_LIMIT)
        movlt   r12, #(RAY_ONE - RAY_SHADE_LIMIT)
        cmp     r12, #(RAY_ONE + RAY_SHADE_LIMIT)
        movgt   r12, #(RAY_ONE + RAY_SHADE_LIMIT)
        and     r0, r2, #0xFF
        and     r5, r2, #0xFF0000
        orr     r0, r0, r5, lsl #8      @ blue | red << 24
        umull   r0, r5, r12, r0
        and     r2, r2, #0xFF00
        mul     r2, r12, r2             @ green << 8, times the factor
        lsl     r0, r0, #(32 - 24)      @ drops red (bits 24 on)
        lsr     r0, r0, #(32 - 24 + RAY_ONE_SHIFT) @ blue: bits 15..23
        lsr     r5, r5, #(24 + RAY_ONE_SHIFT - 32) @ red
        lsr     r2, r2, #(8 + RAY_ONE_SHIFT) @ green
        cmp     r11, #0
        ble     1f
        cmp     r0, #255
        movhi   r0, #255
        cmp     r2, #255
        movhi   r2, #255
        cmp     r5, #255
        movhi   r5, #255
1:      orr     r2, r0, r2, lsl #8
        orr     r2, r2, r5, lsl #16

word:
        @ The depth: (8176 - left) >> 5, that is 255 - ((left + 15) >> 5).
        add     r3, r3, #((1 << RAY_DEPTH_SHIFT) - 1 - (RAY_FARTHEST & ((1 << RAY_DEPTH_SHIFT) - 1)))
        lsr     r3, r3, #RAY_DEPTH_SHIFT
        rsb     r3, r3, #(RAY_FARTHEST >> RAY_DEPTH_SHIFT)
        orr     r2, r2, r3, lsl #RAY_DEPTH_BYTE
        ldr     r11, [r4, #H_ROWS]
        subs    r3, r7, r11             @ the rows the hit covers
        mov     r7, r11
        beq     next
1:      str     r2, [r6, -r8]!
        subs    r3, r3, #1
        bne     1b
next:
        add     r4, r4, #HIT
        ldr     r12, [r4, #H_CELL]
        cmp     r12, #0
        bge     loop
stop:
        ldr     r0, [sp, #F_PAINT]
        str     r4, [r0]
        str     r6, [r0, #P_OUT]
        str     r7, [r0, #P_ROWS]
        add     sp, sp, #FRAME
        pop     {r0, r4-r11, pc}

@ The next cell is calm: as high as its highest corner.
calm_on:
        ldr     lr, [sp, #F_CELLMAX]
        ldrb    r0, [lr, r12]
        lsl     r0, r0, #RAY_HEIGHT_SHIFT
        b       height

@ The lines of cell r12 from its corners, kept in the frame.
make_lines:
        str     r12, [sp, #F_CELL]
        ldr     lr, [sp, #F_GRID]
        add     lr, lr, r12
        ldrb    r0, [lr]                @ h00
        ldrb    r5, [lr, #1]            @ h10
        ldrb    r12, [lr, #RAY_GRID_ROW] @ h01
        ldrb    lr, [lr, #(RAY_GRID_ROW + 1)] @ h11
        sub     r5, r5, r0
        lsl     r0, r0, #RAY_HEIGHT_SHIFT
        sub     lr, lr, r12
        lsl     r12, r12, #RAY_HEIGHT_SHIFT
        stmib   sp, {r0, r5, r12, lr}
        b       lines

@ The ground picture of a cell that more than one region shares, from the
@ Paint's mixedTexture (lookup, x, z); r4 to r11 survive the call.
mixed:
        ldr     r3, [sp, #F_PAINT]
        ldmia   r4, {r1, r2}            @ x, z
        ldr     r0, [r3, #P_LOOKUP]
        ldr     r3, [r3, #P_LOOKUP + 4]
        blx     r3
        mov     lr, r0
        ldr     r12, [r4, #H_CELL]
        b       picture

@ Bilinear filtering: the texel blended with the one to its right by the x
@ fraction, the pair below alike, the two by the z fraction; red and blue
@ in one 64-bit sum, green alone (see mix in RayPaint.cpp).
filtered:
        push    {r3, r4, r6, r7, r11, r12}
        ldr     lr, [lr, #T_SPLIT]
        and     r3, r1, #TEXEL          @ row << 14
        add     r3, r3, r3, lsl #RAY_TEXTURE_SHIFT
        add     lr, lr, r3, lsr #(FRACTION - 3) @ the row's split colours, 65 of 8 bytes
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
        orr     r2, r2, r3, lsr #(FRACTION - 8)
        orr     r2, r2, r5, lsl #(16 - FRACTION)
        pop     {r3, r4, r6, r7, r11, r12}
        b       texel
        .size   fernhillPaintHits, . - fernhillPaintHits

        .section .note.GNU-stack, "", %progbits
