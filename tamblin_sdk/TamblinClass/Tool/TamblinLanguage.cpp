#include "TamblinLanguage.h"

#include <new>

#include "base/Clock.h"
#include "platform/Language.h"

namespace {

TamblinLanguage* s_instance = nullptr;

struct PrivacyTexts
{
    int languageId;
    const char* sentence;
    const char* link;
    const char* button;
};

constexpr PrivacyTexts kEnglish = {
    0, "To continue, you need to confirm that you have read and agree to our Privacy Policy",
    "Privacy Policy", "Accept"};

constexpr PrivacyTexts kTranslations[] = {
    {1, "继续之前，您需要确认已阅读并同意我们的隐私政策", "隐私政策", "接受"},
    {2,
     "Pour continuer, vous devez confirmer que vous avez lu et acceptez notre Politique de confidentialité",
     "Politique de confidentialité", "Acceptez"},
    {3, "Per continuare, devi confermare di aver letto e di accettare la nostra Informativa sulla privacy",
     "Informativa sulla privacy", "accettare"},
    {4,
     "Um fortzufahren, müssen Sie bestätigen, dass Sie unsere Datenschutz-Bestimmungen gelesen haben und "
     "ihnen "
     "zustimmen",
     "Datenschutz-Bestimmungen", "Akzeptieren"},
    {5, "Para continuar, debes confirmar que has leído y aceptas nuestra Política de privacidad",
     "Política de privacidad", "Aceptar"},
    {7, "Чтобы продолжить, подтвердите, что вы прочитали нашу политику конфиденциальности и согласны с ней",
     "политика конфиденциальности", "принимать"},
    {8, "계속하려면 개인 정보 보호 정책을 읽고 동의했음을 확인해야 합니다", "개인 정보 보호 정책", "동의"},
    {9, "続行するには、プライバシーポリシーを読んで同意したことを確認してください", "プライバシーポリシー",
     "同意する"},
    {10, "A folytatáshoz meg kell erősítenie, hogy elolvasta és elfogadja az Adatvédelmi irányelveinket",
     "Adatvédelmi irányelvek", "elfogad"},
    {11, "Para continuar, você precisa confirmar que leu e concorda com a nossa Política de Privacidade",
     "Política de Privacidade", "Aceitar"},
    {12, "للمتابعة، عليك تأكيد أنك قرأت سياسة الخصوصية الخاصة بنا وأنك توافق عليها", "سياسة الخصوصية",
     "قبول"},
    {14, "Aby kontynuować, potwierdź, że zapoznałeś się z naszą Polityką prywatności i ją akceptujesz",
     "Polityka prywatności", "Akceptuj"},
    {15, "Devam etmek için Gizlilik Politikamızı okuduğunuzu ve kabul ettiğinizi onaylamanız gerekir",
     "Gizlilik Politikası", "Kabul etmek"},
    {16, "Щоб продовжити, підтвердьте, що ви прочитали нашу Політику конфіденційності та погоджуєтеся з нею",
     "Політика конфіденційності", "Прийміть"},
    {17,
     "Pentru a continua, trebuie să confirmați că ați citit și sunteți de acord cu Politica noastră de "
     "confidentialitate",
     "Politica de confidentialitate", "Accept"},
    {18, "За да продължите, трябва да потвърдите, че сте прочели и приемате нашите Правила за поверителност",
     "Правила за поверителност", "приемам"},
    {19, "หากต้องการดำเนินการต่อ คุณต้องยืนยันว่าคุณได้อ่านและยอมรับนโยบายส่วนบุคคลของเรา", "นโยบายส่วนบุคคล", "ยอมรับ"},
    {20, "जारी रखने के लिए, आपको पुष्टि करनी होगी कि आपने हमारी गोपनीयता नीति पढ़ ली है और आप उससे सहमत हैं",
     "गोपनीयता नीति", "स्वीकार करना"},
    {21,
     "Untuk meneruskan, anda perlu mengesahkan bahawa anda telah membaca dan bersetuju dengan Dasar Privasi "
     "kami",
     "Dasar Privasi", "Terima"},
    {22,
     "Untuk melanjutkan, Anda perlu mengonfirmasi bahwa Anda telah membaca dan menyetujui Kebijakan Privasi "
     "kami",
     "Kebijakan Privasi", "Terima"},
    {23, "Để tiếp tục, bạn cần xác nhận rằng bạn đã đọc và đồng ý với Chính sách bảo mật của chúng tôi",
     "Chính sách bảo mật", "Chấp nhận"},
    {24,
     "Upang magpatuloy, kailangan mong kumpirmahin na nabasa mo at sumasang-ayon ka sa aming Patakaran sa "
     "Pagkapribado",
     "Patakaran sa Pagkapribado", "Tanggapin"},
};

const PrivacyTexts& textsFor(int languageId)
{
    for (const PrivacyTexts& t : kTranslations) {
        if (t.languageId == languageId) return t;
    }
    return kEnglish;
}

} // namespace

std::string TamblinLanguage::_privacyDes;
std::string TamblinLanguage::_privacyLink;
std::string TamblinLanguage::_privacyButton;

TamblinLanguage* TamblinLanguage::getInstance()
{
    if (!s_instance) {
        fenmo2d::engineSrand(static_cast<unsigned int>(fenmo2d::Clock::time()));
        s_instance = new (std::nothrow) TamblinLanguage();
        if (s_instance) s_instance->init();
    }
    return s_instance;
}

void TamblinLanguage::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
    _privacyDes.clear();
    _privacyLink.clear();
    _privacyButton.clear();
}

void TamblinLanguage::init()
{
    const PrivacyTexts& texts = textsFor(fenmo2d::Language::getCurrentLanguage());
    _privacyDes = texts.sentence;
    _privacyLink = texts.link;
    _privacyButton = texts.button;
}
