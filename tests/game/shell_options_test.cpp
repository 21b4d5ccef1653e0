// The options box and the pause menu driven through the host's input: the slide that blocks
// input, each option line, saving on close, resuming and quitting a game, the console's
// overscan slider, and suspending in play and in the menu.
#include <algorithm>

#include "shell_fixture.h"

namespace {

// OpenBox waits this many frames and then asserts that m_optSlide has reached it, so it is both
// the slide's length in frames and the value m_optSlide holds once the box is fully in.
constexpr int kSlideFrames = 30;
// Taps on option lines use this one x for every line; only the y, from LineY, picks which line is
// hit.
constexpr float kLineTapX = 200;
// BackLabel looks for glyphs on the row y == kGearY that lie right of kGearX, and
// ClosingAlwaysSaves requires the label's middle to lie more than 64 past kGearX, which is past
// the gear's 64-wide button cell.
constexpr float kGearX = 100, kGearY = 60;  // the back gear once the box is in
// ClosingAlwaysSaves touches the label with this slot, so the box must close from the touch event
// alone, with no mouse press behind it.
constexpr int kSecondFinger = 1;             // a touch slot the mouse does not mirror

// Centre of option line n (from 1) once the box is in.
float LineY(int n) { return 130 + 40.0f * (n - 1) + 8; }

// Each test begins in the menu with the intro cleared, and either opens the options box straight
// away or starts a game and pauses it; PauseTest and SuspendTest reuse the fixture unchanged.
class OptionsTest : public ShellFixture {
 protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The menu's pictures as loaded at level 1: buttons are 64 x 64 cells.
        app->m_imgInfo[3 * kImgButtons] = app->m_imgInfo[3 * kImgButtons + 1] = 64;
        app->p_ResetDraw();
        app->m_landscape = 1;  // as the render callback finds a 640 x 480 window
        app->m_mode = kModeMenu;
        app->m_menuIntro = 0;
    }
    // Sets the open flag directly instead of going through the menu, then waits out the whole
    // slide. The assert stops the test early if the slide has not ended, because input is ignored
    // until it does (see SlideBlocksInputForThirtyFrames).
    void OpenBox() {
        app->m_optionsOpen = 1;
        Frames(kSlideFrames);
        ASSERT_EQ(app->m_optSlide, kSlideFrames);
    }
    // The middle of the "<[BACK]" label beside the back gear, as the last frame drew it, and
    // the x of its last glyph.
    bool BackLabel(float* x, float* y, float* lastX = nullptr) const {
        // first and last start out crossed, so if no glyph matches, last < first holds below and
        // the method reports false.
        float first = 1e9f, last = -1e9f;
        for (const float* r : Records(static_cast<float>(app->m_fontSlot))) {
            // Only font records on the gear's row and right of the gear count. The y is rounded
            // because records hold floats. For example, glyphs at x 180, 190, …, 230 give first
            // 180, last 230 and a middle of 205.
            if (std::lround(r[kDrY]) != kGearY || r[kDrX] <= kGearX) continue;
            first = std::min(first, r[kDrX]);
            last = std::max(last, r[kDrX]);
        }
        // Nothing matched, so x and y are left as they were.
        if (last < first) return false;
        *x = (first + last) / 2;
        *y = kGearY;
        if (lastX) *lastX = last;
        return true;
    }
    // The frame after KeyUp lets the release register before any later press. Two calls are
    // therefore two presses and not one held key; a held fire toggles only once.
    void Press(int code) {
        KeyDown(code);
        Frame();
        KeyUp(code);
        Frame();
    }
    // Reads the music channel's state straight from the audio device, so tests check the sound
    // itself and not only the m_musicPlaying flag.
    int MusicState() const { return ox_audio_device->channels[gxtkAudio::kMusicChannel].state; }
    // Escape in play opens the pause menu. The twelve extra frames let it slide fully in, where
    // m_pauseY reads 240 on this 640 x 480 screen.
    void Pause() {
        KeyDown(kKeyCodeEscape);
        Frame();
        KeyUp(kKeyCodeEscape);
        Frames(12);  // slides fully in
        ASSERT_EQ(app->m_paused, 1);
        ASSERT_EQ(app->m_pauseY, 240);
    }
};

