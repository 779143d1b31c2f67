// PELI: the game. Plain functions over the globals below, which live for the whole run and
// start at zero.
//
// ---- the game's words ---------------------------------------------------------------------------
// The game keeps the names it was written with, Finnish and English. What the Finnish ones mean:
//
//   peli          the game: this header and peli/*.cpp
//   lopetus       "ending": the stop code (values below); the frame loop ends at 1
//   valikko       "menu": what the screen shows, 0 play, 1 a message box, 2 the menu
//   rajaus        "marking off": 1 while a wall is under construction
//   palloja       "balls" (how many): balls in this level, one more than the level shown
//   alue          "area": the percentage of the field captured in this level
//   sana          "word": scratch text for the numbers of the status line
//   laskuri       "counter": scratch number of the starfield
//   ase, asa      seconds and hundredths (sekunnit, sadasosat) of the clock's reading before t
//   umi, use, usa minutes, seconds and tenths left on the level clock (minuutit, sekunnit, ...)
//   alusta        "set up": start-up, the title screen and the first level
//   tekstit       "texts": the status line, the clock, and the ends of a level
//   pallo-        "ball": pallox, palloy, the balls' positions in tenths of a pixel; pxs, pys
//                 their speeds in tenths of a pixel per frame
//   turha, turha2 "needless": the balls' animation counter (0..60) and frame (0..6)
//   raja-         "border": the wall under construction; raja_a its direction (0 vertical, 5
//                 horizontal), raja_x, raja_y its origin, raja1, raja2 its two arms' lengths
//                 (arm_done added once an arm is blocked)
//   asento        "position": the direction the next wall takes, 0 vertical, 5 horizontal; also
//                 the column of that direction's cursor on the sprite sheet
//   hiiri         "mouse": hiiri (the driver's last answer), hiirix, hiiriy, old_hiirix/y;
//                 vhiiri, ohiiri the latches of the left (vasen) and right (oikea) button
//   H_lue         "(h)iiri, read": asks the mouse driver for the position and the buttons; the only
//                 place hiiri, hiirix and hiiriy change
//   HIIRI, NAPPI, MUUTOS  "mouse", "button", "change": the driver's record types; nyt "now" (the
//                 button is down), kpl "pieces" (a count), nappeja "buttons" (how many)
//   napit         "buttons": the key table, 1 while the key with that scan code is down
//   vanha_i9, uusi_i9  "old" and "new" keyboard interrupt 9: the vector the game found, and
//                 the game's own keyboard routine that keeps napit
//   kuva          "picture": the four picture buffers (pcx.h); w, h their pictures' sizes
//   paletti       "palette": the 768 six-bit DAC components as loaded
//   muistiin      "into memory": loads a PCX picture into a buffer
//   esiin         "into view": the rectangle copy everything on screen is made of
//   avaa          "open": reads SCORE.DAT into the hi-score table at start-up
//   kirjoita      "write": writes the table to a file whole
//   lisaa         "add": saves one new entry into the table the file holds now
//   tallenna      "save": the hi-score entry: makes room, takes the name typed, saves
//   hi_score_1    the score column as text, as the file gave it
//
// Parameters: luku, luku2 "number": a buffer index (0..3 a picture buffer, 9 the screen; luku
// the source, luku2 the target); vari "colour"; teksti "text"; tiedosto "file"; pcxkuva "PCX
// picture"; nimi "name"; rivi "row". Words inside the functions: leveys, korkeus "width",
// "height"; kohta "place" (an offset, or the menu's current item); tavu "byte"; pituus
// "length"; xvali, yvali the distances across and down; virhe "fault" (a side holds a ball);
// loppu "end".
//
// The three calls everything is drawn with (esiin and muistiin in pcx.h, text below):
//
//   esiin(x, y, xx, yy, xx2, yy2, luku, luku2)
//     Copies from buffer luku the columns xx to xx2, BOTH included, of the rows yy to yy2 - 1
//     (yy2 EXCLUDED) into luku2, its top-left pixel landing at (x, y): xx2 - xx + 1 columns,
//     yy2 - yy rows, nothing when either is 0 or less. A source pixel of colour 255 is see-through:
//     the target keeps its pixel. Nothing is clipped: pixel (x, y) is offset y * 320 + x, taken
//     modulo 65,536 (16 bits), so column 320 is column 0 of the next row, a negative column the
//     end of the row above, and row 200 on lies in the 1,536 bytes past the picture that nothing
//     shows. A whole picture is esiin(0, 0, 0, 0, 319, 200, n, m). (box(x1, y1, x2, y2, ...)
//     instead excludes both x2 and y2, and writes 255 like any colour.)
//   muistiin(pcxkuva, luku)
//     Loads the PCX file pcxkuva into buffer luku (0..3), a new 65,536-byte buffer of zeros: w and
//     h from the header's xmax + 1 and ymax + 1, then the run-length pixel data from byte 128
//     (a byte above 192 repeats the next byte that many times less 192; any other byte, 192
//     too, is one pixel) for w * h pixels, a product taken modulo 65,536; what lies past the
//     end of the file reads as 255. The palette is usepalette's. A missing file ends the
//     program with one line on the error stream.
//   text(x2, y2, teksti, luku2)
//     Draws teksti in the sprite sheet's font into luku2, with the glyphs' top row on row y2,
//     from column x2 when x2 > 0; x2 <= 0 continues where the previous text ended (mxx). A space
//     moves on 5; '@' starts a line: back to column 5, 7 rows down, for the rest of this call
//     only (mxx keeps the column alone); a character without a glyph is skipped and takes no
//     room. Glyphs go through esiin, so their 255 background is see-through and the 16-bit wrap
//     holds. Afterwards mxx is the column just past the last glyph.
#pragma once

