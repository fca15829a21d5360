/*
 * Checks QAudio's two switches: how they are stored, which volumes they set in SimpleAudioEngine,
 * and which sounds they let through. QAudio takes its state from UserDefault when it is created,
 * so a test stores its numbers first and gets the instance afterwards. Reading the switches back
 * needs QAudio and the sound engine ended before restart(), which covers neither.
 */
#include <vector>

#include "audiomgr_fixture.h"

using fenmo2d::SimpleAudioEngine;
using fenmo2d::UserDefault;

class AudioMgrQAudio : public AudioMgrFixture
{
  protected:
    SimpleAudioEngine* sae() { return SimpleAudioEngine::getInstance(); }
};

TEST_F(AudioMgrQAudio, SwitchesAreStoredInvertedAndSetTheVolumes)
{
    struct Case
    {
        const char* name;
        int storedSound; // -1: key absent
        int storedMusic;
        bool soundOn;
        bool musicOn;
    };
    // The stored number means "off": 0 or a missing key is on, anything else is off.
    const std::vector<Case> cases = {
        {"new installation", -1, -1, true, true},
        {"both stored on", 0, 0, true, true},
        {"sound off", 1, 0, false, true},
        {"music off", 0, 1, true, false},
        {"any other number is off", 7, 7, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshInstall();
        if (c.storedSound >= 0)
            UserDefault::getInstance()->setIntegerForKey(QAudio::kSoundKey, c.storedSound);
        if (c.storedMusic >= 0)
            UserDefault::getInstance()->setIntegerForKey(QAudio::kMusicKey, c.storedMusic);
        // Created only now, after the keys are written.
        QAudio* q = QAudio::getInstance();
        EXPECT_EQ(q->isSoundOn(), c.soundOn);
        EXPECT_EQ(q->isMusicOn(), c.musicOn);
        EXPECT_FLOAT_EQ(sae()->getEffectsVolume(), c.soundOn ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(sae()->getBackgroundMusicVolume(), c.musicOn ? 0.8f : 0.0f);

        // The call returns the new state and stores it as 0 or 1. A stored 7 counts as off, so
        // switching gives on and writes 0, not another odd number.
        EXPECT_EQ(q->switchSound(), !c.soundOn);
        EXPECT_EQ(onDisk()[QAudio::kSoundKey], c.soundOn ? 1 : 0);
        EXPECT_FLOAT_EQ(sae()->getEffectsVolume(), c.soundOn ? 0.0f : 1.0f);
        EXPECT_EQ(q->switchBGMusic(), !c.musicOn);
        EXPECT_EQ(onDisk()[QAudio::kMusicKey], c.musicOn ? 1 : 0);
        // Music that is on plays at 0.8, while effects use the full 1.0.
        EXPECT_FLOAT_EQ(sae()->getBackgroundMusicVolume(), c.musicOn ? 0.0f : 0.8f);
        // Switching music on starts the background music when none plays.
        EXPECT_EQ(sae()->isBackgroundMusicPlaying(), !c.musicOn);

        // A restart reads back what was stored.
        QAudio::destroyInstance();
        SimpleAudioEngine::end();
        restart();
        EXPECT_EQ(QAudio::getInstance()->isSoundOn(), !c.soundOn);
        EXPECT_EQ(QAudio::getInstance()->isMusicOn(), !c.musicOn);
        QAudio::destroyInstance();
        SimpleAudioEngine::end();
        fenmo2d::AudioEngine::end();
    }
}

TEST_F(AudioMgrQAudio, EffectsAndBackgroundFollowTheSwitches)
{
    QAudio* q = QAudio::getInstance();
    // Counts are taken relative to this one, so instances that exist already do not matter.
    size_t before = AE::getInstanceCount();
    q->playEffect(audiomgr_files::kClick);
    EXPECT_EQ(AE::getInstanceCount(), before + 1);
    q->playBackground();
    EXPECT_TRUE(sae()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(sae()->getBackgroundMusicVolume(), 0.8f);

    // Off: effects pause and new ones stay silent; the music is silenced, not stopped.
    q->switchSound();
    q->playEffect(audiomgr_files::kClick);
    // The two are the first click and the background track. The click asked for with sound off
    // added none.
    EXPECT_EQ(AE::getInstanceCount(), before + 2);
    q->switchBGMusic();
    EXPECT_FLOAT_EQ(sae()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(sae()->isBackgroundMusicPlaying());

    // Music on again with the track still playing does not start another.
    size_t playing = AE::getInstanceCount();
    q->switchBGMusic();
    EXPECT_EQ(AE::getInstanceCount(), playing);
    EXPECT_FLOAT_EQ(sae()->getBackgroundMusicVolume(), 0.8f);

    sae()->stopBackgroundMusic();
    // Music was on, so this turns it off. The stop before it matters: switching off only silences
    // a track, which would still count as playing.
    q->switchBGMusic();
    q->playBackground();
    EXPECT_FALSE(sae()->isBackgroundMusicPlaying()) << "music is off";
}
