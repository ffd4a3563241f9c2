// The video rules of the web filter page, its other-browsers switch and
// the dialog that asks for a site.
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/chip_flow.h"
#include "app/rules/switch_tile.h"
#include "app/rules/video_channel.h"
#include "app/rules/web_filter_screen.h"
#include "app/service/web_filter_rules.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Asks for a site: one field (Enter closes with its text), Cancel and OK.
class SiteNameDialog : public Screen {
public:
    // The title is passed in rather than fixed, so the caller decides what the dialog asks for;
    // setupContent() reads it later, hence the member.
    explicit SiteNameDialog(QString title) : m_title(std::move(title))
    {
        setObjectName(QStringLiteral("siteNameDialog"));
        setPresentation(Presentation::dialog);
    }

protected:
    void setupContent() override
    {
        const S &s = currentCatalogue();
        auto *column = new QVBoxLayout(body());
        column->setContentsMargins(24, 20, 24, 16);
        auto *title = new QLabel(m_title, body());
        setStyleRole(title, QStringLiteral("dialogTitle"));
        column->addWidget(title);
        auto *field = new QLineEdit(body());
        field->setObjectName(QStringLiteral("siteNameDialog.field"));
        field->setPlaceholderText(s.webSiteExampleHint());
        // The text goes out as typed, neither trimmed nor checked. An empty field therefore still
        // closes with a text, which the waiting caller can tell apart from Cancel.
        connect(field, &QLineEdit::returnPressed, this, [this, field] { close(field->text()); });
        column->addWidget(field);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *cancel = new QPushButton(s.commonCancel(), body());
        cancel->setObjectName(QStringLiteral("siteNameDialog.cancel"));
        setStyleRole(cancel, QStringLiteral("text"));
        // Closes without a value, which promptSiteName() turns into nullopt.
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        buttons->addWidget(cancel);
        auto *ok = new QPushButton(s.commonOk(), body());
        ok->setObjectName(QStringLiteral("siteNameDialog.ok"));
        setStyleRole(ok, QStringLiteral("filled"));
        connect(ok, &QPushButton::clicked, this, [this, field] { close(field->text()); });
        buttons->addWidget(ok);
        column->addLayout(buttons);
        field->setFocus();
    }

private:
    QString m_title;
};

} // namespace

// Creates the widgets without their values; applyVideoSection() fills them from m_filter and must
// run after this. Each handler sets just the field it stands for in a fresh WebFilterChanges and
// hands that to change(). The names given to addSwitch() must match the ones applyVideoSection()
// looks up in m_switches, so rename them in both places.
void WebFilterScreen::buildVideoSection(QVBoxLayout *column)
{
    const S &s = currentCatalogue();
    QWidget *parent = column->parentWidget();
    addSwitch(column, QStringLiteral("video.strict"), s.videoYoutubeStrictRestricted(), s.videoStrictRestrictedExplainer(),
              [this](bool on) {
                  WebFilterChanges c;
                  c.youtubeStrict = on;
                  change(c);
              });
    addSwitch(column, QStringLiteral("video.shorts"), s.videoBlockYoutubeShorts(), s.videoShortsExplainer(), [this](bool on) {
        WebFilterChanges c;
        c.blockShorts = on;
        change(c);
    });
    // Icon and text share one parent widget, so applyVideoSection() can show or hide both through
    // m_accessibility.
    auto *warning = new QWidget(parent);
    warning->setObjectName(QStringLiteral("video.accessibility"));
    auto *warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(0, 4, 0, 4);
    auto *icon = new QLabel(QStringLiteral("⚠"), warning);
    setStyleRole(icon, QStringLiteral("error glyphSmall"));
    icon->setAlignment(Qt::AlignTop);
    warningRow->addWidget(icon);
    auto *warningText = new QLabel(s.videoAndroidNoAccessibility(), warning);
    warningText->setWordWrap(true);
    setStyleRole(warningText, QStringLiteral("error"));
    warningRow->addWidget(warningText, 1);
    m_accessibility = warning;
    column->addWidget(warning);
    addSwitch(column, QStringLiteral("video.fb"), s.rulesBlockFacebookVideos(), s.rulesFacebookVideosExplainer(),
              [this](bool on) {
                  WebFilterChanges c;
                  c.blockFbVideo = on;
                  change(c);
              });
    addSwitch(column, QStringLiteral("video.zalo"), s.rulesBlockZaloVideos(), s.rulesZaloVideosExplainer(), [this](bool on) {
        WebFilterChanges c;
        c.blockZaloMedia = on;
        change(c);
    });

    column->addWidget(new SectionHeader(s.videoYoutubeChannels(), parent));
    auto *note = new QLabel(s.videoChannelBlockExplainer(), parent);
    note->setWordWrap(true);
    setStyleRole(note, QStringLiteral("secondary note"));
    column->addWidget(note);
    column->addSpacing(8);
    auto *row = new QHBoxLayout;
    // Kept as a member because addVideoChannel(), reached from both Enter and the add button,
    // reads the text from it and clears it.
    m_channelField = new QLineEdit(parent);
    m_channelField->setObjectName(QStringLiteral("video.channelField"));
    m_channelField->setPlaceholderText(s.videoChannelHint());
    connect(m_channelField, &QLineEdit::returnPressed, this, [this] { addVideoChannel(); });
    row->addWidget(m_channelField, 1);
    auto *add = new QPushButton(QStringLiteral("+ ") + s.commonAdd(), parent);
    add->setObjectName(QStringLiteral("video.addChannel"));
    setStyleRole(add, QStringLiteral("outlined"));
    connect(add, &QPushButton::clicked, this, [this] { addVideoChannel(); });
    row->addWidget(add);
    column->addLayout(row);
    m_channels = new ChipFlow(QStringLiteral("video.channel."), true, 6, parent);
    connect(m_channels, &ChipFlow::chipDeleted, this, [this](const QString &channel) {
        // The change carries the whole new list, not the removed entry: with channels A and B,
        // deleting A passes on just B. Deleting B next passes on an empty list, and
        // applyVideoSection() then disables the allow-only switch.
        QStringList channels = m_filter.youtubeChannels;
        channels.removeAll(channel);
        WebFilterChanges c;
        c.youtubeChannels = channels;
        change(c);
    });
    column->addWidget(m_channels);
    addSwitch(column, QStringLiteral("video.channelsAllowOnly"), s.videoOnlyAllowThese(), s.videoAllowListExplainer(),
              [this](bool on) {
                  WebFilterChanges c;
                  c.youtubeChannelsAllowOnly = on;
                  change(c);
              });

    addSwitch(column, QStringLiteral("webFilter.otherBrowsers"), s.webFilterBlockBrowsersVpns(), s.rulesBlockBrowsersExplainer(),
              [this](bool on) {
                  WebFilterChanges c;
                  c.blockOtherBrowsers = on;
                  change(c);
              });
}