#include <cstdint>

#include "dos.h"
#include "mouse.h"
#include "pcx.h"

namespace quellix {

// ---- game flow ----------------------------------------------------------------------------------

// Stop code: 0 nothing pending, 1 stop, 2 left by the hi-score reader, 3 menu left with ESC,
// 5 new game chosen in the menu.
extern std::uint8_t lopetus;
// Screen mode: 0 play, 1 a message box is shown, 2 the menu is open.
extern std::int16_t valikko;
extern std::uint8_t rajaus;  // 1 while a wall is under construction
extern std::uint8_t ab;      // 1: redraw the cursor at the next check_mouse

extern std::int16_t palloja;  // balls in this level; the level shown is palloja - 1
extern std::int16_t life;
extern std::int16_t life2;  // bonus lives, spent first
extern std::uint8_t click;  // walls started since the last completed level
extern std::uint32_t score;
extern double alue;  // captured area of this level, percent

// Level clock.
extern time t;
extern std::int16_t ase;  // seconds of the reading before t
extern std::int16_t asa;  // hundredths of the reading before t
extern std::int16_t umi;  // minutes left
extern std::int16_t use;  // seconds left
extern std::int16_t usa;  // tenths digit

// Scratch shared by several loops, as the game has always had it.
extern char sana[20];
extern std::int16_t i;
extern std::int16_t j;
extern double laskuri;

void main();
void check_keys();
void alusta();
void next_lev();
void tekstit();

// ---- playfield ----------------------------------------------------------------------------------

// Values of the playfield map (buffer 1).
inline constexpr unsigned char colour_free = 0;
inline constexpr unsigned char colour_wall = 13;
inline constexpr unsigned char colour_growing = 37;
// Added once to an arm's value when the arm is blocked.
inline constexpr std::int16_t arm_done = 1234;

inline constexpr int kBallSlots = 35;
extern std::int16_t pallox[kBallSlots];  // tenths of a pixel
extern std::int16_t palloy[kBallSlots];
extern std::int16_t pxs[kBallSlots];  // tenths of a pixel per frame
extern std::int16_t pys[kBallSlots];
extern std::int16_t turha;   // animation counter, 0..60
extern std::int16_t turha2;  // animation frame, 0..6

extern std::int16_t raja_a;  // 0 vertical, 5 horizontal
extern std::int16_t raja_x;
extern std::int16_t raja_y;
extern std::int16_t raja1;  // arm toward smaller coordinates
extern std::int16_t raja2;  // arm toward larger coordinates

extern std::uint8_t asento;  // direction of the next wall: 0 vertical, 5 horizontal
extern std::int16_t vhiiri;  // left-button latch
extern std::int16_t ohiiri;  // right-button latch
extern std::int16_t old_hiirix;
extern std::int16_t old_hiiriy;

inline constexpr int kStars = 50;
extern double starx[kStars];
extern double stary[kStars];
extern double starc[kStars];
// The screen pixel a star stands on.
unsigned char& star_pixel(int star);

void move_balls();
void draw_line();
void hit();
void check_mouse();
void move_stars();
void start_wall();

// ---- font ---------------------------------------------------------------------------------------

extern int mxx;  // text cursor: just past the last glyph drawn
// The string from (x2, y2), or from mxx when x2 <= 0; '@' starts a line (see the top).
void text(int x2, int y2, const char* teksti, int luku2);

// ---- keyboard -----------------------------------------------------------------------------------

extern unsigned char napit[128];  // 1 while the key with that scan code is down
extern isr vanha_i9;              // the keyboard vector in force before the game's
void uusi_i9();

// The keys the game looks up in napit, by their scan codes.
inline constexpr unsigned char kEsc = 1;
inline constexpr unsigned char kKey1 = 2;
inline constexpr unsigned char kBackspace = 14;
inline constexpr unsigned char kEnter = 28;
inline constexpr unsigned char kSpace = 57;

// ---- menu and hi-scores -------------------------------------------------------------------------

inline constexpr int kHiRows = 15;   // rows 0..9 are used
inline constexpr int kHiField = 15;  // 14 characters and the terminating zero
extern unsigned char hi_name[kHiRows][kHiField];
extern unsigned char hi_score_1[kHiRows][kHiField];
extern std::uint32_t hi_score[kHiRows];

void menu();
void avaa(const char* nimi);
// Writes rows 0..9 to the named file; false when the table could not be saved, in which case
// the file as it was is left untouched.
bool kirjoita(const char* nimi);
// Saves this game's new entry, row rivi of the table, into the table as the named file holds it
// at that moment, so that what another game running beside this one saved meanwhile is kept;
// the table in memory becomes the one saved. False as for kirjoita.
bool lisaa(const char* nimi, int rivi);
void tallenna();
// The ten rows of the table as both hi-score screens show them; the name of row blank_row
// (-1: none) is left out, for the name entry to type there.
void draw_hiscores(int blank_row);

}  // namespace quellix
