#include "app/home/how_to_use_page.h"


namespace {

// The child program's download page and the web filter's example site.
const QString kDownload = QStringLiteral("tarnevoltlumen.com/download");
const QString kVideoSite = QStringLiteral("youtube.com");

QList<HelpSection> english()
{
    return {
        {QStringLiteral("➕"), QStringLiteral("Add your child’s device"),
         {QStringLiteral("⋮ menu › Add device. Pick an existing child (to add a tablet or phone) or \"Add a new child\"."),
          QStringLiteral("Tap \"Create link code\": the app shows an 8-digit code, valid for 15 minutes (a countdown shows under the code). "
                         "To replace your child's device: menu ⋮ › \"Add or replace a device for …\"."),
          QStringLiteral("On the child’s device: install Tarnevolt Lumenfold (download at ") + kDownload + QStringLiteral(") and enter the code.")}},
        {QStringLiteral("⏱"), QStringLiteral("Time limits and schedules"),
         {QStringLiteral("On the device page, Rules › Screen time: drag to set hours per day (up to 24 hours or No limit), per weekday if needed."),
          QStringLiteral("Schedules: set sleep, study and meal times; the device locks during them."),
          QStringLiteral("Quick modes: Lock now, give extra time when asked, or pause management.")}},
        {QStringLiteral("🌐"), QStringLiteral("Web, games and apps"),
         {QStringLiteral("Web filter: turn it on, choose a level, or add sites to block (e.g. ") + kVideoSite
              + QStringLiteral("). Adding a site turns the filter on."),
          QStringLiteral("Games & apps: block an app or limit its minutes per day."),
          QStringLiteral("Tap an app under \"Most used today\" to block or limit it quickly.")}},
        {QStringLiteral("📷"), QStringLiteral("Camera and talking"),
         {QStringLiteral("Tap Camera on the device page to watch live; tap Listen to hear the child’s microphone."),
          QStringLiteral("Tap Talk to speak through the child’s speaker (it unmutes if muted); use the slider to set the volume."),
          QStringLiteral("Video and sound go directly between the devices and are never recorded. The child always sees a banner.")}},
        {QStringLiteral("🖥"), QStringLiteral("Control your child’s computer"),
         {QStringLiteral("Tap Control to see and control the child’s computer screen."),
          QStringLiteral("Send and receive files, and copy and paste text, during the session."),
          QStringLiteral("The child’s computer always shows that a session is running; either side can end it.")}},
        {QStringLiteral("👪"), QStringLiteral("Family and requests"),
         {QStringLiteral("⋮ menu › Co-managers: invite another parent by e-mail or with an invite code."),
          QStringLiteral("When your child asks for more time, the request shows in the Requests tab: allow, choose another amount or decline.")}},
    };
}

QList<HelpSection> vietnamese()
{
    return {
        {QStringLiteral("➕"), QStringLiteral("Thêm máy của con"),
         {QStringLiteral("Menu ⋮ › Thêm thiết bị. Chọn con đã có (thêm máy tính bảng, điện thoại) hoặc \"Thêm con mới\"."),
          QStringLiteral("Bấm \"Tạo mã liên kết\": app hiện mã 8 số, dùng trong 15 phút (đồng hồ đếm ngược ngay dưới mã). "
                         "Đổi máy cho con: menu ⋮ › \"Thêm hoặc đổi máy cho …\"."),
          QStringLiteral("Trên máy của con: cài Tarnevolt Lumenfold (tải ở ") + kDownload + QStringLiteral(") rồi nhập mã 8 số.")}},
        {QStringLiteral("⏱"), QStringLiteral("Giới hạn thời gian và lịch nghỉ"),
         {QStringLiteral("Ở trang của máy, mục Quy tắc › Thời gian dùng máy: kéo thanh để đặt số giờ mỗi ngày (tới 24 giờ hoặc Không giới hạn), "
                         "chỉnh riêng từng ngày nếu cần."),
          QStringLiteral("Lịch nghỉ: đặt khung giờ ngủ, học, ăn cơm; trong khung giờ đó máy tự khóa."),
          QStringLiteral("Chế độ nhanh: Khóa ngay, Cho thêm giờ khi con xin, hoặc tạm dừng quản lý.")}},
        {QStringLiteral("🌐"), QStringLiteral("Lọc web, game và ứng dụng"),
         {QStringLiteral("Lọc web: bật lọc, chọn mức lọc, hoặc tự thêm trang cần chặn (ví dụ ") + kVideoSite
              + QStringLiteral("). Thêm trang để chặn là lọc web tự bật."),
          QStringLiteral("Game và ứng dụng: chặn hẳn hoặc giới hạn số phút mỗi ngày cho từng app."),
          QStringLiteral("Bấm vào một app trong \"Hôm nay dùng nhiều nhất\" để chặn hay giới hạn nhanh.")}},
        {QStringLiteral("📷"), QStringLiteral("Xem camera và nói chuyện"),
         {QStringLiteral("Trên trang của máy bấm Camera để xem trực tiếp; bấm Nghe tiếng để nghe mic của máy con."),
          QStringLiteral("Bấm Nói để nói ra loa máy con (máy con tự bật tiếng nếu đang tắt); kéo thanh âm lượng để chỉnh to nhỏ."),
          QStringLiteral("Hình và tiếng đi thẳng giữa hai máy và không bao giờ được ghi lại. Máy con luôn hiện thông báo.")}},
        {QStringLiteral("🖥"), QStringLiteral("Điều khiển máy tính của con"),
         {QStringLiteral("Bấm Điều khiển để xem và điều khiển màn hình máy tính của con."),
          QStringLiteral("Gửi và nhận tệp, sao chép và dán chữ trong lúc điều khiển."),
          QStringLiteral("Máy tính của con luôn hiện là đang có phiên điều khiển; bên nào cũng có thể kết thúc.")}},
        {QStringLiteral("👪"), QStringLiteral("Gia đình và yêu cầu"),
         {QStringLiteral("Menu ⋮ › Người cùng quản lý: mời phụ huynh khác bằng e-mail hoặc mã mời."),
          QStringLiteral("Khi con xin thêm giờ, yêu cầu hiện ở thẻ Yêu cầu: cho phép, chọn số phút khác hoặc từ chối.")}},
    };
}

} // namespace

const QList<HelpSection> &helpSections(const QString &languageCode)
{
    static const QList<HelpSection> en = english();
    static const QList<HelpSection> vi = vietnamese();
    return languageCode == QLatin1String("vi") ? vi : en;
}