// Brings the video widgets in line with m_filter and the device's present status. It uses the
// switches and m_accessibility directly, so buildVideoSection() must have run before.
void WebFilterScreen::applyVideoSection()
{
    const WebFilterSettings &f = m_filter;
    const auto setSwitch = [this](const QString &name, bool on, bool enabled) {
        QAbstractButton *toggle = m_switches.value(name);
        // setChecked() emits toggled when the state changes. Blocking it until the lambda returns
        // keeps a refresh from coming back through the handler as if the user had flipped the
        // switch. Strict mode shows why: with youtubeStrict true and safe search off the switch is
        // set to off, and an unblocked signal could store that false over the kept value.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
        toggle->setEnabled(enabled);
    };
    // Strict mode rides on safe search: off and fixed while that is off,
    // the stored value kept.
    setSwitch(QStringLiteral("video.strict"), f.forceSafeSearch && f.youtubeStrict, f.forceSafeSearch);
    setSwitch(QStringLiteral("video.shorts"), f.blockShorts, true);
    setSwitch(QStringLiteral("video.fb"), f.blockFbVideo, true);
    setSwitch(QStringLiteral("video.zalo"), f.blockZaloMedia, true);
    // With no channels listed the switch can't be flipped, but unlike strict mode it still shows
    // the stored flag.
    setSwitch(QStringLiteral("video.channelsAllowOnly"), f.youtubeChannelsAllowOnly, !f.youtubeChannels.isEmpty());
    // Looked up on each call, so the warning follows the device's current status while the edits
    // stay in m_filter.
    const ChildDevice &d = device();
    const bool accessibilityMissing = d.status.warnings.contains(QStringLiteral("accessibilityOff"))
        || d.status.warnings.contains(QStringLiteral("accessibilityLite"));
    // Shown just for Android, and only while shorts are blocked or a channel is listed; the
    // Facebook and Zalo switches don't count. For example, with "accessibilityLite" reported,
    // shorts allowed and one channel listed, the warning shows; deleting that channel hides it.
    m_accessibility->setVisible(d.platform == DevicePlatform::android && accessibilityMissing
                                && (f.blockShorts || !f.youtubeChannels.isEmpty()));
    // Both parts of a chip hold the stored channel text, and the chipDeleted handler removes
    // entries by comparing against that same text.
    QList<ChipFlow::Chip> chips;
    for (const QString &channel : f.youtubeChannels)
        chips.append({channel, channel});
    m_channels->setChips(chips);
}

// Adds the channel in the field to the edited filter, from either Enter or the add button. Nothing
// is sent here; the result goes to change() like any switch.
void WebFilterScreen::addVideoChannel()
{
    const std::optional<QString> channel = parseVideoChannel(m_channelField->text());
    if (!channel) {
        // Returns before the field is cleared, so the rejected text stays there to be corrected.
        showSnackBar(this, currentCatalogue().videoInvalidChannelLink(), 4000);
        return;
    }
    QStringList channels = m_filter.youtubeChannels;
    // A channel already listed isn't added twice, but the rest still runs: the field is cleared
    // and the filter is switched on.
    if (!channels.contains(*channel))
        channels.append(*channel);
    WebFilterChanges c;
    c.youtubeChannels = channels;
    // Adding a channel also turns the web filter on, whereas deleting one leaves that setting
    // alone.
    c.enabled = true;
    m_channelField->clear();
    change(c);
}

// Returns nullopt when the dialog gave no value, else the text exactly as typed. That text may be
// empty or not a site at all, so callers must check it.
QCoro::Task<std::optional<QString>> WebFilterScreen::promptSiteName()
{
    const QVariant result = co_await showAppDialog(this, new SiteNameDialog(currentCatalogue().webSiteHoursSet()));
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toString();
}
