// The game: the root viewport that the host creates, sizes and runs. It owns
// the image library, the map, the perspective view, the ball's physics, every
// menu and panel, and runs the main loop as a state machine over m_state.
//
// World positions are 17.15 yards: x east, z south, y up; angles 32768 a turn.
#pragma once

#include <atomic>
#include <functional>

#include "BestNames.h"
#include "ExtraPrefs.h"
#include "GameCodes.h"
#include "Match.h"
#include "Viewport.h"

class ShotPreview;
class ShotRules;
class Vector;
class Vfont;
class Vilib;
class Vmenu;
class Vphob;
class VpolyTerrain;
class Vpolyn;
class Vswf;
class Vterrain;
class Vtext;
class Woods;

class Golf : public Viewport {
public:
    Golf();
    ~Golf() override;

    void setWidthHeight(int w, int h) override;
    void init(ref<Vdisplay> d) override;
    void run() override;
    // Each frame's wait also shows and retires the notices about the records.
    void waitMs(int ms) override;

    virtual void aim(int delta);
    virtual void ballHit();
    virtual int ballMove();
    virtual void clubSelect(int club);
    virtual void clubSelectDistance(int distance);
    virtual void dispose() {}
    virtual void flush();
    virtual void forceSet();
    virtual void g(int image);
    virtual void help();
    // The Help text's width (pixels) on a screen of this width in this font.
    static int helpWidth(int screenWidth, Vfont& font);
    virtual void holeViewChange();
    virtual void holeViewChange(int x, int z);
    virtual void keyOverhead();
    virtual void keyPerspective();
    virtual bool keyPressed();
    virtual void mcenter(ref<Vtext> entry, ref<String> text);
    virtual void mend(ref<Vmenu> menu);
    virtual void menuClub();
    virtual void menuHide(ref<Vmenu> menu);
    virtual void menuHidePos(ref<Vmenu> menu);
    virtual char menuKey(ref<Vmenu> menu, char k);
    virtual void menuMain();
    virtual void menuMake();
    virtual void menuMakeMain(ref<Vmenu> menu);
    virtual bool menuNewGame();
    virtual void menuOff(ref<Vmenu> menu);
    virtual void menuShow(ref<Vmenu> menu);
    virtual void overheadOff();
    virtual void overheadScrollChange();
    virtual void overheadSwitch(int state);
    virtual void overheadView();
    virtual void overheadZoom(int factor);
    // A rectangle of the screen in whole pixels, x1 and y1 beyond its edge.
    struct MapFrame {
        int x0, y0, x1, y1;
    };
    MapFrame openingFrame();
    static int frameScale(const MapFrame& f, int w, int h);
    struct MarkBox {
        int64_t x0, y0, x1, y1;
    };
    MarkBox markBox(Vsprite& mark);
    bool marksInFrame(const MapFrame& f);
    void surroundWithSea();
    int mapMarkScale(int scale) const;
    void showAimLine();
    void hideAimLine();
    // The full shot of the chosen club along the aim, flown with no wind.
    ShotPreview& previewShot();
    void showLandingMark();
    void hideLandingMark();
    virtual void perspectiveSwitch();
    virtual int prefRead(int offset);
    // The stored record into m_prefs, checked, and the settings it holds.
    void readStoredSettings();
    virtual void prefSave();
    virtual void prefWrite(int offset, int value);
    virtual void preload(int from, int to);
    virtual void scoreCard();
    virtual void sizeInit();
    virtual void sizeInit2();
    virtual void sound(ref<String> name);
    virtual void soundOn(bool on);
    virtual ref<Vsprite> sprite2d(ref<Vsprite> parent, int image, int x, int y, int id, int minScale);
    virtual ref<Vsprite> spriteTerrain(int image, int x, int z, int size, int minScale);
    virtual ref<Vsprite> spriteTerrainRot(int image, int a, int b, int size, int minScale, bool shadow);
    virtual void spriteTerrainf(ref<Vsprite> s, int image, int x, int z, int size, int minScale);
    virtual void terrainInit(ref<String> name);
    virtual void topInsert();
    // The round of m_roundScore into the best rounds with a player's name.
    void topInsertNamed(const std::string& name);
    virtual void topShow();
    virtual void wind();

