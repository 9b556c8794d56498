// The game's codes by name: the states of the main loop, the key codes the
// hosts send, the pictures of the image library "golf" (as its manifest,
// assets/golf.manifest, numbers them) and the kinds of ground.
#pragma once

#include <cstdint>

// What the main loop does in a turn: the values of Golf::m_state.
namespace GameState {
enum Code : int {
    Flight = 0,          // the ball flies, seen from behind
    HoleStart = 2,       // the next hole is set up
    Overhead = 4,        // the overhead map, moved and zoomed by the player
    Splash = 5,          // the ball sinks on the map after a shot into the water
    Aiming = 6,          // behind the ball: aim, camera, club, swing
    FlightOverhead = 8,  // the ball flies, seen on the map
    MainMenu = 9,
    Scorecard = 10,      // after the ball is holed, until a key
    Meter = 11,          // the swing meter fills
    FullSwing = 12,      // the golfer swings a club
    Putt = 13,           // the golfer putts
    Accuracy = 14,       // the meter's bar runs back to the second stop (Championship)
};
}

// Key codes as Viewport::keyDownSys receives them. Codes 1 to 7 are the
// keys without a character; the rest are the characters of the keys.
namespace Key {
constexpr char None = 0;  // keyGet: nothing queued
// Arrow keys, the D-pad and the left stick.
constexpr char Left = 1;
constexpr char Right = 2;
constexpr char Up = 3;
constexpr char Down = 4;
// A finger down (or the left mouse button) at Viewport::m_touchX, m_touchY.
constexpr char Touch = 5;
constexpr char Cancel = 6;  // Backspace: hide the buttons and the panel
constexpr char Back = 7;    // Escape, the controller's B
constexpr char Enter = '\n';
constexpr char Space = ' ';
// The mouse wheel and two fingers spreading or pinching.
constexpr char ZoomIn = '+';
constexpr char ZoomOut = '-';

// The telephone keypad's digits by what they do in play.
constexpr char Hide = '0';  // hide or show the buttons and the panel
constexpr char Clubs = '1';
constexpr char PadUp = '2';  // 2, 4, 6 and 8 as the arrows
constexpr char PadLeft = '4';
constexpr char Swing = '5';  // also selects in the menus
constexpr char PadRight = '6';
constexpr char Map = '7';  // the overhead map
constexpr char PadDown = '8';
constexpr char Menu = '9';  // the main menu; back from the map
// On the overhead map.
constexpr char MapIn = '1';
constexpr char MapOut = '3';

// Shortcuts of the menus' entries.
constexpr char NewGame = 'N';
constexpr char Resume = 'R';
constexpr char Sound = 'S';
constexpr char Settings = 'T';
constexpr char Help = 'H';
constexpr char About = 'A';
constexpr char Player = 'P';
constexpr char MenuBack = 'B';
constexpr char Quit = 'Q';
constexpr char Card = 'C';        // the round's card so far
constexpr char BestRounds = 'B';  // in the main menu
constexpr char Practice = 'T';  // in the new-game menu
constexpr char Retry = 'Y';     // in practice: the last shot again
constexpr char Hole = 'O';      // in the practice menu: the hole to play
constexpr char Rules = 'U';     // in the new-game menu: Classic or Championship
constexpr char FirstCourse = '1';  // '1' to '3' in the new-game menu
}  // namespace Key

// The pictures of the image library "golf".
namespace Picture {
constexpr int Title = 0;
// Ground textures, 64 x 64.
constexpr int Rough = 1;
constexpr int Fairway = 2;
constexpr int Water = 3;
constexpr int Green = 4;
constexpr int Scrub = 5;  // course 1 among the holes
constexpr int Sand = 6;
constexpr int Desert = 7;    // course 1 outside
constexpr int Woodland = 8;  // course 0 among the holes
constexpr int Meadow = 9;    // course 0 outside
constexpr int Heather = 10;  // course 2 among the holes
constexpr int Rock = 11;     // course 2 outside
// Touch-button icons.
constexpr int IconRight = 12;
constexpr int IconLeft = 13;
constexpr int IconUp = 14;
constexpr int IconDown = 15;
constexpr int IconSwing = 16;
constexpr int IconBack = 17;
constexpr int IconClose = 18;
constexpr int IconClubs = 19;
constexpr int IconOverhead = 20;
constexpr int IconZoomOut = 21;
constexpr int IconZoomIn = 22;
// Buttons behind the entries of the list menus.
constexpr int ButtonSmall = 23;
constexpr int Button = 24;
// Objects on the course.
constexpr int Flag = 25;
constexpr int Oak = 26;
constexpr int Spruce = 27;
constexpr int Saguaro = 28;
constexpr int Agave = 29;
constexpr int Ball = 30;
constexpr int BallShadow = 31;
// The golfers: the first picture of each golfer's frames.
constexpr int Male = 32;
constexpr int Female = 55;
constexpr int LandingMark = 78;  // where the shot would come down
}  // namespace Picture

// A golfer's frames, counted from the golfer's first picture.
namespace GolferFrame {
constexpr int Address = 0;
constexpr int SwingFirst = 1;
constexpr int Impact = 10;  // the first frame after the club meets the ball
constexpr int SwingLast = 16;
constexpr int PuttStance = 17;
constexpr int PuttFirst = 18;
constexpr int PuttLast = 22;
}  // namespace GolferFrame

// The kinds of ground a course is painted with (GroundClass.h says what
// each one is); in this order in the course builder's tables.
enum class Ground : uint8_t { Land, Patch, Rough, Fairway, Green, Sand, Water };
constexpr int GROUND_KINDS = 7;