TEST_F(OptionsTest, SoundLineCyclesAndTheMusicFollowsInAGame) {
    StartGame(2);
    ASSERT_EQ(app->m_musicPlaying, 1);
    Pause();
    OpenBox();
    struct Step {
        int mode;
        const char* text;
        int musicPlaying;
        bool musicStopped;
    };
    const Step steps[] = {
        {2, "Sound:SFX", 0, true},
        {3, "Sound:Music", 1, false},
        {0, "Sound:Off", 0, true},
        {1, "Sound:SFX+Music", 1, false},
    };
    for (const Step& s : steps) {
        Tap(kLineTapX, LineY(1));
        EXPECT_EQ(app->m_options[kOptSoundMode], s.mode);
        EXPECT_EQ(app->m_musicPlaying, s.musicPlaying) << s.text;
        EXPECT_EQ(MusicState() == kChannelStopped, s.musicStopped) << s.text;
        EXPECT_TRUE(Drew(s.text)) << s.text;
    }
}

// Here the same tap moves the mode from 0 to 1, which starts music in a running game (see the test
// above), yet m_musicPlaying stays 0 in the menu.
TEST_F(OptionsTest, SoundLineInTheMenuStartsNoMusic) {
    app->m_options[kOptSoundMode] = 0;
    OpenBox();
    Tap(kLineTapX, LineY(1));
    EXPECT_EQ(app->m_options[kOptSoundMode], 1);
    EXPECT_EQ(app->m_musicPlaying, 0);
}

// With HasMusicStream cleared, the line only reads On or Off. Stored mode 3 reads Off, one tap
// gives 1 (On) and another gives 0. The global is set back to 1 at the end so that later tests see
// music available.
TEST_F(OptionsTest, WithoutMusicTheSoundLineIsOnOrOff) {
    HasMusicStream = 0;
    app->m_options[kOptSoundMode] = 3;  // a music mode this platform cannot show
    OpenBox();
    EXPECT_TRUE(Drew("Sound:Off"));
    Tap(kLineTapX, LineY(1));
    EXPECT_EQ(app->m_options[kOptSoundMode], 1);
    EXPECT_TRUE(Drew("Sound:On"));
    Tap(kLineTapX, LineY(1));
    EXPECT_EQ(app->m_options[kOptSoundMode], 0);
    HasMusicStream = 1;
}

// Selection 1 is the sound line and the mode starts at 1, so any fire that got through would turn
// the mode into 2 and play kSfxMove.
TEST_F(OptionsTest, SlideBlocksInputForThirtyFrames) {
    app->m_optSel = 1;  // the sound line, so that fire would toggle it
    app->m_optionsOpen = 1;
    // Fire pressed and released in turn during the whole slide: nothing reacts.
    for (int f = 1; f < kSlideFrames; ++f) {
        if (f % 2) KeyDown(kKeyCodeEnter);
        else KeyUp(kKeyCodeEnter);
        Frame();
        EXPECT_EQ(app->m_options[kOptSoundMode], 1) << "frame " << f;
        EXPECT_EQ(CountPlayed(kSfxMove), 0) << "frame " << f;
    }
    // Frame 29 was odd and left the key down, so it is released first. The down on the next frame
    // is then a fresh press.
    KeyUp(kKeyCodeEnter);
    Frame();  // the 30th frame: the box is in
    KeyDown(kKeyCodeEnter);
    Frame();
    // The first press after the slide toggles the mode from 1 to 2.
    EXPECT_EQ(app->m_options[kOptSoundMode], 2);
    // Held, it toggles once.
    Frames(20);
    EXPECT_EQ(app->m_options[kOptSoundMode], 2);
    // A release and then a full press give the second toggle, to 3.
    KeyUp(kKeyCodeEnter);
    Frame();
    Press(kKeyCodeEnter);
    EXPECT_EQ(app->m_options[kOptSoundMode], 3);
}

