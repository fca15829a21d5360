/*
 * Drives the music side of CtlAudioMgr with sounds running in AudioEngine and checks cross-fades,
 * stepped fades, the music switch, pausing and the track registry. Time moves through
 * sched()->update, so a fade advances when a test steps the scheduler and its length can be
 * counted in steps. Results are read from two places, the manager's registry by file name and the
 * engine's instances by id. Table tests run their cases in one process and end each round by
 * destroying the manager and ending the engine, because freshInstall leaves both alive.
 */
#include <functional>
#include <optional>
#include <vector>

#include "audiomgr_fixture.h"

using namespace audiomgr_files;
using State = fenmo2d::AudioEngine::AudioState;

class AudioMgrMusic : public AudioMgrFixture
{
  protected:
    // Runs one cross-fade to its end: the fade-out steps (0 when none) and the fade-in steps.
    std::pair<int, int> runCrossFade()
    {
        int out = scheduled(CtlAudioMgr::kFadeOutKey)
                      ? stepsUntilUnscheduled(CtlAudioMgr::kFadeOutKey, CtlAudioMgr::kFadeInterval)
                      : 0;
        // Counted after the fade-out, since the fade-in is scheduled only when the old track is
        // gone. Counted first, it would find no key and report 0 steps.
        int in = stepsUntilUnscheduled(CtlAudioMgr::kFadeInKey, CtlAudioMgr::kFadeInterval);
        return {out, in};
    }

    // Starts a track at full volume through a whole fade-in.
    int playFull(const std::string& file)
    {
        // The id is read after the whole cross-fade: with an older track still fading out, the new
        // file has no running instance yet. A file that was not registered gives INT32_MIN.
        mgr()->playMusicFadeIn(file);
        runCrossFade();
        return trackId(file);
    }
};

