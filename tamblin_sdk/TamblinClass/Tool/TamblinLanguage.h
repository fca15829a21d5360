#pragma once

#include <string>

// The three texts of the privacy-consent prompt in the device's language:
// the sentence, the label of the link to the privacy policy and the label of
// the accept button. Languages without texts of their own read English. Set
// once at the SDK's start-up. Main thread only; never destroyed.
class TamblinLanguage
{
  public:
    // The first call seeds the C library's generator with the time and sets the texts.
    static TamblinLanguage* getInstance();
    // Tests only: drops the instance and empties the texts.
    static void destroyInstance();

    // Sets the texts from the engine's current language id.
    void init();

    static std::string _privacyDes;
    static std::string _privacyLink;
    static std::string _privacyButton;

  private:
    TamblinLanguage() = default;
};
