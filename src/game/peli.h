// PELI: the game. Plain functions over the globals below, which live for the whole run and
// start at zero.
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