TEST_F(AudioMgrMusic, CrossFadeStepCounts)
{
    // outSteps counts the whole fade-out, including the one step the loop takes by hand before
    // runCrossFade counts the rest.
    struct Case
    {
        const char* name;
        const char* first;          // played to full volume first; null for none
        std::optional<float> level; // the first track's level before the new request
        const char* next;
        int outSteps;
        int inSteps;
    };
    // A fade-out step takes 0.1 off and stops at 0, so 0.35 goes 0.25, 0.15, 0.05, 0 in 4 steps.
    // Silence still needs one step to notice that it is done. A fade-in adds 0.05 a step, 20 steps
    // to full volume, whatever came before.
    const std::vector<Case> cases = {
        {"nothing registered: fade-in only", nullptr, {}, kMusicIn, 0, 20},
        {"from full volume", kMusicOut, {}, kMusicIn, 10, 20},
        {"from a lowered level", kMusicOut, 0.35f, kMusicIn, 4, 20},
        {"from silence", kMusicOut, 0.0f, kMusicIn, 1, 20},
        {"the same file restarts", kMusicIn, {}, kMusicIn, 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        int oldId = -1;
        if (c.first) oldId = playFull(c.first);
        if (c.level) mgr()->setBackgroundMusicVolume(*c.level);

        // The current music is the requested file from the moment of the call, although the old
        // track is still the one sounding.
        mgr()->playMusicFadeIn(c.next);
        EXPECT_EQ(mgr()->getCurrentMusic(), c.next);
        if (c.first) {
            // One step by hand shows the size of the first drop: 1.0 to 0.9, 0.35 to 0.25, and 0.0
            // held at 0 by the max.
            sched()->update(CtlAudioMgr::kFadeInterval);
            float expected = std::max(0.0f, c.level.value_or(1.0f) - 0.1f);
            EXPECT_NEAR(AE::getVolume(oldId), expected, 1e-4);
        }
        auto [out, in] = runCrossFade();
        // Adds back the step taken by hand. From silence that step already ended the fade-out, so
        // runCrossFade reports 0 and the sum is 1.
        EXPECT_EQ(out + (c.first ? 1 : 0), c.outSteps);
        EXPECT_EQ(in, c.inSteps);

        // Only the new file is left, at full volume, looping from a new instance.
        ASSERT_EQ(mgr()->getRegisteredTracks().size(), 1u);
        int id = trackId(c.next);
        ASSERT_GE(id, 0);
        // Holds for the same file too: a repeated request fades the running instance out and
        // starts another, it does not keep the old one.
        EXPECT_NE(id, oldId);
        EXPECT_FLOAT_EQ(AE::getVolume(id), 1.0f);
        EXPECT_TRUE(AE::isLoop(id));
        EXPECT_EQ(AE::getState(id), State::PLAYING);
        if (c.first) {
            // ERROR is the state read for an id whose instance is gone, so the old track was
            // stopped and not just turned down to 0.
            EXPECT_EQ(AE::getState(oldId), State::ERROR);
        }
        EXPECT_EQ(AE::getInstanceCount(), 1u);
        // The manager goes before the next freshInstall replaces the director and its scheduler,
        // and the engine is ended so that instance counts start from 0 again.
        CtlAudioMgr::destroyInstance();
        AE::end();
    }
}

TEST_F(AudioMgrMusic, FadeInRisesByAStepEveryInterval)
{
    // With nothing registered there is no fade-out, so the track starts inside the call, at volume
    // 0.
    mgr()->playMusicFadeIn(kMusicIn);
    int id = trackId(kMusicIn);
    ASSERT_GE(id, 0);
    EXPECT_FLOAT_EQ(AE::getVolume(id), 0.0f);
    // Half an interval must change nothing. The second half completes the interval and brings
    // exactly one step of 0.05, which shows that time is carried over between updates.
    sched()->update(CtlAudioMgr::kFadeInterval * 0.5f);
    EXPECT_FLOAT_EQ(AE::getVolume(id), 0.0f);
    sched()->update(CtlAudioMgr::kFadeInterval * 0.5f);
    EXPECT_NEAR(AE::getVolume(id), 0.05f, 1e-4);
    sched()->update(CtlAudioMgr::kFadeInterval);
    EXPECT_NEAR(AE::getVolume(id), 0.10f, 1e-4);
}

TEST_F(AudioMgrMusic, NewRequestDuringAFadeOutFadesOutFromTheCurrentLevelThenStartsTheNewest)
{
    // Three steps take the first track from 1.0 to 0.7. The second request must neither jump back
    // to 1.0 nor start a fade of fixed length: 0.7 at 0.1 a step leaves 7 steps.
    int first = playFull(kMusicOut);
    mgr()->playMusicFadeIn(kMusicIn);
    for (int i = 0; i < 3; ++i)
        sched()->update(CtlAudioMgr::kFadeInterval);
    EXPECT_NEAR(AE::getVolume(first), 0.7f, 1e-4);

    mgr()->playMusicFadeIn(kTitle);
    EXPECT_NEAR(AE::getVolume(first), 0.7f, 1e-4) << "the new request starts where the fade stood";
    auto [out, in] = runCrossFade();
    EXPECT_EQ(out, 7);
    EXPECT_EQ(in, 20);
    ASSERT_EQ(mgr()->getRegisteredTracks().size(), 1u);
    EXPECT_GE(trackId(kTitle), 0);
    EXPECT_EQ(AE::getInstanceCount(), 1u) << "the file of the cancelled request never started";
}

TEST_F(AudioMgrMusic, NewRequestDuringAFadeInFadesOutFromItsLevel)
{
    // Fading in is half as fast as fading out: six steps of 0.05 reach 0.3, and three steps of 0.1
    // bring that back to 0.
    mgr()->playMusicFadeIn(kMusicOut);
    for (int i = 0; i < 6; ++i)
        sched()->update(CtlAudioMgr::kFadeInterval);
    int first = trackId(kMusicOut);
    EXPECT_NEAR(AE::getVolume(first), 0.3f, 1e-4);
    mgr()->playMusicFadeIn(kMusicIn);
    auto [out, in] = runCrossFade();
    EXPECT_EQ(out, 3);
    EXPECT_EQ(in, 20);
    EXPECT_EQ(AE::getInstanceCount(), 1u);
}

TEST_F(AudioMgrMusic, StepFades)
{
    // The stepped fades have their own keys and interval and swap no tracks. They set the level of
    // all registered tracks together.
    struct Case
    {
        const char* name;
        bool in;
        const char* key;
        std::vector<float> volumes; // at the call, then after each step
    };
    // The first value is set by the call itself, so 11 values mean 10 steps in and 9 values mean 8
    // steps out. Fading out begins at 0.8 whatever the level was: round 0 comes from full volume,
    // round 1 from silence.
    const std::vector<Case> cases = {
        {"in",
         true,
         CtlAudioMgr::kStepFadeInKey,
         {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
        {"out", false, CtlAudioMgr::kStepFadeOutKey, {0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        // Two tracks are registered, so a fade that reached only the current music would fail on
        // the other id.
        mgr()->playMusic(kMusicIn);
        mgr()->playMoreMusic(kMusicOut);
        std::vector<int> ids = {trackId(kMusicIn), trackId(kMusicOut)};
        // Twice: the counter is back at its start after a whole fade.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            c.in ? mgr()->setBackgroundMusicVolumeIn() : mgr()->setBackgroundMusicVolumeOut();
            for (size_t step = 0; step < c.volumes.size(); ++step) {
                for (int id : ids)
                    EXPECT_NEAR(AE::getVolume(id), c.volumes[step], 1e-4) << "step " << step;
                // The key is dropped in the step that sets the last value, not one step later. The
                // update after the last value therefore finds nothing to run.
                EXPECT_EQ(scheduled(c.key), step + 1 < c.volumes.size()) << "step " << step;
                sched()->update(CtlAudioMgr::kStepFadeInterval);
            }
        }
        CtlAudioMgr::destroyInstance();
        AE::end();
    }
}

TEST_F(AudioMgrMusic, MusicOffAtLevelEntryStartsAtFullVolumeWhenSwitchedOn)
{
    // Stored before the first mgr() call, so the manager begins with music already off.
    storeSwitches(true, false);
    mgr()->playMusicFadeIn(kMusicIn);
    // The request is remembered under its file name with a marker in place of an id. Switching
    // music on later finds it there and knows what to start.
    EXPECT_EQ(trackId(kMusicIn), CtlAudioMgr::kTrackNotStarted);
    EXPECT_EQ(AE::getInstanceCount(), 0u);
    EXPECT_FALSE(scheduled(CtlAudioMgr::kFadeInKey));

    mgr()->setMusicEnabled(true);
    int id = trackId(kMusicIn);
    ASSERT_GE(id, 0);
    EXPECT_EQ(AE::getState(id), State::PLAYING);
    EXPECT_FLOAT_EQ(AE::getVolume(id), 1.0f);
    EXPECT_TRUE(AE::isLoop(id));
    EXPECT_FALSE(scheduled(CtlAudioMgr::kFadeInKey));
    // The switch reaches the store file inside the call, with no separate save.
    EXPECT_EQ(onDisk()["STORAGE_KEY_MUSIC"], true);
}

// Music off and on again: whatever happened in between, one track plays
// afterwards, and no instance other than that track's is touched.
TEST_F(AudioMgrMusic, OffAndOnAgainPlaysOneTrack)
{
    // What happens around the moment music is turned off. Each value leaves the registry in a
    // different state: a paused track, a replaced one, one caught in a fade, or one not started.
    enum class Between
    {
        Nothing,
        NewTrackWhileOff, // the map's music is paused, the level asks for its own
        OffDuringFadeOut, // music turned off while the map's music fades out
        OffDuringFadeIn,
        MoreMusicWhileOff, // a track registered but not started
    };
    struct Case
    {
        const char* name;
        Between between;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // First, so that in a fresh process the foreign sound holds id 0.
        {"more music while off", Between::MoreMusicWhileOff, kMusicIn},
        {"nothing in between", Between::Nothing, kMusicOut},
        {"new track while off", Between::NewTrackWhileOff, kMusicIn},
        {"off during a fade-out", Between::OffDuringFadeOut, kMusicIn},
        {"off during a fade-in", Between::OffDuringFadeIn, kMusicOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        // Someone else's paused sound; in a fresh process it holds instance id 0.
        int foreign = AE::play2d(audiomgr_files::soundDir() + kClick, true, 1.0f);
        ASSERT_GE(foreign, 0);
        // Paused on purpose: a resume that hit the wrong id, or resumed every instance of the
        // engine, would show as this sound playing.
        AE::pause(foreign);

        if (c.between == Between::MoreMusicWhileOff) {
            mgr()->setMusicEnabled(false);
            mgr()->playMoreMusic(kMusicIn);
            EXPECT_EQ(trackId(kMusicIn), CtlAudioMgr::kTrackNotStarted);
        } else if (c.between == Between::OffDuringFadeIn) {
            // One step in, the track stands at 0.05. Switching music on again must bring it to
            // full volume and not leave it at the level where the fade was cut.
            mgr()->playMusicFadeIn(kMusicOut);
            sched()->update(CtlAudioMgr::kFadeInterval);
            mgr()->setMusicEnabled(false);
        } else {
            int map = playFull(kMusicOut);
            if (c.between == Between::OffDuringFadeOut) {
                mgr()->playMusicFadeIn(kMusicIn);
                sched()->update(CtlAudioMgr::kFadeInterval);
            }
            mgr()->setMusicEnabled(false);
            // Turning music off in the middle of a fade-out stops the outgoing track for good,
            // since the newer request has replaced it. Otherwise the track is only paused and can
            // go on later.
            EXPECT_EQ(AE::getState(map),
                      c.between == Between::OffDuringFadeOut ? State::ERROR : State::PAUSED);
            if (c.between == Between::NewTrackWhileOff) mgr()->playMusicFadeIn(kMusicIn);
        }
        EXPECT_FALSE(scheduled(CtlAudioMgr::kFadeInKey));
        EXPECT_FALSE(scheduled(CtlAudioMgr::kFadeOutKey));
        // Nothing starts while music is off, however long it stays off.
        sched()->update(5.0f);

        mgr()->setMusicEnabled(true);
        // Gives a fade left over from before the switch time to act. It would change the volume,
        // the registry or the instance count checked below.
        sched()->update(5.0f);
        ASSERT_EQ(mgr()->getRegisteredTracks().size(), 1u);
        int id = trackId(c.expected);
        ASSERT_GE(id, 0);
        EXPECT_EQ(AE::getState(id), State::PLAYING);
        EXPECT_FLOAT_EQ(AE::getVolume(id), 1.0f);
        EXPECT_EQ(AE::getState(foreign), State::PAUSED) << "a foreign instance was resumed";
        EXPECT_EQ(AE::getInstanceCount(), 2u) << "the track and the foreign sound, nothing else";

        // And once more, off and on.
        mgr()->setMusicEnabled(false);
        EXPECT_EQ(AE::getState(id), State::PAUSED);
        mgr()->setMusicEnabled(true);
        EXPECT_EQ(AE::getInstanceCount(), 2u);
        // The id is looked up again here, so the check allows the track to come back under another
        // id. The count of 2 rules out a second copy.
        EXPECT_EQ(AE::getState(trackId(c.expected)), State::PLAYING);
        EXPECT_EQ(AE::getState(foreign), State::PAUSED);
        CtlAudioMgr::destroyInstance();
        AE::end();
    }
}

TEST_F(AudioMgrMusic, MusicSwitchIsStoredAndReadBack)
{
    mgr()->setMusicEnabled(false);
    EXPECT_FALSE(PlayerData::getInstance()->getMusicEnabled());
    EXPECT_EQ(onDisk()["STORAGE_KEY_MUSIC"], false);
    // restart() does not cover the audio manager, so it is destroyed by hand. Otherwise the old
    // object would answer from memory and the store would not be tested.
    CtlAudioMgr::destroyInstance();
    restart();
    EXPECT_FALSE(mgr()->getMusicEnabled());
    mgr()->playMusicFadeIn(kMusicOut);
    EXPECT_EQ(AE::getInstanceCount(), 0u);
}

TEST_F(AudioMgrMusic, PauseAndResume)
{
    struct Case
    {
        const char* name;
        bool musicOnAtResume;
        State expectedState;
        float expectedVolume;
    };
    const std::vector<Case> cases = {
        {"music on: back at the music volume", true, State::PLAYING, 1.0f},
        {"music off: stays paused", false, State::PAUSED, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        mgr()->playMusic(kMusicOut);
        mgr()->playMoreMusic(kMusicIn);
        // 0.6 is a passing level of the tracks. Pausing sets them to 0, and resuming goes to the
        // music volume of 1.0, not back to 0.6.
        mgr()->setBackgroundMusicVolume(0.6f);
        std::vector<int> ids = {trackId(kMusicOut), trackId(kMusicIn)};
        mgr()->pauseMusic();
        for (int id : ids) {
            EXPECT_EQ(AE::getState(id), State::PAUSED);
            EXPECT_FLOAT_EQ(AE::getVolume(id), 0.0f);
        }
        // Music turned off during the pause wins over the resume: the tracks stay paused at volume
        // 0.
        if (!c.musicOnAtResume) mgr()->setMusicEnabled(false);
        mgr()->resumeMusic();
        for (int id : ids) {
            EXPECT_EQ(AE::getState(id), c.expectedState);
            EXPECT_FLOAT_EQ(AE::getVolume(id), c.expectedVolume);
        }
        CtlAudioMgr::destroyInstance();
        AE::end();
    }
}

// A full-screen ad pauses the music while a cross-fade runs: the fade stands
// still (no new track starts under the ad, however long it stays), and the
// ad's closing picks the fade up where it stood.
TEST_F(AudioMgrMusic, PausedMusicHoldsTheCrossFadeUntilItResumes)
{
    // The callbacks run inside the loop, after freshInstall, so their mgr() calls reach the
    // manager of that round.
    struct Case
    {
        const char* name;
        std::function<void()> beforeAd;
        std::function<void()> duringAd; // may be empty
        float levelAtResume;            // of the tracks playing when the ad closes
        int outSteps, inSteps;          // of the rest of the fade after it
    };
    // Three fade-out steps leave 0.7 and 7 steps. Six fade-in steps leave 0.3 and 14 steps, as 0.7
    // / 0.05 = 14. A request made under the ad finds the old track already silenced by the pause,
    // so one fade-out step is enough before the 20 steps in.
    const std::vector<Case> cases = {
        {"during a fade-out",
         [&] {
             playFull(kMusicOut);
             mgr()->playMusicFadeIn(kMusicIn);
             for (int i = 0; i < 3; ++i)
                 sched()->update(CtlAudioMgr::kFadeInterval);
         },
         {},
         0.7f,
         7,
         20},
        {"during a fade-in",
         [&] {
             mgr()->playMusicFadeIn(kMusicIn);
             for (int i = 0; i < 6; ++i)
                 sched()->update(CtlAudioMgr::kFadeInterval);
         },
         {},
         0.3f,
         0,
         14},
        // A screen that changes under the ad asks for its music: it starts after the ad.
        {"a new request under the ad", [&] { playFull(kMusicOut); },
         [&] { mgr()->playMusicFadeIn(kMusicIn); }, 0.0f, 1, 20},
        {"the first request under the ad", [] {}, [&] { mgr()->playMusicFadeIn(kMusicIn); }, 0.0f, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        c.beforeAd();
        mgr()->pauseMusic();
        if (c.duringAd) c.duringAd();
        // Taken after the request under the ad, so the comparison covers only what the passing
        // time does.
        const auto underAd = mgr()->getRegisteredTracks();
        const size_t instances = AE::getInstanceCount();
        // 40 intervals are more than a whole cross-fade of 10 + 20 steps, so a fade that was not
        // held would have finished by now.
        for (int i = 0; i < 40; ++i)
            sched()->update(CtlAudioMgr::kFadeInterval);
        EXPECT_EQ(mgr()->getRegisteredTracks(), underAd) << "a track started or stopped under the ad";
        EXPECT_EQ(AE::getInstanceCount(), instances);
        for (const auto& [file, id] : underAd) {
            EXPECT_EQ(AE::getState(id), State::PAUSED) << file;
            EXPECT_FLOAT_EQ(AE::getVolume(id), 0.0f) << file;
        }

        mgr()->resumeMusic();
        // The registry is read again, because resuming may start a track that was asked for under
        // the ad.
        for (const auto& [file, id] : mgr()->getRegisteredTracks()) {
            EXPECT_EQ(AE::getState(id), State::PLAYING) << file;
            EXPECT_NEAR(AE::getVolume(id), c.levelAtResume, 1e-4) << file;
        }
        auto [out, in] = runCrossFade();
        EXPECT_EQ(out, c.outSteps);
        EXPECT_EQ(in, c.inSteps);
        ASSERT_EQ(mgr()->getRegisteredTracks().size(), 1u);
        const int id = trackId(kMusicIn);
        ASSERT_GE(id, 0);
        EXPECT_EQ(AE::getState(id), State::PLAYING);
        EXPECT_FLOAT_EQ(AE::getVolume(id), 1.0f);
        EXPECT_EQ(AE::getInstanceCount(), 1u);
        CtlAudioMgr::destroyInstance();
        AE::end();
    }
}

// What ends or settles the music under the ad also ends the held fade.
TEST_F(AudioMgrMusic, StopOrMusicOffUnderTheAdDropsTheHeldFade)
{
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "music off");
        freshInstall();
        playFull(kMusicOut);
        mgr()->playMusicFadeIn(kMusicIn);
        sched()->update(CtlAudioMgr::kFadeInterval);
        mgr()->pauseMusic();
        // Both come while the fade is held, and the resume after them must not bring it back.
        stop ? mgr()->stopMusic() : mgr()->setMusicEnabled(false);
        mgr()->resumeMusic();
        sched()->update(5.0f);
        EXPECT_FALSE(scheduled(CtlAudioMgr::kFadeInKey));
        EXPECT_FALSE(scheduled(CtlAudioMgr::kFadeOutKey));
        // Holds for both rounds. With music off the outgoing track is stopped as well, and the
        // requested one is only registered, without an instance.
        EXPECT_EQ(AE::getInstanceCount(), 0u);
        if (!stop) {
            // Music on again plays the requested track at once, at full volume.
            mgr()->setMusicEnabled(true);
            ASSERT_GE(trackId(kMusicIn), 0);
            EXPECT_FLOAT_EQ(AE::getVolume(trackId(kMusicIn)), 1.0f);
            EXPECT_FALSE(scheduled(CtlAudioMgr::kFadeInKey));
        } else {
            EXPECT_TRUE(mgr()->getRegisteredTracks().empty());
        }
        CtlAudioMgr::destroyInstance();
        AE::end();
    }
}

// Registry size and engine instance count are checked together, so a track dropped from one but
// left in the other is noticed.
TEST_F(AudioMgrMusic, RegistryOperations)
{
    // playMoreMusic adds beside; the same file again keeps one instance.
    mgr()->playMusic(kMusicOut);
    mgr()->playMoreMusic(kMusicIn);
    mgr()->playMoreMusic(kMusicIn);
    EXPECT_EQ(mgr()->getRegisteredTracks().size(), 2u);
    EXPECT_EQ(AE::getInstanceCount(), 2u);

    // playMusic replaces everything.
    mgr()->playMusic(kTitle);
    EXPECT_EQ(mgr()->getRegisteredTracks().size(), 1u);
    EXPECT_EQ(AE::getInstanceCount(), 1u);
    EXPECT_FLOAT_EQ(AE::getVolume(trackId(kTitle)), 1.0f);

    mgr()->stopMusic();
    EXPECT_TRUE(mgr()->getRegisteredTracks().empty());
    EXPECT_EQ(AE::getInstanceCount(), 0u);
}

TEST_F(AudioMgrMusic, StopDuringAFadeOutLeavesSilence)
{
    playFull(kMusicOut);
    mgr()->playMusicFadeIn(kMusicIn);
    // The fade-out is under way and would start the next file at its end. The 5 seconds after the
    // stop would let that happen if the fade were still scheduled.
    sched()->update(CtlAudioMgr::kFadeInterval);
    mgr()->stopMusic();
    sched()->update(5.0f);
    EXPECT_TRUE(mgr()->getRegisteredTracks().empty());
    EXPECT_EQ(AE::getInstanceCount(), 0u);
}

TEST_F(AudioMgrMusic, MissingMusicFileIsKeptAsTheInvalidId)
{
    mgr()->playMusicFadeIn("no_such_music.mp3");
    // A failed start keeps its entry, with the engine's invalid id as value. A missing entry would
    // read as INT32_MIN.
    EXPECT_EQ(trackId("no_such_music.mp3"), AE::INVALID_AUDIO_ID);
    EXPECT_TRUE(logged("no_such_music.mp3"));
    auto [out, in] = runCrossFade();
    // The fade-in runs its full 20 steps even though no instance is there to hear it.
    EXPECT_EQ(in, 20);
    // The next request fades the missing one "out" and plays the real file.
    mgr()->playMusicFadeIn(kMusicIn);
    runCrossFade();
    EXPECT_GE(trackId(kMusicIn), 0);
    EXPECT_EQ(mgr()->getRegisteredTracks().size(), 1u);
}