// A first run's stick settings (0) move the cursor the way the stick is pushed, and read
// "Normal"; the stored values keep their meaning, so an older state's 1 reads "Flipped".
TEST_F(OptionsTest, LinesShownPerProfile) {
    struct Case {
        int ouya, paused;
        std::vector<std::string> lines;
    };
    // On the desktop the iCade line is shown. The console replaces it with a Quit line at the end,
    // and the console while paused drops Quit again.
    const Case cases[] = {
        {0, 0, {"Sound:SFX+Music", "iCade:Off", "Fullscreen", "LeftThumbstickYNormal", "RightThumbstickYNormal"}},
        {1, 0, {"Sound:SFX+Music", "Fullscreen", "LeftThumbstickYNormal", "RightThumbstickYNormal", "Quit"}},
        {1, 1, {"Sound:SFX+Music", "Fullscreen", "LeftThumbstickYNormal", "RightThumbstickYNormal"}},
    };
    for (const Case& c : cases) {
        isOuya = c.ouya;
        app->m_paused = c.paused;
        app->m_optionsOpen = 1;
        // Putting the slide at its end lets one frame draw the box fully in, without waiting 30
        // frames for each case.
        app->m_optSlide = kSlideFrames;
        Frame();
        std::vector<std::string> shown;
        for (const DrawnRow& row : TextRows(0, jscrw, 120, jscrh)) shown.push_back(row.text);
        EXPECT_EQ(shown, c.lines) << "ouya " << c.ouya << ", paused " << c.paused;
    }
    // isOuya is a global that the fixture does not reset, so the desktop profile is restored for
    // later tests.
    isOuya = 0;
}

TEST_F(OptionsTest, LinesToggleTheirSettings) {
    OpenBox();
    Tap(kLineTapX, LineY(4));
    EXPECT_EQ(app->m_options[kOptLeftStickY], 1);
    EXPECT_TRUE(Drew("LeftThumbstickYFlipped"));
    Tap(kLineTapX, LineY(5));
    EXPECT_EQ(app->m_options[kOptRightStickY], 1);
    EXPECT_TRUE(Drew("RightThumbstickYFlipped"));
    Tap(kLineTapX, LineY(4));
    EXPECT_EQ(app->m_options[kOptLeftStickY], 0);
    EXPECT_TRUE(Drew("LeftThumbstickYNormal"));

    // A virtual key marked as held before the iCade toggle must read 0 after it.
    app->m_vkeys[3] = 2;
    Tap(kLineTapX, LineY(2));
    EXPECT_EQ(iCadeControls, 1);
    EXPECT_EQ(app->m_vkeys[3], 0) << "virtual keys are cleared";
    EXPECT_TRUE(Drew("iCade:On"));
    Tap(kLineTapX, LineY(2));
    EXPECT_EQ(iCadeControls, 0);
    EXPECT_EQ(app->m_optSel, 2) << "a tap selects its line";
}

// m_optSel 0 is the back item and 1 to 5 are the five desktop lines. Up from 0 stays put, seven
// downs stop at 5, five ups return to 0, and fire on 0 closes the box and saves.
TEST_F(OptionsTest, KeysMoveTheSelectionAndFireOnBackCloses) {
    OpenBox();
    app->m_optSel = 0;
    Press(kKeyCodeUp);
    EXPECT_EQ(app->m_optSel, 0);
    for (int i = 1; i <= 7; ++i) Press(kKeyCodeDown);
    EXPECT_EQ(app->m_optSel, 5) << "stops at the last line";
    for (int i = 1; i <= 5; ++i) Press(kKeyCodeUp);
    EXPECT_EQ(app->m_optSel, 0);
    Press(kKeyCodeEnter);
    EXPECT_EQ(app->m_optionsOpen, 0);
    EXPECT_TRUE(StateSaved());
}