    void holeInit();
    void holeInit0();
    int screenResize();
    ref<StringBuffer> sbinit(ref<String> s);
    // The launch velocity of club at the meter's power (16.16 percent) along aim.
    static void launchVelocity(int club, int power, int aim, ref<Vector> v, int keptPercent = 100);
    // Ground distance between two points, 17.15.
    static int groundDistance(int ax, int az, int bx, int bz);
    // A distance (17.15 yards) as the panel and the messages tell it: feet
    // for a putt, else yards.
    static bool inFeet(int distance, int club);
    static int toldDistance(int distance, int club);

    // Starts course (0..2) and hole (0..17) at once, without the menus.
    void startAt(int course, int hole);
    // Starts a match at once on course (0..2): count players (2 to 4), each
    // played as controls says.
    void startMatchAt(int course, int count, const Match::Control* controls);
    // Plays by these rules (ShotRules::RuleSet) whatever New Game says; -1: as it says.
    void playByRules(int rules) { m_startRules = rules; }

    // Byte offset of the best rounds in the 40-byte record, 4 bytes each.
    static constexpr int kBestAt = 12;

    // The teal of the HUD's panels and notices, half see-through, and the
    // opaque green of the cards.
    static constexpr int kPanelColor = static_cast<int>(0x80008080);
    static constexpr int kCardColor = static_cast<int>(0xFF006060);
    // The camera stands this far behind the ball, 11.33 yards.
    static constexpr int kCameraBack = 371348;

    // Course data.
    static const char* const m_courseNames[3];
    static const signed char m_par[18];
    static const int m_holeCoords[3 * 18][6];
    static const int m_clubRangeLoft[11][2];
    static ref<String> m_clubs[11];
    static ref<String> m_holeTerrain[18];

    // Game object and main loop.
    Array<signed char> m_prefs;
    int m_course = 0;
    int m_hole = 0;
    ref<Vilib> m_images;
    bool m_lowMemory = false;
    ref<StringBuffer> m_sb;
    int m_mapScale = 0;
    ref<Vtext> m_soundItem;
    bool m_soundOff = false;
    // The player's choice, the one stored: sounds that no device could play
    // are off for this run only.
    bool m_soundOffByPlayer = false;
    int m_state = GameState::Flight;  // a GameState::Code
    std::atomic<int> m_newWidth = 0;
    std::atomic<int> m_newHeight = 0;

    // The shot.
    int m_aim = 0;
    int m_club = 0;
    int m_power = 0;
    int m_strokes = 0;
    ref<Vector> m_shotFrom;
    // The flight's rest count and game time, and its cup test.
    ref<ShotRules> m_shotRules;
    Array<ref<Vsprite>> m_trail;
    int m_trailIndex = 0;
    int m_windDir = 0;
    int m_windDirTarget = 0;
    int m_windSpeed = 0;
    int m_windSpeedTarget = 0;
    ref<Vphob> m_phob;
    ref<Vsprite> m_ball;
    ref<Vsprite> m_ballShadow;
    ref<Vsprite> m_golfer;
    int m_golferImage = Picture::Male;
    ref<Vsprite> m_mapBall;
    ref<Vsprite> m_mapBallHeight;
    ref<Vsprite> m_mapFlag;
    ref<Vsprite> m_aimLine;  // on the map, from the ball to where the shot comes down
    ref<ShotPreview> m_shotPreview;
    ref<Vsprite> m_meterFrame;
    ref<Vsprite> m_meterBar;
    // Under Championship: the meter's mark, window and stretch past the
    // start, the line where the power was stopped, and the bar's reading on
    // its way back (percent in 16.16).
    ref<Vsprite> m_meterBack;
    ref<Vsprite> m_powerLine;
    int m_backReading = 0;
    // The shot's curve from the second stop (angle units, negative to the left), and its kind.
    int m_curve = 0;
    ShotRules::Curve m_curveKind = ShotRules::Curve::Straight;
    ref<Vtext> m_clubLabel;
    ref<Vtext> m_windLabel;
    ref<Vpolyn> m_windArrow;
    ref<Vswf> m_arrowReader;

