#include "app/devices/ios_limits_card.h"

#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

const QHash<QString, QHash<QString, QString>> &iosLimitsTable()
{
    static const QHash<QString, QHash<QString, QString>> table{
        {QStringLiteral("en"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("no apps chosen for the time limit (choose on the child's device)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} is blocked but its app still opens: on the child's device go to Parent area › \"Apps of blocked websites\" and choose the app once")},
             {QStringLiteral("title"), QStringLiteral("On iPhone/iPad: what Apple allows")},
             {QStringLiteral("sub"), QStringLiteral("Tap to see what to do on your child's device")},
             {QStringLiteral("setup"), QStringLiteral("Do this once on the child's device")},
             {QStringLiteral("setup1"), QStringLiteral("Open Tarnevolt Lumenfold on the child's device and tap \"Allow\". If the iPhone asks for an Apple " "Account, enter the PARENT's Apple Account and password (the Family Sharing organizer), not the child's.")},
             {QStringLiteral("setup2"), QStringLiteral("If the iPhone says it is not a child account, choose \"Use this iPhone\" (Face ID / device passcode), " "then do the 5 Screen Time passcode steps (see \"How to fix\" on the red card).")},
             {QStringLiteral("setup3"), QStringLiteral("In the app on the child's device, tap \"For parents: choose apps\" and pick the apps to count, games " "and blocked apps. Apple only allows choosing apps on the child's device.")},
             {QStringLiteral("setup4"), QStringLiteral("Location: Settings › Tarnevolt Lumenfold › Location › choose \"Always\" and turn on \"Precise Location\".")},
             {QStringLiteral("setup5"), QStringLiteral("Don't swipe the app away on the child's device. If it is closed, your changes arrive when the child " "opens it again.")},
             {QStringLiteral("works"), QStringLiteral("Works")},
             {QStringLiteral("works1"), QStringLiteral("Lock now, bedtimes, daily limit, extra time (for the apps you chose on the child's device).")},
             {QStringLiteral("works2"), QStringLiteral("Web filter in Safari: blocks adult sites and sites on your block list.")},
             {QStringLiteral("works3"), QStringLiteral("Prevent app deletion, location on a map.")},
             {QStringLiteral("no"), QStringLiteral("Apple doesn't allow any app to")},
             {QStringLiteral("no1"), QStringLiteral("Show app or web history remotely. See it in Settings › Screen Time on the child's device, or on your " "iPhone if the child is in your Family Sharing group.")},
             {QStringLiteral("no2"), QStringLiteral("Remote control, screen viewing, screenshots or camera.")},
             {QStringLiteral("no3"), QStringLiteral("Block apps from a list in the parent app: choose them on the child's device.")},
             {QStringLiteral("no4"), QStringLiteral("Guarantee instant delivery: usually seconds, but if the child turns off the app's notifications or is " "offline, changes wait until the app is opened.")},
         }},
        {QStringLiteral("ar"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("لم تُختر تطبيقات لحدّ الوقت (اخترها على جهاز الطفل)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} محظور لكن تطبيقه لا يزال يفتح: على جهاز الطفل انتقل إلى منطقة الوالدين › \"تطبيقات المواقع المحظورة\" واختر التطبيق مرة واحدة")},
             {QStringLiteral("title"), QStringLiteral("على iPhone/iPad: ما تسمح به Apple")},
             {QStringLiteral("sub"), QStringLiteral("اضغط لمعرفة ما يجب فعله على جهاز طفلك")},
             {QStringLiteral("setup"), QStringLiteral("افعل هذا مرة واحدة على جهاز الطفل")},
             {QStringLiteral("setup1"), QStringLiteral("افتح Tarnevolt Lumenfold على جهاز الطفل واضغط \"سماح\". إذا طلب iPhone حساب Apple، فأدخل حساب Apple وكلمة المرور الخاصين بأحد الوالدين (منظم المشاركة العائلية)، لا حساب الطفل.")},
             {QStringLiteral("setup2"), QStringLiteral("إذا أظهر iPhone أنه ليس حساب طفل، فاختر \"استخدام هذا الـ iPhone\" (Face ID / رمز الجهاز)، ثم نفّذ الخطوات الخمس لرمز مدة استخدام الجهاز (راجع \"طريقة الإصلاح\" في البطاقة الحمراء).")},
             {QStringLiteral("setup3"), QStringLiteral("في التطبيق على جهاز الطفل، اضغط \"للوالدين: اختيار التطبيقات\" واختر التطبيقات التي يُحتسب وقتها والألعاب والتطبيقات المحظورة. لا تسمح Apple باختيار التطبيقات إلا على جهاز الطفل.")},
             {QStringLiteral("setup4"), QStringLiteral("الموقع: الإعدادات › Tarnevolt Lumenfold › الموقع › اختر \"دائمًا\" وشغّل \"الموقع الدقيق\".")},
             {QStringLiteral("setup5"), QStringLiteral("لا تُغلق التطبيق بالسحب على جهاز الطفل. إذا كان مغلقًا، فستصل تغييراتك عندما يفتحه الطفل مرة أخرى.")},
             {QStringLiteral("works"), QStringLiteral("يعمل")},
             {QStringLiteral("works1"), QStringLiteral("القفل الآن، وأوقات النوم، والحد اليومي، والوقت الإضافي (للتطبيقات التي اخترتها على جهاز الطفل).")},
             {QStringLiteral("works2"), QStringLiteral("فلتر الويب في Safari: يحظر مواقع البالغين والمواقع الموجودة في قائمة الحظر لديك.")},
             {QStringLiteral("works3"), QStringLiteral("منع حذف التطبيقات، والموقع على الخريطة.")},
             {QStringLiteral("no"), QStringLiteral("لا تسمح Apple لأي تطبيق بما يلي")},
             {QStringLiteral("no1"), QStringLiteral("عرض سجل التطبيقات أو الويب عن بُعد. يمكنك رؤيته في الإعدادات › مدة استخدام الجهاز على جهاز الطفل، أو على iPhone الخاص بك إذا كان الطفل ضمن مجموعة المشاركة العائلية لديك.")},
             {QStringLiteral("no2"), QStringLiteral("التحكم عن بُعد، أو عرض الشاشة، أو لقطات الشاشة، أو الكاميرا.")},
             {QStringLiteral("no3"), QStringLiteral("حظر التطبيقات من قائمة في تطبيق الوالدين: اخترها على جهاز الطفل.")},
             {QStringLiteral("no4"), QStringLiteral("ضمان التسليم الفوري: عادةً خلال ثوانٍ، لكن إذا أوقف الطفل إشعارات التطبيق أو كان غير متصل، فستنتظر التغييرات حتى يُفتح التطبيق.")},
         }},
        {QStringLiteral("de"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("keine Apps für das Zeitlimit ausgewählt (auf dem Gerät des Kindes auswählen)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} ist gesperrt, aber die zugehörige App öffnet sich noch: Gehen Sie auf dem Gerät des Kindes zu Elternbereich › „Apps gesperrter Websites“ und wählen Sie die App einmal aus")},
             {QStringLiteral("title"), QStringLiteral("Auf iPhone/iPad: was Apple erlaubt")},
             {QStringLiteral("sub"), QStringLiteral("Tippen Sie, um zu sehen, was auf dem Gerät Ihres Kindes zu tun ist")},
             {QStringLiteral("setup"), QStringLiteral("Einmalig auf dem Gerät des Kindes erledigen")},
             {QStringLiteral("setup1"), QStringLiteral("Öffnen Sie Tarnevolt Lumenfold auf dem Gerät des Kindes und tippen Sie auf „Erlauben“. Fragt das iPhone nach einem Apple Account, geben Sie den Apple Account und das Passwort des ELTERNTEILS ein (des Organisators der Familienfreigabe), nicht die des Kindes.")},
             {QStringLiteral("setup2"), QStringLiteral("Meldet das iPhone, dass es kein Kinderkonto ist, wählen Sie „Dieses iPhone verwenden“ (Face ID / Gerätecode) und führen Sie dann die 5 Schritte zum Bildschirmzeit-Code aus (siehe „So beheben Sie das“ auf der roten Karte).")},
             {QStringLiteral("setup3"), QStringLiteral("Tippen Sie in der App auf dem Gerät des Kindes auf „Für Eltern: Apps auswählen“ und wählen Sie die Apps, die gezählt werden, Spiele und gesperrte Apps. Apple erlaubt die Auswahl von Apps nur auf dem Gerät des Kindes.")},
             {QStringLiteral("setup4"), QStringLiteral("Standort: Einstellungen › Tarnevolt Lumenfold › Standort › „Immer“ wählen und „Genauer Standort“ einschalten.")},
             {QStringLiteral("setup5"), QStringLiteral("Wischen Sie die App auf dem Gerät des Kindes nicht weg. Ist sie geschlossen, kommen Ihre Änderungen an, sobald das Kind sie wieder öffnet.")},
             {QStringLiteral("works"), QStringLiteral("Funktioniert")},
             {QStringLiteral("works1"), QStringLiteral("Jetzt sperren, Schlafenszeiten, Tageslimit, mehr Zeit (für die auf dem Gerät des Kindes ausgewählten Apps).")},
             {QStringLiteral("works2"), QStringLiteral("Webfilter in Safari: sperrt Websites für Erwachsene und Websites auf Ihrer Sperrliste.")},
             {QStringLiteral("works3"), QStringLiteral("Löschen von Apps verhindern, Standort auf einer Karte.")},
             {QStringLiteral("no"), QStringLiteral("Apple erlaubt keiner App,")},
             {QStringLiteral("no1"), QStringLiteral("App- oder Webverlauf aus der Ferne anzuzeigen. Sie sehen ihn unter Einstellungen › Bildschirmzeit auf dem Gerät des Kindes oder auf Ihrem iPhone, wenn das Kind in Ihrer Familienfreigabe ist.")},
             {QStringLiteral("no2"), QStringLiteral("Fernsteuerung, Bildschirmansicht, Screenshots oder Kamera.")},
             {QStringLiteral("no3"), QStringLiteral("Apps aus einer Liste in der Eltern-App zu sperren: Wählen Sie sie auf dem Gerät des Kindes aus.")},
             {QStringLiteral("no4"), QStringLiteral("Sofortige Zustellung zu garantieren: meist Sekunden, aber wenn das Kind die Benachrichtigungen der App ausschaltet oder offline ist, warten Änderungen, bis die App geöffnet wird.")},
         }},
        {QStringLiteral("es"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("no hay apps elegidas para el límite de tiempo (elígelas en el dispositivo del niño)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} está bloqueado, pero su app aún se abre: en el dispositivo del niño ve a Zona de padres › “Apps de sitios bloqueados” y elige la app una vez")},
             {QStringLiteral("title"), QStringLiteral("En iPhone/iPad: lo que Apple permite")},
             {QStringLiteral("sub"), QStringLiteral("Toca para ver qué hacer en el dispositivo de tu hijo")},
             {QStringLiteral("setup"), QStringLiteral("Haz esto una vez en el dispositivo del niño")},
             {QStringLiteral("setup1"), QStringLiteral("Abre Tarnevolt Lumenfold en el dispositivo del niño y toca “Permitir”. Si el iPhone pide una cuenta de Apple, introduce la cuenta de Apple y la contraseña del PADRE O LA MADRE (el organizador de En familia), no las del niño.")},
             {QStringLiteral("setup2"), QStringLiteral("Si el iPhone indica que no es una cuenta infantil, elige “Usar este iPhone” (Face ID / código del dispositivo) y sigue los 5 pasos del código de Tiempo de uso (consulta “Cómo solucionarlo” en la tarjeta roja).")},
             {QStringLiteral("setup3"), QStringLiteral("En la app del dispositivo del niño, toca “Para padres: elegir apps” y selecciona las apps que cuentan, los juegos y las apps bloqueadas. Apple solo permite elegir apps en el dispositivo del niño.")},
             {QStringLiteral("setup4"), QStringLiteral("Ubicación: Ajustes › Tarnevolt Lumenfold › Ubicación › elige “Siempre” y activa “Ubicación exacta”.")},
             {QStringLiteral("setup5"), QStringLiteral("No cierres la app deslizándola en el dispositivo del niño. Si está cerrada, tus cambios llegan cuando el niño vuelva a abrirla.")},
             {QStringLiteral("works"), QStringLiteral("Funciona")},
             {QStringLiteral("works1"), QStringLiteral("Bloquear ahora, horas de dormir, límite diario, tiempo extra (para las apps elegidas en el dispositivo del niño).")},
             {QStringLiteral("works2"), QStringLiteral("Filtro web en Safari: bloquea sitios para adultos y los sitios de tu lista de bloqueo.")},
             {QStringLiteral("works3"), QStringLiteral("Impedir que se eliminen apps, ubicación en un mapa.")},
             {QStringLiteral("no"), QStringLiteral("Apple no permite a ninguna app")},
             {QStringLiteral("no1"), QStringLiteral("Mostrar el historial de apps o web a distancia. Consúltalo en Ajustes › Tiempo de uso en el dispositivo del niño, o en tu iPhone si el niño está en tu grupo de En familia.")},
             {QStringLiteral("no2"), QStringLiteral("Control remoto, ver la pantalla, capturas de pantalla ni cámara.")},
             {QStringLiteral("no3"), QStringLiteral("Bloquear apps desde una lista en la app para padres: elígelas en el dispositivo del niño.")},
             {QStringLiteral("no4"), QStringLiteral("Garantizar la entrega inmediata: suele tardar segundos, pero si el niño desactiva las notificaciones de la app o no tiene conexión, los cambios esperan hasta que se abra la app.")},
         }},
        {QStringLiteral("fr"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("aucune app choisie pour la limite de temps (à choisir sur l’appareil de l’enfant)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} est bloqué mais son app s’ouvre encore : sur l’appareil de l’enfant, allez dans Espace parents › « Apps des sites bloqués » et choisissez l’app une fois")},
             {QStringLiteral("title"), QStringLiteral("Sur iPhone/iPad : ce qu’Apple autorise")},
             {QStringLiteral("sub"), QStringLiteral("Touchez pour voir quoi faire sur l’appareil de votre enfant")},
             {QStringLiteral("setup"), QStringLiteral("À faire une fois sur l’appareil de l’enfant")},
             {QStringLiteral("setup1"), QStringLiteral("Ouvrez Tarnevolt Lumenfold sur l’appareil de l’enfant et touchez « Autoriser ». Si l’iPhone demande un compte Apple, saisissez le compte Apple et le mot de passe du PARENT (l’organisateur du Partage familial), pas ceux de l’enfant.")},
             {QStringLiteral("setup2"), QStringLiteral("Si l’iPhone indique qu’il ne s’agit pas d’un compte enfant, choisissez « Utiliser cet iPhone » (Face ID / code de l’appareil), puis suivez les 5 étapes du code Temps d’écran (voir « Comment corriger » sur la carte rouge).")},
             {QStringLiteral("setup3"), QStringLiteral("Dans l’app sur l’appareil de l’enfant, touchez « Pour les parents : choisir les apps » et sélectionnez les apps à compter, les jeux et les apps bloquées. Apple ne permet de choisir les apps que sur l’appareil de l’enfant.")},
             {QStringLiteral("setup4"), QStringLiteral("Position : Réglages › Tarnevolt Lumenfold › Position › choisissez « Toujours » et activez « Position exacte ».")},
             {QStringLiteral("setup5"), QStringLiteral("Ne fermez pas l’app en la balayant sur l’appareil de l’enfant. Si elle est fermée, vos modifications arrivent quand l’enfant la rouvre.")},
             {QStringLiteral("works"), QStringLiteral("Fonctionne")},
             {QStringLiteral("works1"), QStringLiteral("Verrouiller maintenant, heures de coucher, limite quotidienne, temps supplémentaire (pour les apps choisies sur l’appareil de l’enfant).")},
             {QStringLiteral("works2"), QStringLiteral("Filtre web dans Safari : bloque les sites pour adultes et les sites de votre liste de blocage.")},
             {QStringLiteral("works3"), QStringLiteral("Empêcher la suppression d’apps, position sur une carte.")},
             {QStringLiteral("no"), QStringLiteral("Apple ne permet à aucune app de")},
             {QStringLiteral("no1"), QStringLiteral("Afficher à distance l’historique des apps ou du web. Consultez-le dans Réglages › Temps d’écran sur l’appareil de l’enfant, ou sur votre iPhone si l’enfant fait partie de votre groupe Partage familial.")},
             {QStringLiteral("no2"), QStringLiteral("Contrôle à distance, affichage de l’écran, captures d’écran ou caméra.")},
             {QStringLiteral("no3"), QStringLiteral("Bloquer des apps à partir d’une liste dans l’app parent : choisissez-les sur l’appareil de l’enfant.")},
             {QStringLiteral("no4"), QStringLiteral("Garantir une livraison immédiate : en général quelques secondes, mais si l’enfant désactive les notifications de l’app ou est hors ligne, les modifications attendent l’ouverture de l’app.")},
         }},
        {QStringLiteral("id"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("belum ada aplikasi yang dipilih untuk batas waktu (pilih di perangkat anak)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} diblokir tetapi aplikasinya masih terbuka: di perangkat anak buka Area orang tua › \"Aplikasi situs yang diblokir\" dan pilih aplikasinya sekali")},
             {QStringLiteral("title"), QStringLiteral("Di iPhone/iPad: yang diizinkan Apple")},
             {QStringLiteral("sub"), QStringLiteral("Ketuk untuk melihat yang perlu dilakukan di perangkat anak Anda")},
             {QStringLiteral("setup"), QStringLiteral("Lakukan sekali di perangkat anak")},
             {QStringLiteral("setup1"), QStringLiteral("Buka Tarnevolt Lumenfold di perangkat anak dan ketuk \"Izinkan\". Jika iPhone meminta Akun Apple, masukkan Akun Apple dan kata sandi ORANG TUA (pengelola Berbagi Keluarga), bukan milik anak.")},
             {QStringLiteral("setup2"), QStringLiteral("Jika iPhone menyatakan ini bukan akun anak, pilih \"Gunakan iPhone ini\" (Face ID / kode sandi perangkat), lalu ikuti 5 langkah kode sandi Durasi Layar (lihat \"Cara memperbaiki\" di kartu merah).")},
             {QStringLiteral("setup3"), QStringLiteral("Di aplikasi pada perangkat anak, ketuk \"Untuk orang tua: pilih aplikasi\" lalu pilih aplikasi yang dihitung, game, dan aplikasi yang diblokir. Apple hanya mengizinkan pemilihan aplikasi di perangkat anak.")},
             {QStringLiteral("setup4"), QStringLiteral("Lokasi: Pengaturan › Tarnevolt Lumenfold › Lokasi › pilih \"Selalu\" dan aktifkan \"Lokasi Akurat\".")},
             {QStringLiteral("setup5"), QStringLiteral("Jangan menggeser aplikasi hingga tertutup di perangkat anak. Jika tertutup, perubahan Anda diterima saat anak membukanya lagi.")},
             {QStringLiteral("works"), QStringLiteral("Berfungsi")},
             {QStringLiteral("works1"), QStringLiteral("Kunci sekarang, waktu tidur, batas harian, waktu tambahan (untuk aplikasi yang dipilih di perangkat anak).")},
             {QStringLiteral("works2"), QStringLiteral("Filter web di Safari: memblokir situs dewasa dan situs di daftar blokir Anda.")},
             {QStringLiteral("works3"), QStringLiteral("Mencegah penghapusan aplikasi, lokasi di peta.")},
             {QStringLiteral("no"), QStringLiteral("Apple tidak mengizinkan aplikasi apa pun untuk")},
             {QStringLiteral("no1"), QStringLiteral("Menampilkan riwayat aplikasi atau web dari jarak jauh. Lihat di Pengaturan › Durasi Layar di perangkat anak, atau di iPhone Anda jika anak ada di grup Berbagi Keluarga Anda.")},
             {QStringLiteral("no2"), QStringLiteral("Kontrol jarak jauh, melihat layar, tangkapan layar, atau kamera.")},
             {QStringLiteral("no3"), QStringLiteral("Memblokir aplikasi dari daftar di aplikasi orang tua: pilih di perangkat anak.")},
             {QStringLiteral("no4"), QStringLiteral("Menjamin pengiriman instan: biasanya beberapa detik, tetapi jika anak mematikan notifikasi aplikasi atau sedang offline, perubahan menunggu hingga aplikasi dibuka.")},
         }},
        {QStringLiteral("ja"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("利用時間の上限の対象アプリが選ばれていません（お子さまの端末で選択）")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site}はブロック済みですが、そのアプリはまだ開けます。お子さまの端末で保護者エリア › 「ブロックしたサイトのアプリ」を開き、アプリを一度選んでください")},
             {QStringLiteral("title"), QStringLiteral("iPhone/iPadの場合：Appleが許可していること")},
             {QStringLiteral("sub"), QStringLiteral("タップすると、お子さまの端末での操作を確認できます")},
             {QStringLiteral("setup"), QStringLiteral("お子さまの端末で一度だけ行う設定")},
             {QStringLiteral("setup1"), QStringLiteral("お子さまの端末でTarnevolt Lumenfoldを開き、「許可」をタップします。iPhoneでAppleアカウントを求められたら、お子さまではなく保護者（ファミリー共有の管理者）のAppleアカウントとパスワードを入力してください。")},
             {QStringLiteral("setup2"), QStringLiteral("iPhoneに子どものアカウントではないと表示された場合は、「このiPhoneを使用」（Face ID／端末のパスコード）を選び、スクリーンタイム・パスコードの5つの手順を行ってください（赤いカードの「解決方法」を参照）。")},
             {QStringLiteral("setup3"), QStringLiteral("お子さまの端末のアプリで「保護者用：アプリを選択」をタップし、時間を数えるアプリ、ゲーム、ブロックするアプリを選びます。Appleではアプリの選択はお子さまの端末でしかできません。")},
             {QStringLiteral("setup4"), QStringLiteral("位置情報：設定 › Tarnevolt Lumenfold › 位置情報 › 「常に」を選び、「正確な位置情報」をオンにします。")},
             {QStringLiteral("setup5"), QStringLiteral("お子さまの端末でアプリをスワイプして終了しないでください。終了している場合、変更はお子さまがアプリを再び開いたときに届きます。")},
             {QStringLiteral("works"), QStringLiteral("できること")},
             {QStringLiteral("works1"), QStringLiteral("今すぐロック、就寝時間、1日の上限、時間の追加（お子さまの端末で選んだアプリが対象）。")},
             {QStringLiteral("works2"), QStringLiteral("SafariのWebフィルター：アダルトサイトとブロックリストのサイトをブロックします。")},
             {QStringLiteral("works3"), QStringLiteral("アプリの削除防止、地図上の位置情報。")},
             {QStringLiteral("no"), QStringLiteral("Appleがどのアプリにも許可していないこと")},
             {QStringLiteral("no1"), QStringLiteral("アプリやWebの履歴をリモートで表示すること。履歴はお子さまの端末の設定 › スクリーンタイムで、またはお子さまがファミリー共有グループにいる場合はあなたのiPhoneで確認できます。")},
             {QStringLiteral("no2"), QStringLiteral("リモート操作、画面の表示、スクリーンショット、カメラ。")},
             {QStringLiteral("no3"), QStringLiteral("保護者アプリのリストからアプリをブロックすること：お子さまの端末で選んでください。")},
             {QStringLiteral("no4"), QStringLiteral("即時の配信を保証すること：通常は数秒ですが、お子さまがアプリの通知をオフにしているかオフラインの場合、変更はアプリが開かれるまで待機します。")},
         }},
        {QStringLiteral("ko"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("시간 한도에 포함할 앱을 선택하지 않았습니다(자녀 기기에서 선택)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site}은(는) 차단되었지만 해당 앱은 아직 열립니다. 자녀 기기에서 보호자 영역 › \"차단된 웹사이트의 앱\"으로 이동해 앱을 한 번 선택하세요")},
             {QStringLiteral("title"), QStringLiteral("iPhone/iPad: Apple이 허용하는 기능")},
             {QStringLiteral("sub"), QStringLiteral("탭하여 자녀 기기에서 할 일을 확인하세요")},
             {QStringLiteral("setup"), QStringLiteral("자녀 기기에서 한 번만 설정하세요")},
             {QStringLiteral("setup1"), QStringLiteral("자녀 기기에서 Tarnevolt Lumenfold를 열고 \"허용\"을 탭하세요. iPhone에서 Apple 계정을 요청하면 자녀가 아닌 보호자(가족 공유 관리자)의 Apple 계정과 암호를 입력하세요.")},
             {QStringLiteral("setup2"), QStringLiteral("iPhone에 자녀 계정이 아니라고 표시되면 \"이 iPhone 사용\"(Face ID / 기기 암호)을 선택한 다음 스크린 타임 암호 5단계를 진행하세요(빨간색 카드의 \"해결 방법\" 참조).")},
             {QStringLiteral("setup3"), QStringLiteral("자녀 기기의 앱에서 \"보호자용: 앱 선택\"을 탭하고 시간을 셀 앱, 게임, 차단할 앱을 선택하세요. Apple은 자녀 기기에서만 앱을 선택할 수 있도록 허용합니다.")},
             {QStringLiteral("setup4"), QStringLiteral("위치: 설정 › Tarnevolt Lumenfold › 위치 › \"항상\"을 선택하고 \"정확한 위치\"를 켜세요.")},
             {QStringLiteral("setup5"), QStringLiteral("자녀 기기에서 앱을 쓸어 넘겨 닫지 마세요. 앱이 닫혀 있으면 자녀가 다시 열 때 변경 사항이 전달됩니다.")},
             {QStringLiteral("works"), QStringLiteral("사용 가능")},
             {QStringLiteral("works1"), QStringLiteral("지금 잠그기, 취침 시간, 일일 한도, 추가 시간(자녀 기기에서 선택한 앱 대상).")},
             {QStringLiteral("works2"), QStringLiteral("Safari 웹 필터: 성인 사이트와 차단 목록의 사이트를 차단합니다.")},
             {QStringLiteral("works3"), QStringLiteral("앱 삭제 방지, 지도에 위치 표시.")},
             {QStringLiteral("no"), QStringLiteral("Apple이 어떤 앱에도 허용하지 않는 기능")},
             {QStringLiteral("no1"), QStringLiteral("앱 또는 웹 기록 원격 보기. 자녀 기기의 설정 › 스크린 타임에서, 또는 자녀가 가족 공유 그룹에 있으면 보호자의 iPhone에서 확인하세요.")},
             {QStringLiteral("no2"), QStringLiteral("원격 제어, 화면 보기, 스크린샷 또는 카메라.")},
             {QStringLiteral("no3"), QStringLiteral("보호자 앱의 목록에서 앱 차단: 자녀 기기에서 선택하세요.")},
             {QStringLiteral("no4"), QStringLiteral("즉시 전달 보장: 보통 몇 초 걸리지만 자녀가 앱 알림을 끄거나 오프라인이면 앱을 열 때까지 변경 사항이 대기합니다.")},
         }},
        {QStringLiteral("pt"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("nenhum app escolhido para o limite de tempo (escolha no dispositivo da criança)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} está bloqueado, mas o app dele ainda abre: no dispositivo da criança, vá para Área dos pais › “Apps de sites bloqueados” e escolha o app uma vez")},
             {QStringLiteral("title"), QStringLiteral("No iPhone/iPad: o que a Apple permite")},
             {QStringLiteral("sub"), QStringLiteral("Toque para ver o que fazer no dispositivo do seu filho")},
             {QStringLiteral("setup"), QStringLiteral("Faça isto uma vez no dispositivo da criança")},
             {QStringLiteral("setup1"), QStringLiteral("Abra o Tarnevolt Lumenfold no dispositivo da criança e toque em “Permitir”. Se o iPhone pedir uma Conta Apple, digite a Conta Apple e a senha do RESPONSÁVEL (o organizador do Compartilhamento Familiar), não as da criança.")},
             {QStringLiteral("setup2"), QStringLiteral("Se o iPhone disser que não é uma conta infantil, escolha “Usar este iPhone” (Face ID / código do dispositivo) e siga os 5 passos do código do Tempo de Uso (veja “Como resolver” no cartão vermelho).")},
             {QStringLiteral("setup3"), QStringLiteral("No app do dispositivo da criança, toque em “Para pais: escolher apps” e selecione os apps que contam, os jogos e os apps bloqueados. A Apple só permite escolher apps no dispositivo da criança.")},
             {QStringLiteral("setup4"), QStringLiteral("Localização: Ajustes › Tarnevolt Lumenfold › Localização › escolha “Sempre” e ative “Localização Exata”.")},
             {QStringLiteral("setup5"), QStringLiteral("Não feche o app deslizando no dispositivo da criança. Se ele estiver fechado, suas alterações chegam quando a criança abri-lo novamente.")},
             {QStringLiteral("works"), QStringLiteral("Funciona")},
             {QStringLiteral("works1"), QStringLiteral("Bloquear agora, horários de dormir, limite diário, tempo extra (para os apps escolhidos no dispositivo da criança).")},
             {QStringLiteral("works2"), QStringLiteral("Filtro web no Safari: bloqueia sites adultos e sites da sua lista de bloqueio.")},
             {QStringLiteral("works3"), QStringLiteral("Impedir a exclusão de apps, localização no mapa.")},
             {QStringLiteral("no"), QStringLiteral("A Apple não permite que nenhum app")},
             {QStringLiteral("no1"), QStringLiteral("Mostre o histórico de apps ou da web remotamente. Veja em Ajustes › Tempo de Uso no dispositivo da criança, ou no seu iPhone se a criança estiver no seu grupo de Compartilhamento Familiar.")},
             {QStringLiteral("no2"), QStringLiteral("Controle remoto, visualização da tela, capturas de tela ou câmera.")},
             {QStringLiteral("no3"), QStringLiteral("Bloqueie apps por uma lista no app dos pais: escolha-os no dispositivo da criança.")},
             {QStringLiteral("no4"), QStringLiteral("Garanta entrega imediata: normalmente leva segundos, mas se a criança desativar as notificações do app ou estiver off-line, as alterações aguardam até o app ser aberto.")},
         }},
        {QStringLiteral("ru"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("не выбраны приложения для лимита времени (выберите на устройстве ребёнка)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} заблокирован, но его приложение всё ещё открывается: на устройстве ребёнка откройте Раздел для родителей › «Приложения заблокированных сайтов» и один раз выберите приложение")},
             {QStringLiteral("title"), QStringLiteral("На iPhone/iPad: что разрешает Apple")},
             {QStringLiteral("sub"), QStringLiteral("Нажмите, чтобы узнать, что сделать на устройстве ребёнка")},
             {QStringLiteral("setup"), QStringLiteral("Сделайте это один раз на устройстве ребёнка")},
             {QStringLiteral("setup1"), QStringLiteral("Откройте Tarnevolt Lumenfold на устройстве ребёнка и нажмите «Разрешить». Если iPhone запросит Apple ID, введите Apple ID и пароль РОДИТЕЛЯ (организатора «Семейного доступа»), а не ребёнка.")},
             {QStringLiteral("setup2"), QStringLiteral("Если iPhone сообщает, что это не детская учётная запись, выберите «Использовать этот iPhone» (Face ID / код-пароль устройства), затем выполните 5 шагов с код-паролем «Экранного времени» (см. «Как исправить» на красной карточке).")},
             {QStringLiteral("setup3"), QStringLiteral("В приложении на устройстве ребёнка нажмите «Для родителей: выбрать приложения» и выберите приложения для учёта времени, игры и заблокированные приложения. Apple разрешает выбирать приложения только на устройстве ребёнка.")},
             {QStringLiteral("setup4"), QStringLiteral("Местоположение: Настройки › Tarnevolt Lumenfold › Геопозиция › выберите «Всегда» и включите «Точная геопозиция».")},
             {QStringLiteral("setup5"), QStringLiteral("Не закрывайте приложение смахиванием на устройстве ребёнка. Если оно закрыто, ваши изменения придут, когда ребёнок снова его откроет.")},
             {QStringLiteral("works"), QStringLiteral("Работает")},
             {QStringLiteral("works1"), QStringLiteral("Заблокировать сейчас, время сна, дневной лимит, дополнительное время (для приложений, выбранных на устройстве ребёнка).")},
             {QStringLiteral("works2"), QStringLiteral("Веб-фильтр в Safari: блокирует сайты для взрослых и сайты из вашего списка блокировки.")},
             {QStringLiteral("works3"), QStringLiteral("Запрет удаления приложений, местоположение на карте.")},
             {QStringLiteral("no"), QStringLiteral("Apple не разрешает ни одному приложению")},
             {QStringLiteral("no1"), QStringLiteral("Показывать историю приложений или сайтов удалённо. Её можно посмотреть в Настройки › Экранное время на устройстве ребёнка или на вашем iPhone, если ребёнок в вашей группе «Семейного доступа».")},
             {QStringLiteral("no2"), QStringLiteral("Удалённое управление, просмотр экрана, снимки экрана или камеру.")},
             {QStringLiteral("no3"), QStringLiteral("Блокировать приложения из списка в родительском приложении: выберите их на устройстве ребёнка.")},
             {QStringLiteral("no4"), QStringLiteral("Гарантировать мгновенную доставку: обычно это секунды, но если ребёнок отключил уведомления приложения или не в сети, изменения ждут, пока приложение не откроют.")},
         }},
        {QStringLiteral("th"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("ยังไม่ได้เลือกแอปสำหรับขีดจำกัดเวลา (เลือกบนอุปกรณ์ของลูก)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("บล็อก {site} แล้ว แต่แอปของเว็บไซต์นี้ยังเปิดได้ บนอุปกรณ์ของลูกไปที่ พื้นที่ผู้ปกครอง › \"แอปของเว็บไซต์ที่ถูกบล็อก\" แล้วเลือกแอปหนึ่งครั้ง")},
             {QStringLiteral("title"), QStringLiteral("บน iPhone/iPad: สิ่งที่ Apple อนุญาต")},
             {QStringLiteral("sub"), QStringLiteral("แตะเพื่อดูสิ่งที่ต้องทำบนอุปกรณ์ของลูก")},
             {QStringLiteral("setup"), QStringLiteral("ทำครั้งเดียวบนอุปกรณ์ของลูก")},
             {QStringLiteral("setup1"), QStringLiteral("เปิด Tarnevolt Lumenfold บนอุปกรณ์ของลูกแล้วแตะ \"อนุญาต\" หาก iPhone ขอบัญชี Apple ให้ป้อนบัญชี Apple และรหัสผ่านของผู้ปกครอง (ผู้จัดการการแชร์กันในครอบครัว) ไม่ใช่ของลูก")},
             {QStringLiteral("setup2"), QStringLiteral("หาก iPhone แจ้งว่าไม่ใช่บัญชีของเด็ก ให้เลือก \"ใช้ iPhone เครื่องนี้\" (Face ID / รหัสอุปกรณ์) แล้วทำตาม 5 ขั้นตอนของรหัสเวลาหน้าจอ (ดู \"วิธีแก้ไข\" บนการ์ดสีแดง)")},
             {QStringLiteral("setup3"), QStringLiteral("ในแอปบนอุปกรณ์ของลูก แตะ \"สำหรับผู้ปกครอง: เลือกแอป\" แล้วเลือกแอปที่จะนับเวลา เกม และแอปที่บล็อก Apple อนุญาตให้เลือกแอปได้บนอุปกรณ์ของลูกเท่านั้น")},
             {QStringLiteral("setup4"), QStringLiteral("ตำแหน่ง: การตั้งค่า › Tarnevolt Lumenfold › ตำแหน่ง › เลือก \"ตลอด\" และเปิด \"ตำแหน่งที่แม่นยำ\"")},
             {QStringLiteral("setup5"), QStringLiteral("อย่าปัดปิดแอปบนอุปกรณ์ของลูก หากแอปถูกปิด การเปลี่ยนแปลงของคุณจะไปถึงเมื่อลูกเปิดแอปอีกครั้ง")},
             {QStringLiteral("works"), QStringLiteral("ใช้งานได้")},
             {QStringLiteral("works1"), QStringLiteral("ล็อกตอนนี้ เวลาเข้านอน ขีดจำกัดรายวัน เวลาเพิ่ม (สำหรับแอปที่เลือกบนอุปกรณ์ของลูก)")},
             {QStringLiteral("works2"), QStringLiteral("ตัวกรองเว็บใน Safari: บล็อกเว็บไซต์สำหรับผู้ใหญ่และเว็บไซต์ในรายการบล็อกของคุณ")},
             {QStringLiteral("works3"), QStringLiteral("ป้องกันการลบแอป ตำแหน่งบนแผนที่")},
             {QStringLiteral("no"), QStringLiteral("Apple ไม่อนุญาตให้แอปใด")},
             {QStringLiteral("no1"), QStringLiteral("แสดงประวัติแอปหรือเว็บจากระยะไกล ดูได้ที่ การตั้งค่า › เวลาหน้าจอ บนอุปกรณ์ของลูก หรือบน iPhone ของคุณหากลูกอยู่ในกลุ่มการแชร์กันในครอบครัวของคุณ")},
             {QStringLiteral("no2"), QStringLiteral("ควบคุมระยะไกล ดูหน้าจอ ภาพหน้าจอ หรือกล้อง")},
             {QStringLiteral("no3"), QStringLiteral("บล็อกแอปจากรายการในแอปผู้ปกครอง: ให้เลือกบนอุปกรณ์ของลูก")},
             {QStringLiteral("no4"), QStringLiteral("รับประกันการส่งทันที: โดยปกติใช้เวลาไม่กี่วินาที แต่หากลูกปิดการแจ้งเตือนของแอปหรือออฟไลน์อยู่ การเปลี่ยนแปลงจะรอจนกว่าจะเปิดแอป")},
         }},
        {QStringLiteral("vi"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("chưa chọn app để đếm giờ (chọn trên máy con)")},
             {QStringLiteral("w.siteApp"), QStringLiteral("đã chặn {site} nhưng app (và có khi cả Safari) vẫn mở được: trên máy con vào Khu vực bố mẹ › \"App đi kèm trang bị chặn\", chọn app và trang một lần")},
             {QStringLiteral("title"), QStringLiteral("Trên iPhone/iPad: những gì Apple cho phép")},
             {QStringLiteral("sub"), QStringLiteral("Bấm để xem cần làm gì trên máy của con")},
             {QStringLiteral("setup"), QStringLiteral("Làm một lần trên máy của con")},
             {QStringLiteral("setup1"), QStringLiteral("Mở Tarnevolt Lumenfold trên máy của con và bấm \"Cho phép\". Nếu iPhone hỏi tài khoản Apple, nhập tài khoản Apple và mật khẩu của BỐ MẸ (người tổ chức Chia sẻ trong gia đình), không phải của con.")},
             {QStringLiteral("setup2"), QStringLiteral("Nếu iPhone báo đây không phải tài khoản trẻ em, chọn \"Dùng iPhone này\" (Face ID / mật mã máy), rồi làm 5 bước mật mã Thời gian sử dụng (xem \"Cách khắc phục\" trên thẻ đỏ).")},
             {QStringLiteral("setup3"), QStringLiteral("Trong app trên máy của con, bấm \"Cho bố mẹ: chọn app\" rồi chọn app để đếm giờ, trò chơi và app bị chặn. Apple chỉ cho chọn app trên máy của con.")},
             {QStringLiteral("setup4"), QStringLiteral("Vị trí: Cài đặt › Tarnevolt Lumenfold › Vị trí › chọn \"Luôn luôn\" và bật \"Vị trí chính xác\".")},
             {QStringLiteral("setup5"), QStringLiteral("Đừng vuốt tắt app trên máy của con. Nếu app bị tắt, thay đổi của bạn sẽ đến khi con mở lại app.")},
             {QStringLiteral("works"), QStringLiteral("Dùng được")},
             {QStringLiteral("works1"), QStringLiteral("Khóa ngay, giờ đi ngủ, giới hạn mỗi ngày, thêm giờ (cho các app đã chọn trên máy của con).")},
             {QStringLiteral("works2"), QStringLiteral("Lọc web trong Safari: chặn trang người lớn và các trang trong danh sách chặn của bạn.")},
             {QStringLiteral("works3"), QStringLiteral("Chặn xóa app, vị trí trên bản đồ.")},
             {QStringLiteral("no"), QStringLiteral("Apple không cho app nào")},
             {QStringLiteral("no1"), QStringLiteral("Xem lịch sử app hoặc web từ xa. Xem trong Cài đặt › Thời gian sử dụng trên máy của con, hoặc trên iPhone của bạn nếu con ở trong nhóm Chia sẻ trong gia đình của bạn.")},
             {QStringLiteral("no2"), QStringLiteral("Điều khiển từ xa, xem màn hình, chụp màn hình hay camera.")},
             {QStringLiteral("no3"), QStringLiteral("Chặn app từ danh sách trong app bố mẹ: hãy chọn trên máy của con.")},
             {QStringLiteral("no4"), QStringLiteral("Bảo đảm nhận ngay: thường chỉ vài giây, nhưng nếu con tắt thông báo của app hoặc máy mất mạng, thay đổi sẽ chờ đến khi app được mở.")},
         }},
        {QStringLiteral("zh"),
         {
             {QStringLiteral("w.limitApps"), QStringLiteral("尚未选择计入时间限额的应用（请在孩子的设备上选择）")},
             {QStringLiteral("w.siteApp"), QStringLiteral("{site} 已屏蔽，但它的应用仍能打开：在孩子的设备上进入家长区域 › “已屏蔽网站的应用”，选择一次该应用")},
             {QStringLiteral("title"), QStringLiteral("在 iPhone/iPad 上：Apple 允许的功能")},
             {QStringLiteral("sub"), QStringLiteral("点按查看需要在孩子的设备上做什么")},
             {QStringLiteral("setup"), QStringLiteral("在孩子的设备上完成一次设置")},
             {QStringLiteral("setup1"), QStringLiteral("在孩子的设备上打开 Tarnevolt Lumenfold，点按“允许”。如果 iPhone 要求输入 Apple 账户，请输入家长（家人共享组织者）的 Apple 账户和密码，而不是孩子的。")},
             {QStringLiteral("setup2"), QStringLiteral("如果 iPhone 提示这不是儿童账户，请选择“使用这台 iPhone”（Face ID / 设备密码），然后完成屏幕使用时间密码的 5 个步骤（见红色卡片上的“解决方法”）。")},
             {QStringLiteral("setup3"), QStringLiteral("在孩子设备上的应用中点按“家长：选择应用”，选择要计时的应用、游戏和屏蔽的应用。Apple 只允许在孩子的设备上选择应用。")},
             {QStringLiteral("setup4"), QStringLiteral("位置：设置 › Tarnevolt Lumenfold › 位置 › 选择“始终”并打开“精确位置”。")},
             {QStringLiteral("setup5"), QStringLiteral("不要在孩子的设备上划掉应用。如果应用已关闭，你的更改会在孩子再次打开它时送达。")},
             {QStringLiteral("works"), QStringLiteral("可用功能")},
             {QStringLiteral("works1"), QStringLiteral("立即锁定、就寝时间、每日限额、加时间（针对在孩子设备上选择的应用）。")},
             {QStringLiteral("works2"), QStringLiteral("Safari 中的网页过滤：屏蔽成人网站和你屏蔽列表中的网站。")},
             {QStringLiteral("works3"), QStringLiteral("禁止删除应用、在地图上查看位置。")},
             {QStringLiteral("no"), QStringLiteral("Apple 不允许任何应用")},
             {QStringLiteral("no1"), QStringLiteral("远程查看应用或网页记录。可在孩子设备的设置 › 屏幕使用时间中查看，或者如果孩子在你的家人共享群组中，也可在你的 iPhone 上查看。")},
             {QStringLiteral("no2"), QStringLiteral("远程控制、查看屏幕、截屏或摄像头。")},
             {QStringLiteral("no3"), QStringLiteral("在家长应用中从列表屏蔽应用：请在孩子的设备上选择。")},
             {QStringLiteral("no4"), QStringLiteral("保证即时送达：通常只需几秒，但如果孩子关闭了应用的通知或处于离线状态，更改会等到应用被打开时才生效。")},
         }},
    };
    return table;
}