TEST_F(OptionsTest, ClosingAlwaysSaves) {
    enum How { kGear, kLabel, kLabelTouch, kPauseKey };
    struct Case {
        const char* how;
        How by;
    };
    // Each case deletes the state file first, so StateSaved shows that this close wrote it. The
    // four ways to close are a tap on the gear, a tap on the label's middle, a second-finger touch
    // on it, and the pause key.
    for (Case c : {Case{"back gear", kGear}, Case{"<[BACK] label", kLabel},
                   Case{"<[BACK] label touched by a second finger", kLabelTouch}, Case{"pause key", kPauseKey}}) {
        std::filesystem::remove(dir / OX_STATE_FILE_NAME);
        OpenBox();
        float x = 0, y = 0;
        switch (c.by) {
            case kGear: Tap(kGearX, kGearY); break;
            case kLabel:
                ASSERT_TRUE(BackLabel(&x, &y)) << "no label drawn";
                // The hit must land clear of the gear (x > 164), so that this case tests the label
                // and not the gear again.
                ASSERT_GT(x, kGearX + 64) << "the label's middle lies clear of the gear";
                Tap(x, y);
                break;
            case kLabelTouch:
                ASSERT_TRUE(BackLabel(&x, &y));
                host->TouchEvent(c_OxGameEvent::m_TouchDown, kSecondFinger, x, y);
                Frame();
                host->TouchEvent(c_OxGameEvent::m_TouchUp, kSecondFinger, x, y);
                Frame();
                break;
            case kPauseKey: Press(kKeyCodeEscape); break;
        }
        EXPECT_EQ(app->m_optionsOpen, 0) << c.how;
        EXPECT_TRUE(StateSaved()) << c.how;
        EXPECT_EQ(app->m_mode, kModeMenu) << c.how << ": the menu ignores the closing press";
        // After closing, the box slides back out over the same 30 frames and ends at m_optSlide 0.
        Frames(kSlideFrames);
        EXPECT_EQ(app->m_optSlide, 0) << c.how;
    }
}

// Taps beside the label, above and below it and past its end, leave the box open.
TEST_F(OptionsTest, TapsBesideTheBackLabelDoNotClose) {
    OpenBox();
    float x = 0, y = 0, lastX = 0;
    ASSERT_TRUE(BackLabel(&x, &y, &lastX));
    // The points are 30 above and 30 below the label's middle, and 40 past its last glyph on its
    // own row.
    const float beside[][2] = {{x, y - 30}, {x, y + 30}, {lastX + 40, y}};
    for (const auto& at : beside) {
        Tap(at[0], at[1]);
        EXPECT_EQ(app->m_optionsOpen, 1) << "tap at " << at[0] << "," << at[1];
    }
}

// Fields splits the saved text at '|', and the field at index kOptSoundMode holds the sound mode.
// Stored mode 7 reads Off on screen and is written back as 0.
TEST_F(OptionsTest, StoredSoundModeSevenShowsOffAndSavesZero) {
    app->m_options[kOptSoundMode] = 7;
    OpenBox();
    EXPECT_TRUE(Drew("Sound:Off"));
    Tap(kGearX, kGearY);
    ASSERT_TRUE(StateSaved());
    EXPECT_EQ(Fields(SavedState())[kOptSoundMode], "0");
}

// ---- Pause menu ----

using PauseTest = OptionsTest;

// Fire on the selected resume button sets m_pauseState to -1 and the menu slides out. The timer
// stays fixed on each of those 12 frames and only falls by one on the frame after m_paused clears.
TEST_F(PauseTest, ResumeSlidesOutBeforePlayContinues) {
    StartGame(2);
    Pause();
    const float timer = Player(kPlTimer);
    Frames(30);
    EXPECT_EQ(Player(kPlTimer), timer) << "the timer stands while paused";
    EXPECT_TRUE(Drew("PAUSED"));

    KeyDown(kKeyCodeEnter);  // fire on the selected resume button
    Frame();
    KeyUp(kKeyCodeEnter);
    EXPECT_EQ(app->m_pauseState, -1);
    int frames = 0;
    while (app->m_paused && frames < 50) {
        Frame();
        ++frames;
        EXPECT_EQ(Player(kPlTimer), timer);
    }
    EXPECT_EQ(frames, 12) << "240 units at 24 per frame, gone below -32";
    Frame();
    EXPECT_EQ(Player(kPlTimer), timer - 1) << "play goes on";
}