    // Hole set-up.
    ref<Vswf> m_mapReader;
    ref<String> m_terrainName;
    ref<VpolyTerrain> m_terrain;
    ref<Woods> m_woods;  // the trees of the loaded map
    ref<Vsprite> m_map;
    ref<Vterrain> m_perspective;
    ref<Vsprite> m_aimMarker;
    ref<Vsprite> m_landingMark;  // behind the ball: where the shot comes down
    ref<Vsprite> m_cup;
    ref<Vtext> m_holeLabel;
    ref<Vtext> m_parLabel;
    int m_eyeHeight = 0;
    int m_eyeMin = 0;

    // Cameras and views.
    int m_markerDist = 0;
    bool m_dragSteers = false;
    bool m_menuHidden = false;
    ref<Vmenu> m_perspectiveMenu;
    ref<Vmenu> m_overheadMenu;
    ref<Vsprite> m_infoPanel;
    ref<Vtext> m_distanceLabel;
    ref<Vtext> m_scoreLabel;
    int m_roundScore = 0;
    // The par of the holes of the round finished so far.
    int m_roundPar = 0;
    // The message after a shot: what it did, until the next key.
    ref<Vsprite> m_shotNote;
    // Aiming with a key held: its code (None: no key), the step of its tap
    // and how long it has been held.
    char m_turnKey = Key::None;
    int m_turnStep = 0;
    int m_turnHeldMs = 0;

    // Scoring.
    ref<Vsprite> m_card;
    ref<Vtext> m_cardTitle;
    ref<Vtext> m_cardHole;
    ref<Vtext> m_cardStrokes;
    ref<Vtext> m_cardRound;
    ref<Vtext> m_cardScore;
    // The strokes of each hole of the round (ExtraPrefs::kUnknown: not known).
    int m_holeStrokes[ExtraPrefs::kHoles] = {};
    // The card shows one nine at a time; which (-1: the one of the hole).
    bool m_cardPaged = false;
    int m_cardPage = -1;

    // The host's view: full screen, the scale and the keyboard's keys.
    GameView* m_hostView = nullptr;
    // The second record: volumes, the window and the keys.
    ExtraPrefs m_extraPrefs;
    // The names of the best rounds' players, beside the 40-byte table.
    BestNames m_bestNames;

    // Menus and screens.
    ref<Vmenu> m_mainMenu;
    ref<Vmenu> m_clubMenu;
    ref<Vsprite> m_aboutPanel;
    // A notice about the records, and since when it shows (ms; 0: not yet).
    ref<Vsprite> m_notice;
    int64_t m_noticeSince = 0;
    // A round exists to resume: a stored one, a new game, a practice hole.
    bool m_canResume = false;
    // Practice: free retries, no best rounds, the stored round untouched.
    bool m_practice = false;
    // The stroke count before the last shot, for a retry.
    int m_strokesBeforeShot = 0;
    // Only a round played from hole 1 on enters the best rounds.
    bool m_roundFromFirstHole = true;
    int m_buttonSize = 0;
    // Buttons and pictures of the menus and panels: 32768, half as large
    // again (49152) on a large screen.
    int m_hudScale = 32768;
    // The file of the font of the menus and panels: the one for the
    // screen's size class.
    const char* m_screenFontName = nullptr;
    // The About panel holds the credits shown after the title screen too.
    bool m_lateCredits = false;