QString iosLimitsText(const QString &key)
{
    const auto &table = iosLimitsTable();
    const auto language = table.constFind(appLanguageCode());
    if (language != table.cend() && language->contains(key))
        return language->value(key);
    return table.value(QStringLiteral("en")).value(key, key);
}

IosLimitsCard::IosLimitsCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("iosLimitsCard"));
    setStyleSheet(QStringLiteral("#iosLimitsCard { background: palette(base); border: 1px solid #D9DEE3; border-radius: 14px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *heading = new TappableFrame(this);
    heading->setObjectName(QStringLiteral("iosLimits.heading"));
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(14, 12, 14, 12);
    row->addWidget(new QLabel(QStringLiteral("ⓘ"), heading), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(iosLimitsText(QStringLiteral("title")), heading);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titles->addWidget(title);
    auto *sub = new QLabel(iosLimitsText(QStringLiteral("sub")), heading);
    sub->setStyleSheet(QStringLiteral("color: #5F6B73;"));
    titles->addWidget(sub);
    row->addLayout(titles, 1);
    column->addWidget(heading);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("iosLimits.body"));
    auto *list = new QVBoxLayout(m_body);
    list->setContentsMargins(16, 0, 16, 14);
    auto group = [&](const QString &word, int count, const QString &mark, const QString &colour) {
        auto *label = new QLabel(iosLimitsText(word), m_body);
        label->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 10px; margin-bottom: 4px;"));
        list->addWidget(label);
        for (int i = 1; i <= count; ++i) {
            const QString key = word + QString::number(i);
            auto *line = new QHBoxLayout;
            auto *lead = new QLabel(mark.isEmpty() ? QString::number(i) + QLatin1Char('.') : mark, m_body);
            lead->setFixedWidth(22);
            lead->setStyleSheet(mark.isEmpty() ? QStringLiteral("font-weight: bold; color: #0E6B5C;")
                                               : QStringLiteral("color: %1;").arg(colour));
            line->addWidget(lead, 0, Qt::AlignTop);
            auto *text = new QLabel(iosLimitsText(key), m_body);
            text->setObjectName(QStringLiteral("iosLimits.") + key);
            text->setWordWrap(true);
            text->setStyleSheet(QStringLiteral("color: #5F6B73; font-size: 13.5px;"));
            line->addWidget(text, 1);
            list->addLayout(line);
        }
    };
    group(QStringLiteral("setup"), 5, QString(), QString());
    group(QStringLiteral("works"), 3, QStringLiteral("✔"), QStringLiteral("#1E8C55"));
    group(QStringLiteral("no"), 4, QStringLiteral("✖"), QStringLiteral("#C0392B"));
    column->addWidget(m_body);
    m_body->hide();
    connect(heading, &TappableFrame::tapped, this, [this] { setOpen(!isOpen()); });
}

bool IosLimitsCard::isOpen() const
{
    return !m_body->isHidden();
}

void IosLimitsCard::setOpen(bool open)
{
    m_body->setVisible(open);
}