// The quit button at (64, 96) ends the game without a slide: on that frame m_paused clears,
// m_timeUp is set and m_quitting is -1. Within 200 frames the menu returns, with 345 at indexes 10
// and 40 of m_hiscores and in field 57 of the saved state.
TEST_F(PauseTest, QuitEndsTheGameOnTheSameFrame) {
    StartGame(2);
    app->m_score = 345;
    Pause();
    Tap(64, 96);  // the quit button at the top of the column
    EXPECT_EQ(app->m_paused, 0);
    EXPECT_EQ(app->m_timeUp, 1);
    EXPECT_EQ(app->m_quitting, -1);
    EXPECT_EQ(app->m_overStep, 2) << "the game-over sequence ran on the press's frame and the next";
    EXPECT_TRUE(Drew("Quit"));
    EXPECT_TRUE(Drew("Game"));
    EXPECT_FALSE(Drew("GAME"));

    for (int i = 0; i < 200 && app->m_mode != kModeMenu; ++i) Frame();
    EXPECT_EQ(app->m_mode, kModeMenu);
    EXPECT_EQ(app->m_hiscores[10], 345) << "the score entered the Normal top list";
    EXPECT_EQ(app->m_hiscores[40], 345) << "and the last list";
    EXPECT_EQ(Fields(SavedState())[57], "345") << "and was saved";
}

// Two ups both leave m_pauseSel at -1, the top of the column, so the selection stops there. Fire
// on it then quits, just as the tap does.
TEST_F(PauseTest, KeysSelectAndFireQuits) {
    StartGame(2);
    Pause();
    Press(kKeyCodeUp);
    EXPECT_EQ(app->m_pauseSel, -1);
    Press(kKeyCodeUp);
    EXPECT_EQ(app->m_pauseSel, -1);
    KeyDown(kKeyCodeEnter);
    Frame();
    KeyUp(kKeyCodeEnter);
    EXPECT_EQ(app->m_timeUp, 1);
    EXPECT_EQ(app->m_quitting, -1);
}

// Down from resume (0) gives options (1), and up gives 0 again. Fire on options opens the box over
// the game, which stays paused.
TEST_F(PauseTest, OneDownPressMovesOnePlace) {
    StartGame(2);
    Pause();
    Press(kKeyCodeDown);
    EXPECT_EQ(app->m_pauseSel, 1);
    Press(kKeyCodeUp);
    EXPECT_EQ(app->m_pauseSel, 0) << "up from options lands on resume, not past it";
    Press(kKeyCodeDown);
    KeyDown(kKeyCodeEnter);
    Frame();
    KeyUp(kKeyCodeEnter);
    EXPECT_EQ(app->m_optionsOpen, 1);
    EXPECT_EQ(app->m_paused, 1);
}

// Escape while paused resumes like the resume button does: 14 frames later the game is unpaused
// and its time has not run out.
TEST_F(PauseTest, PauseKeyResumes) {
    StartGame(2);
    Pause();
    KeyDown(kKeyCodeEscape);
    Frame();
    KeyUp(kKeyCodeEscape);
    EXPECT_EQ(app->m_pauseState, -1);
    Frames(14);
    EXPECT_EQ(app->m_paused, 0);
    EXPECT_EQ(app->m_timeUp, 0);
}

// Checked on the first frame of the pause, before the slide ends. Both ends of all 202 line
// records, (kDrX, kDrY) and (kDrA, kDrB), are shifted by 0.5 and must lie within 217 of (416,
// 240).
TEST_F(PauseTest, FigureTrailStartsAtThePen) {
    StartGame(2);
    KeyDown(kKeyCodeEscape);
    Frame();
    KeyUp(kKeyCodeEscape);
    const std::vector<const float*> lines = Records(kDrawLine);
    ASSERT_EQ(lines.size(), 202u) << "101 segments, two lines each";
    // R = 216 on a 640 x 480 screen: every point lies within R of the figure's centre.
    for (const float* l : lines) {
        EXPECT_LE(std::hypot(l[kDrX] + 0.5f - 416, l[kDrY] + 0.5f - 240), 217.0f);
        EXPECT_LE(std::hypot(l[kDrA] + 0.5f - 416, l[kDrB] + 0.5f - 240), 217.0f);
    }
}

