/*
 * Checks effect playback through the audio manager: the sound switch, the limit per file and
 * delayed plays. The tests set the processor time by hand, step the scheduler themselves, and
 * judge a call by its returned id and by how the number of engine instances or counted plays
 * changes. The table tests store the switches before they first ask for the manager, because it
 * takes the sound switch from storage. They destroy the manager after each case so that no state
 * reaches the next one.
 */
#include <optional>
#include <vector>

#include "QS.h"
#include "audiomgr_fixture.h"

using namespace audiomgr_files;

namespace {

// SoundOff and Limited both leave the instance count as it was, so only the returned id tells them
// apart.
enum class Expect
{
    Played,   // a new instance
    SoundOff, // -1, nothing played
    Limited,  // kEffectRateLimited, nothing played
};

// The time is an absolute reading of the processor clock, not a gap since the previous call.
struct Call
{
    int64_t cpuMs;
    const char* file;
    std::optional<int> interval; // none: the unlimited playEffect; kFall file: playFallAudio()
    Expect expect;
};

// The calls of a case run in order on one manager, so the last-play times carry over from call to
// call.
struct EffectCase
{
    const char* name;
    bool sound;
    std::vector<Call> calls;
};

} // namespace

class AudioMgrEffects : public AudioMgrFixture
{
};

