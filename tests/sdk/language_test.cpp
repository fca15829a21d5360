/*
 * Tests the privacy texts that TamblinLanguage picks for the device language. The fixture
 * registers a Java method that returns a chosen code; the first getInstance() after a
 * destroyInstance() asks for it and fills the static text members. A later change of the device
 * language has no effect until the instance is destroyed, so the tests destroy it before they
 * expect new texts.
 */
#include <string>

#include "platform/Language.h"
#include "platform_fixture.h"

namespace {

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using sdk_test::JavaSideTest;

constexpr const char* kEnglishSentence =
    "To continue, you need to confirm that you have read and agree to our Privacy Policy";

class LanguageTest : public JavaSideTest
{
  protected:
    // The lambda copies code, because the registry calls it after this function has returned. A
    // further call replaces the earlier answer.
    void deviceLanguage(const std::string& code)
    {
        JniHelper::registerStaticMethod(fenmo2d::Language::kHelperClass, fenmo2d::Language::kMethod,
                                        fenmo2d::Language::kSignature,
                                        [code](const std::vector<JniValue>&) { return JniValue(code); });
    }
};

TEST_F(LanguageTest, PrivacyTextsFollowTheDeviceLanguage)
{
    struct Case
    {
        // Indonesian is listed under "in", the older code that Android's Locale reports, not under
        // "id".
        const char* code;
        const char* link;
        const char* button;
    };
    // The labels by language; Dutch, Norwegian and unknown codes read English.
    const Case cases[] = {
        {"zh", "隐私政策", "接受"},
        {"fr", "Politique de confidentialité", "Acceptez"},
        {"it", "Informativa sulla privacy", "accettare"},
        {"de", "Datenschutz-Bestimmungen", "Akzeptieren"},
        {"es", "Política de privacidad", "Aceptar"},
        {"ru", "политика конфиденциальности", "принимать"},
        {"ko", "개인 정보 보호 정책", "동의"},
        {"ja", "プライバシーポリシー", "同意する"},
        {"hu", "Adatvédelmi irányelvek", "elfogad"},
        {"pt", "Política de Privacidade", "Aceitar"},
        {"ar", "سياسة الخصوصية", "قبول"},
        {"pl", "Polityka prywatności", "Akceptuj"},
        {"tr", "Gizlilik Politikası", "Kabul etmek"},
        {"uk", "Політика конфіденційності", "Прийміть"},
        {"ro", "Politica de confidentialitate", "Accept"},
        {"bg", "Правила за поверителност", "приемам"},
        {"th", "นโยบายส่วนบุคคล", "ยอมรับ"},
        {"hi", "गोपनीयता नीति", "स्वीकार करना"},
        {"ms", "Dasar Privasi", "Terima"},
        {"in", "Kebijakan Privasi", "Terima"},
        {"vi", "Chính sách bảo mật", "Chấp nhận"},
        {"tl", "Patakaran sa Pagkapribado", "Tanggapin"},
        {"en", "Privacy Policy", "Accept"},
        {"nl", "Privacy Policy", "Accept"},
        {"nb", "Privacy Policy", "Accept"},
        {"xx", "Privacy Policy", "Accept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this, the second row would still see the Chinese texts of the first.
        TamblinLanguage::destroyInstance();
        deviceLanguage(c.code);
        TamblinLanguage::getInstance();
        EXPECT_EQ(TamblinLanguage::_privacyLink, c.link);
        EXPECT_EQ(TamblinLanguage::_privacyButton, c.button);
        // The link text decides which rows count as English, so nl, nb and xx must carry the full
        // English sentence as well as en.
        const bool english = std::string(c.link) == "Privacy Policy";
        // The sentence is in the row's language and names its policy.
        if (english) {
            EXPECT_EQ(TamblinLanguage::_privacyDes, kEnglishSentence);
        } else {
            EXPECT_NE(TamblinLanguage::_privacyDes, kEnglishSentence);
            EXPECT_FALSE(TamblinLanguage::_privacyDes.empty());
        }
    }
}

TEST_F(LanguageTest, TextsAreSetOnceAtTheFirstCreation)
{
    // The labels are static, so an empty one shows that no text was carried over from an earlier
    // test.
    EXPECT_EQ(TamblinLanguage::_privacyButton, "");
    deviceLanguage("de");
    TamblinLanguage* language = TamblinLanguage::getInstance();
    EXPECT_EQ(TamblinLanguage::_privacyButton, "Akzeptieren");
    deviceLanguage("fr");
    EXPECT_EQ(TamblinLanguage::getInstance(), language);
    EXPECT_EQ(TamblinLanguage::_privacyButton, "Akzeptieren");

    // Without the engine's language query: English.
    TamblinLanguage::destroyInstance();
    // With the registry cleared the language method can't be found. The instance has to be
    // destroyed as well, or the German texts would stay.
    JniHelper::clearRegistry();
    TamblinLanguage::getInstance();
    EXPECT_EQ(TamblinLanguage::_privacyDes, kEnglishSentence);
    EXPECT_EQ(TamblinLanguage::_privacyButton, "Accept");
}

} // namespace
