#include "app/devices/ring_device.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/child_device.h"
#include "app/service/service_client.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen.h"

#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Table = QHash<QString, QString>;

const QHash<QString, Table> &ringTextTable()
{
    static const QHash<QString, Table> table{
        {QStringLiteral("en"),
         {{QStringLiteral("action"), QStringLiteral("Find phone")},
          {QStringLiteral("title"), QStringLiteral("Make the device ring?")},
          {QStringLiteral("bodyAndroid"),
           QStringLiteral("Your child's device will ring at full alarm volume for about 1 minute, even in silent mode. "
                          "Tap the notification on the device to stop it.")},
          {QStringLiteral("bodyIos"),
           QStringLiteral("Your child's iPhone/iPad will ring for about 30 seconds. In silent mode it only vibrates "
                          "(Apple doesn't let apps ring in silent mode). To ring even in silent mode, use Apple's Find My app.")},
          {QStringLiteral("ring"), QStringLiteral("Ring")},
          {QStringLiteral("sent"), QStringLiteral("Sent. Your child's device is ringing.")},
          {QStringLiteral("sentOffline"),
           QStringLiteral("Sent. The device will ring when it receives it (if it's offline, when it's back online).")},
          {QStringLiteral("fail"), QStringLiteral("Couldn't send. Check your connection and try again.")}}},
        {QStringLiteral("vi"),
         {{QStringLiteral("action"), QStringLiteral("Tìm điện thoại")},
          {QStringLiteral("title"), QStringLiteral("Cho máy kêu chuông?")},
          {QStringLiteral("bodyAndroid"),
           QStringLiteral("Máy của con sẽ kêu chuông báo thức to nhất khoảng 1 phút, kể cả khi đang để im lặng. "
                          "Chạm vào thông báo trên máy con để tắt.")},
          {QStringLiteral("bodyIos"),
           QStringLiteral("iPhone/iPad của con sẽ kêu chuông khoảng 30 giây. Máy đang gạt im lặng thì chỉ rung "
                          "(Apple không cho app kêu khi im lặng). Muốn kêu cả khi im lặng: dùng app Tìm (Find My) của Apple.")},
          {QStringLiteral("ring"), QStringLiteral("Kêu chuông")},
          {QStringLiteral("sent"), QStringLiteral("Đã gửi. Máy của con đang kêu chuông.")},
          {QStringLiteral("sentOffline"),
           QStringLiteral("Đã gửi. Máy của con sẽ kêu khi nhận được (máy đang tắt mạng thì chờ có mạng).")},
          {QStringLiteral("fail"), QStringLiteral("Chưa gửi được. Kiểm tra mạng rồi thử lại.")}}},
        {QStringLiteral("ar"),
         {{QStringLiteral("action"), QStringLiteral("العثور على الهاتف")},
          {QStringLiteral("title"), QStringLiteral("هل تريد جعل الجهاز يرن؟")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("سيرن جهاز طفلك بأعلى مستوى صوت للمنبه لمدة دقيقة تقريبًا، حتى في الوضع الصامت. اضغط الإشعار على الجهاز لإيقافه.")},
          {QStringLiteral("bodyIos"), QStringLiteral("سيرن iPhone/iPad الخاص بطفلك لمدة 30 ثانية تقريبًا. في الوضع الصامت يهتز فقط (لا تسمح Apple للتطبيقات بالرنين في الوضع الصامت). للرنين حتى في الوضع الصامت، استخدم تطبيق Find My من Apple.")},
          {QStringLiteral("ring"), QStringLiteral("رنين")},
          {QStringLiteral("sent"), QStringLiteral("تم الإرسال. جهاز طفلك يرن الآن.")},
          {QStringLiteral("sentOffline"), QStringLiteral("تم الإرسال. سيرن الجهاز عندما يستلم الطلب (إذا كان غير متصل، فعند عودته للاتصال).")},
          {QStringLiteral("fail"), QStringLiteral("تعذّر الإرسال. تحقق من اتصالك وحاول مرة أخرى.")}}},
        {QStringLiteral("de"),
         {{QStringLiteral("action"), QStringLiteral("Handy finden")},
          {QStringLiteral("title"), QStringLiteral("Gerät klingeln lassen?")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("Das Gerät Ihres Kindes klingelt etwa 1 Minute lang in voller Weckerlautstärke, auch im Lautlos-Modus. Tippen Sie auf dem Gerät auf die Benachrichtigung, um es zu beenden.")},
          {QStringLiteral("bodyIos"), QStringLiteral("Das iPhone/iPad Ihres Kindes klingelt etwa 30 Sekunden lang. Im Lautlos-Modus vibriert es nur (Apple lässt Apps im Lautlos-Modus nicht klingeln). Um auch im Lautlos-Modus zu klingeln, verwenden Sie Apples App „Wo ist?“.")},
          {QStringLiteral("ring"), QStringLiteral("Klingeln lassen")},
          {QStringLiteral("sent"), QStringLiteral("Gesendet. Das Gerät Ihres Kindes klingelt.")},
          {QStringLiteral("sentOffline"), QStringLiteral("Gesendet. Das Gerät klingelt, sobald es die Anfrage erhält (wenn es offline ist, sobald es wieder online ist).")},
          {QStringLiteral("fail"), QStringLiteral("Senden nicht möglich. Prüfen Sie Ihre Verbindung und versuchen Sie es erneut.")}}},
        {QStringLiteral("es"),
         {{QStringLiteral("action"), QStringLiteral("Buscar móvil")},
          {QStringLiteral("title"), QStringLiteral("¿Hacer sonar el dispositivo?")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("El dispositivo de tu hijo sonará con el volumen máximo de alarma durante 1 minuto aproximadamente, incluso en modo silencio. Toca la notificación en el dispositivo para detenerlo.")},
          {QStringLiteral("bodyIos"), QStringLiteral("El iPhone/iPad de tu hijo sonará durante unos 30 segundos. En modo silencio solo vibra (Apple no permite que las apps suenen en modo silencio). Para que suene incluso en silencio, usa la app Buscar de Apple.")},
          {QStringLiteral("ring"), QStringLiteral("Hacer sonar")},
          {QStringLiteral("sent"), QStringLiteral("Enviado. El dispositivo de tu hijo está sonando.")},
          {QStringLiteral("sentOffline"), QStringLiteral("Enviado. El dispositivo sonará cuando lo reciba (si no tiene conexión, cuando vuelva a estar en línea).")},
          {QStringLiteral("fail"), QStringLiteral("No se pudo enviar. Comprueba tu conexión y vuelve a intentarlo.")}}},
        {QStringLiteral("fr"),
         {{QStringLiteral("action"), QStringLiteral("Localiser le téléphone")},
          {QStringLiteral("title"), QStringLiteral("Faire sonner l’appareil ?")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("L’appareil de votre enfant sonnera au volume d’alarme maximal pendant environ 1 minute, même en mode silencieux. Touchez la notification sur l’appareil pour l’arrêter.")},
          {QStringLiteral("bodyIos"), QStringLiteral("L’iPhone/iPad de votre enfant sonnera pendant environ 30 secondes. En mode silencieux, il vibre seulement (Apple ne permet pas aux apps de sonner en mode silencieux). Pour sonner même en mode silencieux, utilisez l’app Localiser d’Apple.")},
          {QStringLiteral("ring"), QStringLiteral("Faire sonner")},
          {QStringLiteral("sent"), QStringLiteral("Envoyé. L’appareil de votre enfant sonne.")},
          {QStringLiteral("sentOffline"), QStringLiteral("Envoyé. L’appareil sonnera à la réception (s’il est hors ligne, dès qu’il sera de nouveau en ligne).")},
          {QStringLiteral("fail"), QStringLiteral("Envoi impossible. Vérifiez votre connexion et réessayez.")}}},
        {QStringLiteral("id"),
         {{QStringLiteral("action"), QStringLiteral("Cari ponsel")},
          {QStringLiteral("title"), QStringLiteral("Bunyikan perangkat?")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("Perangkat anak Anda akan berbunyi dengan volume alarm penuh selama sekitar 1 menit, bahkan dalam mode senyap. Ketuk notifikasi di perangkat untuk menghentikannya.")},
          {QStringLiteral("bodyIos"), QStringLiteral("iPhone/iPad anak Anda akan berbunyi selama sekitar 30 detik. Dalam mode senyap perangkat hanya bergetar (Apple tidak mengizinkan aplikasi berbunyi dalam mode senyap). Agar tetap berbunyi dalam mode senyap, gunakan aplikasi Lacak milik Apple.")},
          {QStringLiteral("ring"), QStringLiteral("Bunyikan")},
          {QStringLiteral("sent"), QStringLiteral("Terkirim. Perangkat anak Anda sedang berbunyi.")},
          {QStringLiteral("sentOffline"), QStringLiteral("Terkirim. Perangkat akan berbunyi saat menerimanya (jika sedang offline, saat kembali online).")},
          {QStringLiteral("fail"), QStringLiteral("Tidak dapat mengirim. Periksa koneksi Anda lalu coba lagi.")}}},
        {QStringLiteral("ja"),
         {{QStringLiteral("action"), QStringLiteral("端末を探す")},
          {QStringLiteral("title"), QStringLiteral("端末を鳴らしますか？")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("お子さまの端末が、マナーモードでもアラームの最大音量で約1分間鳴ります。止めるには端末の通知をタップします。")},
          {QStringLiteral("bodyIos"), QStringLiteral("お子さまのiPhone/iPadが約30秒間鳴ります。消音モードではバイブレーションのみです（Appleは消音モードでアプリが音を鳴らすことを許可していません）。消音モードでも鳴らすには、Appleの「探す」アプリを使ってください。")},
          {QStringLiteral("ring"), QStringLiteral("鳴らす")},
          {QStringLiteral("sent"), QStringLiteral("送信しました。お子さまの端末が鳴っています。")},
          {QStringLiteral("sentOffline"), QStringLiteral("送信しました。端末が受信すると鳴ります（オフラインの場合は、オンラインに戻ったときに鳴ります）。")},
          {QStringLiteral("fail"), QStringLiteral("送信できませんでした。接続を確認して、もう一度お試しください。")}}},
        {QStringLiteral("ko"),
         {{QStringLiteral("action"), QStringLiteral("휴대폰 찾기")},
          {QStringLiteral("title"), QStringLiteral("기기에서 소리를 울릴까요?")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("자녀 기기가 무음 모드에서도 최대 알람 음량으로 약 1분간 울립니다. 멈추려면 기기의 알림을 탭하세요.")},
          {QStringLiteral("bodyIos"), QStringLiteral("자녀의 iPhone/iPad가 약 30초간 울립니다. 무음 모드에서는 진동만 합니다(Apple은 무음 모드에서 앱이 소리를 울리도록 허용하지 않습니다). 무음 모드에서도 울리게 하려면 Apple의 나의 찾기 앱을 사용하세요.")},
          {QStringLiteral("ring"), QStringLiteral("울리기")},
          {QStringLiteral("sent"), QStringLiteral("전송했습니다. 자녀 기기가 울리고 있습니다.")},
          {QStringLiteral("sentOffline"), QStringLiteral("전송했습니다. 기기가 요청을 받으면 울립니다(오프라인이면 다시 온라인이 될 때).")},
          {QStringLiteral("fail"), QStringLiteral("전송할 수 없습니다. 연결을 확인하고 다시 시도하세요.")}}},
        {QStringLiteral("pt"),
         {{QStringLiteral("action"), QStringLiteral("Encontrar celular")},
          {QStringLiteral("title"), QStringLiteral("Fazer o dispositivo tocar?")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("O dispositivo do seu filho vai tocar no volume máximo de alarme por cerca de 1 minuto, mesmo no modo silencioso. Toque na notificação no dispositivo para parar.")},
          {QStringLiteral("bodyIos"), QStringLiteral("O iPhone/iPad do seu filho vai tocar por cerca de 30 segundos. No modo silencioso ele só vibra (a Apple não deixa apps tocarem no modo silencioso). Para tocar mesmo no modo silencioso, use o app Buscar da Apple.")},
          {QStringLiteral("ring"), QStringLiteral("Tocar")},
          {QStringLiteral("sent"), QStringLiteral("Enviado. O dispositivo do seu filho está tocando.")},
          {QStringLiteral("sentOffline"), QStringLiteral("Enviado. O dispositivo vai tocar quando receber (se estiver off-line, quando voltar a ficar on-line).")},
          {QStringLiteral("fail"), QStringLiteral("Não foi possível enviar. Verifique sua conexão e tente novamente.")}}},
        {QStringLiteral("ru"),
         {{QStringLiteral("action"), QStringLiteral("Найти телефон")},
          {QStringLiteral("title"), QStringLiteral("Включить звонок на устройстве?")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("Устройство ребёнка будет звонить на полной громкости будильника около 1 минуты, даже в беззвучном режиме. Чтобы остановить звонок, нажмите на уведомление на устройстве.")},
          {QStringLiteral("bodyIos"), QStringLiteral("iPhone/iPad ребёнка будет звонить около 30 секунд. В беззвучном режиме он только вибрирует (Apple не разрешает приложениям звонить в беззвучном режиме). Чтобы звонок был слышен и в беззвучном режиме, используйте приложение Apple «Локатор».")},
          {QStringLiteral("ring"), QStringLiteral("Позвонить")},
          {QStringLiteral("sent"), QStringLiteral("Отправлено. Устройство ребёнка звонит.")},
          {QStringLiteral("sentOffline"), QStringLiteral("Отправлено. Устройство зазвонит, когда получит запрос (если оно не в сети — когда снова подключится).")},
          {QStringLiteral("fail"), QStringLiteral("Не удалось отправить. Проверьте подключение и повторите попытку.")}}},
        {QStringLiteral("th"),
         {{QStringLiteral("action"), QStringLiteral("ค้นหาโทรศัพท์")},
          {QStringLiteral("title"), QStringLiteral("ให้อุปกรณ์ส่งเสียงหรือไม่")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("อุปกรณ์ของลูกจะส่งเสียงปลุกดังสุดประมาณ 1 นาที แม้อยู่ในโหมดเงียบ แตะการแจ้งเตือนบนอุปกรณ์เพื่อหยุด")},
          {QStringLiteral("bodyIos"), QStringLiteral("iPhone/iPad ของลูกจะส่งเสียงประมาณ 30 วินาที ในโหมดเงียบจะสั่นเท่านั้น (Apple ไม่อนุญาตให้แอปส่งเสียงในโหมดเงียบ) หากต้องการให้ส่งเสียงแม้อยู่ในโหมดเงียบ ให้ใช้แอป ค้นหาของฉัน ของ Apple")},
          {QStringLiteral("ring"), QStringLiteral("ส่งเสียง")},
          {QStringLiteral("sent"), QStringLiteral("ส่งแล้ว อุปกรณ์ของลูกกำลังส่งเสียง")},
          {QStringLiteral("sentOffline"), QStringLiteral("ส่งแล้ว อุปกรณ์จะส่งเสียงเมื่อได้รับคำขอ (หากออฟไลน์อยู่ จะส่งเสียงเมื่อกลับมาออนไลน์)")},
          {QStringLiteral("fail"), QStringLiteral("ส่งไม่ได้ โปรดตรวจสอบการเชื่อมต่อแล้วลองอีกครั้ง")}}},
        {QStringLiteral("zh"),
         {{QStringLiteral("action"), QStringLiteral("查找手机")},
          {QStringLiteral("title"), QStringLiteral("让设备响铃？")},
          {QStringLiteral("bodyAndroid"), QStringLiteral("孩子的设备将以最大闹钟音量响铃约 1 分钟，即使处于静音模式也会响。在设备上点按通知即可停止。")},
          {QStringLiteral("bodyIos"), QStringLiteral("孩子的 iPhone/iPad 将响铃约 30 秒。静音模式下只会振动（Apple 不允许应用在静音模式下响铃）。如需在静音模式下也响铃，请使用 Apple 的“查找”应用。")},
          {QStringLiteral("ring"), QStringLiteral("响铃")},
          {QStringLiteral("sent"), QStringLiteral("已发送。孩子的设备正在响铃。")},
          {QStringLiteral("sentOffline"), QStringLiteral("已发送。设备收到后会响铃（如果离线，则在重新联网后响铃）。")},
          {QStringLiteral("fail"), QStringLiteral("无法发送。请检查网络连接后重试。")}}},
    };
    return table;
}