    // Two to four players in turn (none: one player, as ever).
    Match m_match;
    // The balls of the players whose turn it is not: on the ground, a tag of
    // the player's colour over each, and on the map.
    ref<Vsprite> m_otherBalls[Match::kMostPlayers];
    ref<Vsprite> m_otherTags[Match::kMostPlayers];
    ref<Vsprite> m_otherMapBalls[Match::kMostPlayers];
    static const int m_playerColors[Match::kMostPlayers];

private:
    // Main loop.
    void applySize(int w, int h);
    void stateStep();
    void flightPerspectiveStep();
    void flightOverheadStep();
    void waterStep();
    void holeDoneStep();
    void fullSwing();
    void putt();
    void golferFrameWhileFlying();
    // Hole set-up.
    void createHoleObjects(const int* coords);
    void placeScenery();
    void scatterWoods(ref<String> name);
    void plantWoods();
    // The shot.
    void startSwing();
    void spoilSwing();
    void swingNow();
    void startRunningBack();
    void accuracySet();
    void showMeterBar(int reading, int color);
    void updateTrail(int x, int y, int z, int groundY);
    void holed();
    void outOfBounds();
    void inWater();
    void windArrow();
    int windArrowSide() const;
    void startTurn(char held, int step);
    void turnWhileHeld();
    // The message after a shot.
    void shotNote(ref<String> text);
    void shotNoteOff();
    void placeShotNote();
    int panelBottom();
    void noteRest();
    ref<String> lieName(int x, int z);
    // The information panel's texts.
    void showScore(ref<String> lead, int against, int strokes);
    void showStrokes();
    void showWind();
    // Views.
    char perspectiveTouch(char k);
    bool perspectiveKey(char k);
    void perspectiveDrag();
    void advanceAimMarker();
    bool overheadKey(char k);
    bool isSwingKey(char k) const;
    void showHiddenButton(ref<Vmenu> menu);
    void firstButtonIcon(ref<Vmenu> menu, int picture);
    void addKeyCap(ref<Vsprite> slot, char key, bool outside, int offset);
    void raiseCamera(int dy);
    // The match.
    void matchHoleStart();
    // Back to one player; the stored match is kept for later or ended.
    void leaveMatch(bool keepStored);
    // The players' menus (golf_players.cpp).
    ref<String> playersLabel();
    void addPlayersEntry(ref<Vmenu> menu);
    static bool isPlayersKey(char k);
    void switchPlayers(ref<Vmenu> menu);
    bool menuPlayers();
    ref<String> playerLine(int i);
    void menuPlayer(int i);
    void typeName(ref<Vmenu> menu, ref<Vtext> entry, std::string& name);
    void beginMatch(int course);
    void passTurn();
    void keepTurn();
    void takeTurn(int player);
    void matchHoled();
    void matchScoreCard();
    void nextMatch();
    void makeOtherBalls();
    void placeOtherBalls();
    void placeBallTags();
    void showMatchStrokes();
    ref<String> turnNote();
    void loadStoredMatch();
    void saveMatch();
    void buildMatchCard(int hole, bool final);
    void matchCardScreen();
    void addWinners();
    // Scoring and the stored record.
    void scoreCard0(ref<String> title);
    void setRoundLine(int holes, int score);
    void reconcileHoleStrokes();
    ref<Vsprite> cardNine(int first, int played, int marked);
    void buildCard(ref<String> title, int played, int marked);
    bool turnCardPage(char k);
    void relayHoleCard();
    void roundCardScreen();
    ref<Vsprite> bestRoundsPanel();
    int bestKey(int i);
    std::string bestCourseCell(int i);
    int bestDay(int i);
    static int today();
    void loadStoredRound();
    void sanitizePrefs();
    void noticeStep();
    ref<Vsprite> takeNotice();
    // Menus and screens.
    void titleScreen();
    void fitTitle(ref<Vsprite> title, int bottom);
    void showPerspectiveControls();
    void showMainMenu();
    bool hasEntry(ref<Vmenu> menu, char key);
    void resume();
    void quit(bool confirm);
    bool menuConfirmQuit();
    bool menuPractice();
    void retryShot();
    void backToShotStart();
    void addCourses(ref<Vmenu> menu);
    void switchGolfer(ref<Vmenu> menu);
    void switchRules(ref<Vmenu> menu);
    static ref<String> rulesLabel(ShotRules::RuleSet rules);
    char runListMenu(ref<Vmenu> menu, const std::function<bool(char key, char raw)>& choose, const int* hole);
    void placeListMenu(ref<Vmenu> menu, const int* hole);
    void sizeCoursePanel(ref<Vmenu> menu);
    void mend(ref<Vmenu> menu, int room);
    void showCourse(ref<Vmenu> menu, int hole);
    int coursePar();
    ref<String> mapName(int course, int hole);
    int courseYards(int course);
    void leaveMainMenu();
    void keepSelectedOnScreen(ref<Vmenu> menu);
    void keepSelectedWithin(ref<Vmenu> menu, int top, int bottom);
    void keepSelectedAbovePanel(ref<Vmenu> menu);
    void about();
    void addCredits(const char* const* lines);
    int buttonScale(ref<Vsprite> entries, int picture);
    ref<Vsprite> mendEntry(ref<Vmenu> menu, ref<Vsprite> entry, int picture, int stretch, bool small, int scale);
    // Settings.
    void settings();
    void settingsLoop(ref<Vmenu> (Golf::*make)(), bool (Golf::*choose)(ref<Vmenu>, char, char));
    ref<Vmenu> makeSettingsMenu();
    ref<Vmenu> makeKeysMenu();
    bool settingsChoose(ref<Vmenu> menu, char chosen, char k);
    bool keysChoose(ref<Vmenu> menu, char chosen, char k);
    bool captureKey(ref<Vmenu> menu, int action);
    void readExtraPrefs();
    void applyExtraPrefs();
    void applyKeyMap();
    void sendKeyMap(const char* keys);
    void saveExtraPrefs();
    // Heads-up objects.
    ref<Vmenu> makePerspectiveMenu();
    ref<Vmenu> makeOverheadMenu();
    void makeCard();
    void makeInfoPanel();
    void makeMeter();
    void makeSecondStop();
    void makeAboutPanel();
    ref<Vmenu> makeClubMenu();
    // A new size class: the menus and panels made again in its buttons and font.
    bool sizeClassChanges(int w, int h) const;
    void takeSizeClass();
    void restyle();
    void remakeControlMenus();
    void remakeInfoPanel();
    void remakeClubMenu();
    void remakeMainMenu(int selectKey);
    void remakeAboutPanel();
    void remakeShotNote();
    void restyleListMenu(ref<Vmenu> menu, const int* hole);
    void fitListMenu(ref<Vmenu> menu, const int* hole);
    static bool inScreenFont(ref<Vmenu> menu);
    void widenPanelForScore();
    void relayMatchCard();

    int m_startCourse = -1;
    int m_startHole = 0;
    // The rules the host asks for (ShotRules::RuleSet), over the player's choice; -1: none.
    int m_startRules = -1;
    int m_arrowAngle = -1;
    // The match waits to hand the turn on once the shot has ended; the last
    // shot went in; a stored match is set up as it was, not from the tee.
    bool m_turnPending = false;
    bool m_ballHoled = false;
    bool m_matchResumed = false;
    int m_startPlayers = 0;
    // The panel's width for one player; a match's names may widen it.
    int m_soloPanelWidth = 0;
    // The players New Game sets up; one is no match.
    int m_setupCount = 1;
    Match::Player m_setup[Match::kMostPlayers];
    Match::Control m_startControls[Match::kMostPlayers] = {};
    // The club of the shot in flight, and whether its meter ran full.
    int m_clubOfShot = 0;
    bool m_mishit = false;
    // The course panel beside the new-game and practice menus.
    ref<Vsprite> m_coursePanel;
    int m_panelCourse = -1;  // course * 18 + hole shown; -1: none
    int m_mapSize = 0;
    bool m_panelBeside = false;
    int m_panelWidth = 0;
    int m_panelHeight = 0;
    int m_panelX = 0;
    int m_panelY = 0;
};