// Holding down for 300 frames grows m_spiroArm until it stops at 216. The next frame draws the
// text "216:25" and still 202 line records.
TEST_F(PauseTest, FigureArmGrowsToTheRadiusAndStops) {
    StartGame(2);
    Pause();
    KeyDown(kKeyCodeDown);
    Frames(300);
    KeyUp(kKeyCodeDown);
    EXPECT_EQ(app->m_spiroArm, 216) << "R on a 640 x 480 screen";
    Frame();
    EXPECT_TRUE(Drew("216:25"));
    EXPECT_EQ(Records(kDrawLine).size(), 202u) << "101 segments, two lines each";
}

// On the console profile the margin starts at 64. Taps on the bar set it to 1, 96 and 1 in turn,
// then presses of N step it by 16, to 17 and 33.
TEST_F(PauseTest, ConsoleOverscanSlider) {
    StartGame(2);
    isOuya = 1;
    app->m_options[kOptOverscan] = 64;
    overscan = 64;
    Pause();
    const float barX = 320, barY = 240 - 158;
    struct Step {
        bool tap;  // else a press of logical key 15
        int setting;
    };
    const Step steps[] = {{true, 1}, {true, 96}, {true, 1}, {false, 17}, {false, 33}};
    for (const Step& s : steps) {
        // The margin moves the screen: a device pixel lies overscan further right and down.
        if (s.tap) Tap(barX + overscan, barY + overscan * 480 / 640);
        else Press('N');
        EXPECT_EQ(app->m_options[kOptOverscan], s.setting);
        EXPECT_EQ(overscan, s.setting);
    }
    // From 90, one press of 16 would pass 96, so the value is held at 96.
    app->m_options[kOptOverscan] = 90;
    Press('N');
    EXPECT_EQ(app->m_options[kOptOverscan], 96);
    // isOuya and overscan are globals, so both are put back for later tests.
    isOuya = 0;
    overscan = 0;
}

// ---- Suspend and resume ----

using SuspendTest = OptionsTest;

// Suspending in play pauses at once, with the menu already fully in; it also saves and lowers the
// update rate to 5. Resuming restores 60 but leaves the game paused, so the next frame neither
// runs the timer nor moves the menu.
TEST_F(SuspendTest, InPlayTheGameComesBackPaused) {
    StartGame(2);
    host->SuspendGame();
    EXPECT_EQ(app->m_paused, 1);
    EXPECT_EQ(app->m_pauseState, 1);
    EXPECT_EQ(app->m_pauseY, 240) << "already fully in";
    EXPECT_TRUE(StateSaved());
    EXPECT_EQ(ox_app__updateRate, 5);
    host->ResumeGame();
    EXPECT_EQ(ox_app__updateRate, 60);
    EXPECT_EQ(app->m_paused, 1);
    const float timer = Player(kPlTimer);
    Frame();
    EXPECT_EQ(Player(kPlTimer), timer);
    EXPECT_EQ(app->m_pauseY, 240);
}

// Suspending in the menu pauses nothing, but it still saves and clears both iCadeControls and the
// held virtual keys. The file is deleted before resuming, to show that resuming writes none.
TEST_F(SuspendTest, InTheMenuNothingPauses) {
    iCadeControls = 1;
    app->m_vkeys[0] = 2;
    host->SuspendGame();
    EXPECT_EQ(app->m_paused, 0);
    EXPECT_EQ(app->m_pauseY, 0);
    EXPECT_TRUE(StateSaved());
    EXPECT_EQ(iCadeControls, 0);
    EXPECT_EQ(app->m_vkeys[0], 0);
    std::filesystem::remove(dir / OX_STATE_FILE_NAME);
    host->ResumeGame();
    EXPECT_EQ(app->m_paused, 0);
    EXPECT_FALSE(StateSaved()) << "resuming does not save";
}

}  // namespace