namespace {

class RingDialog : public Screen {
public:
    explicit RingDialog(bool ios) : m_ios(ios)
    {
        setObjectName(QStringLiteral("ringDialog"));
        setPresentation(Presentation::dialog);
    }

protected:
    void setupContent() override
    {
        QPushButton *cancel = textButton(currentCatalogue().commonCancel(), QStringLiteral("cancelButton"), body());
        QPushButton *ring = filledButton(ringText(QStringLiteral("ring")), QStringLiteral("confirmButton"), body());
        connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
        connect(ring, &QPushButton::clicked, this, [this] { close(true); });
        QVBoxLayout *column = buildDialogLayout(body(), ringText(QStringLiteral("title")), {cancel, ring});
        auto *text = new QLabel(ringText(m_ios ? QStringLiteral("bodyIos") : QStringLiteral("bodyAndroid")), body());
        text->setWordWrap(true);
        column->addWidget(text);
    }

private:
    bool m_ios;
};

} // namespace

QString ringText(const QString &key)
{
    const auto &table = ringTextTable();
    const auto language = table.constFind(appLanguageCode());
    if (language != table.cend() && language->contains(key))
        return language->value(key);
    return table.value(QStringLiteral("en")).value(key, key);
}

bool supportsRing(const ChildDevice &device)
{
    return (device.platform == DevicePlatform::android || device.platform == DevicePlatform::ios)
        && device.status.features.contains(QStringLiteral("ring"));
}

QCoro::Task<bool> ringDevice(const ServiceClient &client, QString deviceId)
{
    const QString path = QStringLiteral("/v1/devices/") + deviceId + QStringLiteral("/ring");
    const std::optional<QJsonValue> reply = co_await client.serviceCall(QStringLiteral("POST"), path, std::nullopt);
    const bool online = reply && reply->toObject().value(QLatin1String("online")).toBool(false);
    co_return online;
}

QCoro::Task<bool> confirmRing(QPointer<QWidget> context, bool ios)
{
    if (!context)
        co_return false;
    const bool yes = resultIsTrue(co_await showAppDialog(context, new RingDialog(ios)));
    co_return yes && context;
}

QString ringOutcomeText(bool sent, bool online, bool ios)
{
    if (!sent)
        return ringText(QStringLiteral("fail"));
    return ringText(online || ios ? QStringLiteral("sent") : QStringLiteral("sentOffline"));
}