TEST_F(AudioMgrEffects, PlaysAndRateLimitsOnTheProcessorClock)
{
    // A call passes once the full interval has gone by: with 100 ms, a play at 1000 holds back
    // 1099 and lets 1100 through. Only calls that pass set the last-play time. If the held-back
    // call at 1090 set it too, the one at 1100 would be just 10 ms later and fail. The limit runs
    // before the sound switch is looked at, so even a silent call starts the interval.
    const std::vector<EffectCase> cases = {
        {"sound off: nothing plays", false, {{1000, kClick, std::nullopt, Expect::SoundOff}}},
        {"sound off: the limit still runs first",
         false,
         {{1000, kClick, 100, Expect::SoundOff},
          {1050, kClick, 100, Expect::Limited},
          {1100, kClick, 100, Expect::SoundOff}}},
        {"sound on: within, at and past the interval",
         true,
         {{1000, kClick, 100, Expect::Played},
          {1099, kClick, 100, Expect::Limited},
          {1100, kClick, 100, Expect::Played},
          {1150, kClick, 100, Expect::Limited},
          {1250, kClick, 100, Expect::Played}}},
        {"a held-back call does not move the last-play time",
         true,
         {{1000, kClick, 100, Expect::Played},
          {1090, kClick, 100, Expect::Limited},
          {1100, kClick, 100, Expect::Played}}},
        {"the limit is per file",
         true,
         {{1000, kClick, 100, Expect::Played}, {1010, kWindow, 100, Expect::Played}}},
        {"a file never played passes early in the process", true, {{30, kClick, 100, Expect::Played}}},
        {"unlimited plays are not limited",
         true,
         {{1000, kClick, std::nullopt, Expect::Played}, {1000, kClick, std::nullopt, Expect::Played}}},
        {"unlimited plays do not touch the limit",
         true,
         {{1000, kClick, std::nullopt, Expect::Played}, {1001, kClick, 100, Expect::Played}}},
        {"fall sound twice within 10 ms plays once",
         true,
         {{1000, kFall, 10, Expect::Played},
          {1009, kFall, 10, Expect::Limited},
          {1010, kFall, 10, Expect::Played}}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both steps must come before the first mgr() call of the case.
        freshInstall();
        storeSwitches(c.sound, true);
        for (size_t i = 0; i < c.calls.size(); ++i) {
            const Call& call = c.calls[i];
            SCOPED_TRACE(i);
            cpuMs = call.cpuMs;
            size_t before = AE::getInstanceCount();
            // playFallAudio hands back no id, so for that file only the instance count is checked.
            int id = 0;
            if (std::string(call.file) == kFall) {
                mgr()->playFallAudio();
            } else {
                id = call.interval ? mgr()->playEffect(call.file, *call.interval)
                                   : mgr()->playEffect(call.file);
            }
            size_t after = AE::getInstanceCount();
            switch (call.expect) {
            case Expect::Played:
                EXPECT_EQ(after, before + 1);
                if (std::string(call.file) != kFall) {
                    EXPECT_GE(id, 0);
                }
                break;
            case Expect::SoundOff:
                EXPECT_EQ(after, before);
                EXPECT_EQ(id, AE::INVALID_AUDIO_ID);
                break;
            case Expect::Limited:
                EXPECT_EQ(after, before);
                if (std::string(call.file) != kFall) {
                    EXPECT_EQ(id, CtlAudioMgr::kEffectRateLimited);
                }
                break;
            }
        }
        // The cases use the same clock values again. Last-play times kept from one case would hold
        // back the first call of the next.
        CtlAudioMgr::destroyInstance();
        AE::end();
    }
}

// A caller that keeps the id to stop its sound later must not stop someone else's.
TEST_F(AudioMgrEffects, StoppingAHeldBackEffectStopsNothing)
{
    int first = mgr()->playEffect(kClick);
    ASSERT_GE(first, 0);
    // Passes the limit and starts the interval for this file, so the call 10 ms later is held
    // back.
    int held = mgr()->playEffect(kWindow, 100);
    ASSERT_GE(held, 0);
    cpuMs += 10;
    int limited = mgr()->playEffect(kWindow, 100);
    ASSERT_EQ(limited, CtlAudioMgr::kEffectRateLimited);
    // Real ids start at 0, so the value for a held-back call has to be negative to match no
    // playing sound. It also differs from the invalid id, which lets a caller tell a limited call
    // from a failed one.
    EXPECT_LT(limited, 0);
    EXPECT_NE(limited, AE::INVALID_AUDIO_ID);
    mgr()->stopEffect(limited);
    EXPECT_EQ(AE::getState(first), AE::AudioState::PLAYING);
    EXPECT_EQ(AE::getState(held), AE::AudioState::PLAYING);
    mgr()->stopEffect(held);
    // The engine no longer knows a stopped id and reports ERROR for it. This shows that stopEffect
    // does work when it gets a real id.
    EXPECT_EQ(AE::getState(held), AE::AudioState::ERROR);
}

TEST_F(AudioMgrEffects, DelayedEffectsFireOnceUnderTheirKey)
{
    struct Request
    {
        const char* file;
        float delay;
        std::optional<int> interval;
    };
    struct Case
    {
        const char* name;
        bool sound;
        bool playedJustBefore; // the file passed its limit at the same processor time
        std::vector<Request> requests;
        // A key is the prefix, the file name and the delay in its short form, so "mp30.5" is "mp3"
        // followed by 0.5, and 1.0 is written as 1. The interval is not part of it.
        std::vector<std::string> keys;
        float runFor;
        size_t plays;
    };
    const std::vector<Case> cases = {
        {"one request",
         true,
         false,
         {{kClick, 0.5f, {}}},
         {"SCHEDULE_ONCE_sound_game_buttonclick.mp30.5"},
         0.5f,
         1},
        {"a repeated request shares the key",
         true,
         false,
         {{kClick, 0.5f, {}}, {kClick, 0.5f, {}}},
         {"SCHEDULE_ONCE_sound_game_buttonclick.mp30.5"},
         0.5f,
         1},
        {"other delays have their own keys",
         true,
         false,
         {{kClick, 0.25f, {}}, {kClick, 1.0f, {}}},
         {"SCHEDULE_ONCE_sound_game_buttonclick.mp30.25", "SCHEDULE_ONCE_sound_game_buttonclick.mp31"},
         1.0f,
         2},
        {"the limit applies when it fires",
         true,
         true,
         {{kWindow, 0.3f, 100}},
         {"SCHEDULE_ONCE_sound_game_window.mp30.3"},
         0.3f,
         0},
        {"the limit lets a fresh file through",
         true,
         false,
         {{kWindow, 0.3f, 100}},
         {"SCHEDULE_ONCE_sound_game_window.mp30.3"},
         0.3f,
         1},
        {"sound off plays nothing",
         false,
         false,
         {{kClick, 0.5f, {}}},
         {"SCHEDULE_ONCE_sound_game_buttonclick.mp30.5"},
         0.5f,
         0},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        storeSwitches(c.sound, true);
        for (const auto& r : c.requests) {
            if (c.playedJustBefore) {
                // The check itself counts as a play: when it passes, it sets the file's last-play
                // time. The scheduler steps do not move the processor clock, so the delayed play
                // finds 0 ms gone and is held back.
                ASSERT_TRUE(mgr()->isIntervalTimeFinished(r.file, 100));
            }
            if (r.interval) {
                mgr()->playEffectForDelay(r.file, *r.interval, r.delay);
            } else {
                mgr()->playEffectForDelay(r.file, r.delay);
            }
        }
        for (const auto& k : c.keys)
            EXPECT_TRUE(scheduled(k)) << k;

        // The counter runs on across the cases, so each one compares with its value at the start.
        const int before = plays;
        // Two halves add up to exactly the full time, so nothing may fire in the first step unless
        // its delay is shorter. With 1.0 s the first step reaches 0.5 s, past the 0.25 s request
        // but not the 1.0 s one.
        sched()->update(c.runFor * 0.5f);
        if (c.runFor > 0.5f) {
            // The shorter of two delays has fired by now.
            EXPECT_EQ(plays, before + 1);
        } else {
            EXPECT_EQ(plays, before);
        }
        sched()->update(c.runFor * 0.5f);
        EXPECT_EQ(plays, before + int(c.plays));
        // The key is gone even when the limit or the switch kept the sound from playing.
        for (const auto& k : c.keys)
            EXPECT_FALSE(scheduled(k)) << k;
        sched()->update(5.0f);
        EXPECT_EQ(plays, before + int(c.plays)) << "fired more than once";
        CtlAudioMgr::destroyInstance();
        AE::end();
    }
}

TEST_F(AudioMgrEffects, SoundSwitchIsStoredAndFollowedBySceneSounds)
{
    struct Case
    {
        const char* name;
        bool stored;
        std::vector<bool> sets;
    };
    // Each list of sets begins with the opposite of the stored value, so the first call is a real
    // change.
    const std::vector<Case> cases = {
        {"stored on", true, {}},
        {"stored off", false, {}},
        {"off then on", true, {false, true}},
        {"on then off", false, {true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        storeSwitches(c.stored, true);
        // Set to the opposite on purpose: the flag can only match the stored value below if the
        // manager has set it. The getSoundEnabled call has to come first, since it brings the
        // manager up.
        fenmo2d::FenmoConfig::setCCBAudioEnable(!c.stored);
        EXPECT_EQ(mgr()->getSoundEnabled(), c.stored);
        EXPECT_EQ(fenmo2d::FenmoConfig::getCCBAudioEnable(), c.stored);
        bool last = c.stored;
        for (bool on : c.sets) {
            mgr()->setSoundEnabled(on);
            EXPECT_EQ(fenmo2d::FenmoConfig::getCCBAudioEnable(), on);
            EXPECT_EQ(enableEffect(), on);
            // Looks at the stored file after each change, so the value must be written at once and
            // not when the manager is destroyed.
            EXPECT_EQ(onDisk()["STORAGE_KEY_SOUND"], on);
            last = on;
        }
        // The next process starts with what was stored.
        CtlAudioMgr::destroyInstance();
        restart();
        // Turned the wrong way again, so that the match below comes from storage and not from a
        // flag left over from before the restart.
        fenmo2d::FenmoConfig::setCCBAudioEnable(!last);
        EXPECT_EQ(mgr()->getSoundEnabled(), last);
        EXPECT_EQ(fenmo2d::FenmoConfig::getCCBAudioEnable(), last);
        CtlAudioMgr::destroyInstance();
    }
}

TEST_F(AudioMgrEffects, FreeFunctionsAndFallComboGoThroughTheManager)
{
    size_t before = AE::getInstanceCount();
    QQplaySoundEffect(kClick);
    EXPECT_EQ(AE::getInstanceCount(), before + 1);
    mgr()->setSoundEnabled(false);
    EXPECT_FALSE(enableEffect());
    QQplaySoundEffect(kClick);
    // The count still stands at one more than at the start, so the second call added no instance
    // while sound was off.
    EXPECT_EQ(AE::getInstanceCount(), before + 1);

    EXPECT_EQ(mgr()->getFallComb(), 0);
    mgr()->resetFallAudio();
    // A reset sets the combo to 1, not to the 0 it has at the start.
    EXPECT_EQ(mgr()->getFallComb(), 1);
    mgr()->playFallAudio();
    // Sound is still off here, and playing the fall sound leaves the combo unchanged.
    EXPECT_EQ(mgr()->getFallComb(), 1);
}

TEST_F(AudioMgrEffects, PreloadOfAMissingFileIsLoggedAndPlayGivesTheInvalidId)
{
    mgr()->preLoadEffect("no_such_sound.mp3");
    // A file that cannot be played gives the engine's invalid id, the same value as with sound
    // off. The log line that names the file is what points to the cause.
    EXPECT_EQ(mgr()->playEffect("no_such_sound.mp3"), AE::INVALID_AUDIO_ID);
    EXPECT_TRUE(logged("no_such_sound.mp3"));
}
