// The web filter page over the family double: what the parent sees after
// each control, and the policy bodies that reach the device.
#include "app/kit/busy_action_button.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/ios_limits_text.h"
#include "app/rules/slot_editor_hook.h"
#include "app/rules/web_filter_screen.h"
#include "app/service/family_store.h"
#include "tests/rules/rules_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Both ids have to be among the devices the double starts with, since tests open pages on them
// without adding a device first.
const QString kPc = QStringLiteral("dev-pc-minh");
const QString kPhone = QStringLiteral("dev-phone-lan");

// Builds an iPhone whose filter is on and already blocks tiktok.com. The siteApps flag changes
// only the reported feature list, so two such phones differ in nothing else a test compares.
QJsonObject iphone(const QString &id, bool siteApps)
{
    QJsonArray features;
    if (siteApps)
        features.append("siteApps");
    return {{"id", id},
            {"name", "Lan's iPhone"},
            {"childName", "Lan"},
            {"platform", "ios"},
            {"familyId", "fam-nguyen"},
            {"policy", QJsonObject{{"web", QJsonObject{{"enabled", true}, {"blockList", QJsonArray{"tiktok.com"}}}}}},
            {"status", QJsonObject{{"lastSeen", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                   {"features", features}}}};
}

} // namespace

class TestWebFilterScreen : public QObject {
    Q_OBJECT

private:
    // One fixture serves the whole run: built in initTestCase(), put back to its start by init()
    // before each test function.
    std::unique_ptr<RulesFixture> f;
    // Turns null when the page is deleted, which is how the save tests see that the page has
    // closed.
    QPointer<WebFilterScreen> page;
    // What the next slot editor yields (none: closed without a result).
    std::optional<SlotEditorResult> editorResult;
    // Requests in the order the page made them, so last() is the one from the latest click.
    QList<SlotEditorRequest> editorRequests;

    // Yields null when the opened editor is not a WebFilterScreen, so QVERIFY(open()) ends the
    // test before page is used. Changes meant to be the page's starting state must be pushed
    // before this call.
    WebFilterScreen *open(const QString &deviceId = kPc)
    {
        page = qobject_cast<WebFilterScreen *>(f->openEditor(QStringLiteral("webFilter"), deviceId));
        return page;
    }
    QLineEdit *field(const QString &name) const { return f->find<QLineEdit>(name); }
    // setText() replaces the whole text and emits textChanged but not textEdited, so the page gets
    // no key events from this.
    void typeSite(const QString &text)
    {
        QLineEdit *site = field("webFilter.siteField");
        site->setText(text);
    }
    bool shown(const QString &name) const { return f->find<QWidget>(name) != nullptr; }
    // False for a missing button as well as an unchecked one, so a negative check needs the
    // button's presence shown separately.
    bool checked(const QString &name) const
    {
        auto *b = f->find<QAbstractButton>(name);
        return b && b->isChecked();
    }
    // True means only that the click was sent. The save runs on asynchronously, so callers wait
    // for the PUT, the snack or the page's closing.
    bool save()
    {
        auto *button = f->find<BusyActionButton>("webFilter.save");
        if (!button)
            return false;
        // The click goes to the inner button, which is the child that takes it, not to the
        // BusyActionButton around it.
        QTest::mouseClick(button->findChild<QAbstractButton *>("busyActionLabel"), Qt::LeftButton);
        return true;
    }
    // Gives an empty object when nothing was sent, so reading it means little until the number of
    // PUTs has been checked.
    QJsonObject lastPut(const QString &deviceId = kPc) const
    {
        const QList<QJsonObject> puts = f->puts(deviceId);
        return puts.isEmpty() ? QJsonObject{} : puts.last();
    }
    QJsonObject lastWeb(const QString &deviceId = kPc) const { return lastPut(deviceId).value("web").toObject(); }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<RulesFixture>();
        // A failure here makes Qt Test skip the test functions, so they can use f without a check.
        QVERIFY(f->isValid());
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        // This is the fixture's own reset(), called through the pointer. f.reset() in
        // cleanupTestCase() destroys the fixture instead.
        QVERIFY(f->reset());
        editorResult.reset();
        editorRequests.clear();
        // Stands in for the slot editor: it notes the request and answers at once with
        // editorResult. The value is read when the page opens the editor, so a test has to set it
        // before the click.
        setSlotEditorOpener([this](QWidget *, const SlotEditorRequest &request) -> QCoro::Task<std::optional<SlotEditorResult>> {
            editorRequests.append(request);
            co_return editorResult;
        });
    }
    void cleanup()
    {
        // The opener holds this test object and is taken out before the page goes. Deleting page
        // does nothing if it has already closed itself, and leaves the pointer null for the next
        // test.
        setSlotEditorOpener({});
        delete page;
    }

    // A site is on one list at a time: blocking takes it off the allow list and the other way
    // round. Blocking also switches the filter on, while allowing leaves the switch as it was.
    void blockAndAllowMoveASite()
    {
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) {
            QJsonObject web = p.value("web").toObject();
            web.insert("enabled", false);
            web.insert("allowList", QJsonArray{"games.example"});
            p.insert("web", web);
        }));
        QVERIFY(open());
        typeSite("https://WWW.Games.Example/play");
        QVERIFY(f->click("webFilter.block"));
        QCOMPARE(page->filter().blockList, QStringList{"games.example"});
        QVERIFY(page->filter().allowList.isEmpty());
        QVERIFY(page->filter().enabled);
        QVERIFY(checked("webFilter.enabled"));
        QVERIFY(shown("webFilter.blocked.games.example"));
        QVERIFY(field("webFilter.siteField")->text().isEmpty());

        // Switched off by hand so that the allow step below can show it does not switch the filter
        // back on.
        QVERIFY(f->click("webFilter.enabled"));
        QVERIFY(!page->filter().enabled);
        typeSite("games.example");
        QVERIFY(f->click("webFilter.allow"));
        QCOMPARE(page->filter().allowList, QStringList{"games.example"});
        QVERIFY(page->filter().blockList.isEmpty());
        QVERIFY(!page->filter().enabled);
        QVERIFY(shown("webFilter.allowed.games.example"));
        QCOMPARE(f->find<QLabel>("webFilter.allowListTitle")->text(), currentCatalogue().rulesAllow());
    }

    // Texts that yield no site: a host without a dot, nothing at all, and a scheme with no host
    // after it.
    void unusableSiteIsIgnored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no dot") << "localhost";
        QTest::newRow("empty") << "";
        QTest::newRow("only a scheme") << "https://";
    }
    void unusableSiteIsIgnored()
    {
        QFETCH(QString, typed);
        QVERIFY(open());
        const WebFilterSettings before = page->filter();
        // A refused text stays in the field, whereas an accepted site empties it. Typing again for
        // each button keeps the two rounds independent.
        for (const char *button : {"webFilter.block", "webFilter.allow"}) {
            typeSite(typed);
            QVERIFY(f->click(button));
            QCOMPARE(page->filter(), before);
            QCOMPARE(field("webFilter.siteField")->text(), typed);
        }
        typeSite(typed);
        QVERIFY(f->click("webFilter.addLimit"));
        // That something does not happen can't be polled for, so the wait gives an editor time to
        // open before the list is checked.
        QTest::qWait(50);
        // With an empty field the same button asks for the site in a dialog, which
        // promptAsksForASiteWhenTheFieldIsEmpty() covers.
        if (!typed.isEmpty())
            QVERIFY(editorRequests.isEmpty());
        QCOMPARE(page->filter(), before);
    }

    void suggestionChips()
    {
        QVERIFY(open());
        QVERIFY(shown("webFilter.suggest.youtube.com"));
        QVERIFY(shown("webFilter.suggest.zalo.me"));
        // A block suggestion acts at once and its chip goes away, since the site is now on a list.
        // The other chips stay.
        QVERIFY(f->click("webFilter.suggest.youtube.com"));
        QCOMPARE(page->filter().blockList, QStringList{"youtube.com"});
        QVERIFY(!shown("webFilter.suggest.youtube.com"));
        QVERIFY(shown("webFilter.suggest.facebook.com"));

        QVERIFY(shown("webFilter.limitSuggest.tiktok.com"));
        // A limit of 30 with no allowed times. The limit chip passes through the editor, so its
        // row appears only after the result comes back, hence the QTRY below.
        editorResult = SlotEditorResult{30, {}};
        QVERIFY(f->click("webFilter.limitSuggest.tiktok.com"));
        QTRY_VERIFY(shown("webFilter.site.tiktok.com"));
        QVERIFY(!shown("webFilter.limitSuggest.tiktok.com"));
        QCOMPARE(editorRequests.last().name, QStringLiteral("tiktok.com"));
    }

    // Giving a site a limit or allowed times removes it from the block and allow lists and
    // switches the filter on. The policy starts with video.example on both lists and the filter
    // off, so each of these effects is visible.
    void siteLimitTakesTheSiteOffBothLists()
    {
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) {
            QJsonObject web = p.value("web").toObject();
            web.insert("enabled", false);
            web.insert("blockList", QJsonArray{"video.example"});
            web.insert("allowList", QJsonArray{"video.example", "school.example"});
            web.insert("siteLimits", QJsonObject{{"both.example", 20}});
            web.insert("siteWindows", QJsonObject{{"both.example", QJsonArray{QJsonObject{
                                                      {"days", QJsonArray{1, 2}}, {"start", "19:00"}, {"end", "20:00"}}}}});
            p.insert("web", web);
        }));
        QVERIFY(open());
        // A site with a limit and allowed times has one row.
        QCOMPARE(page->findChildren<QAbstractButton *>("webFilter.site.both.example").size(), 1);

        // TimeOfDay counts minutes from midnight: 18 * 60 is 1080, or 18:00, and 20 * 60 is 1200,
        // or 20:00.
        ScheduleSlot evening{{6, 7}, TimeOfDay{18 * 60}, TimeOfDay{20 * 60}};
        // No limit, only allowed times, so the new row has to come from siteWindows alone.
        editorResult = SlotEditorResult{std::nullopt, {evening}};
        typeSite("Video.Example");
        QVERIFY(f->click("webFilter.addLimit"));
        QTRY_VERIFY(shown("webFilter.site.video.example"));
        QVERIFY(page->filter().blockList.isEmpty());
        QCOMPARE(page->filter().allowList, QStringList{"school.example"});
        QVERIFY(page->filter().enabled);
        QVERIFY(field("webFilter.siteField")->text().isEmpty());
        QCOMPARE(page->filter().siteWindows.value("video.example"), QList<ScheduleSlot>{evening});

        // Clearing both removes the row and puts the site on no list.
        editorResult = SlotEditorResult{std::nullopt, {}};
        // Clicking an existing row opens the editor again for that site. A result with neither
        // limit nor times deletes the entry, unlike no result at all.
        QVERIFY(f->click("webFilter.site.video.example"));
        QTRY_VERIFY(!shown("webFilter.site.video.example"));
        QVERIFY(!page->filter().blockList.contains("video.example"));
        QVERIFY(!page->filter().allowList.contains("video.example"));
        QVERIFY(!page->filter().siteWindows.contains("video.example"));

        // The editor closed without a result changes nothing.
        editorResult.reset();
        const WebFilterSettings before = page->filter();
        QVERIFY(f->click("webFilter.site.both.example"));
        QTest::qWait(50);
        QCOMPARE(page->filter(), before);
        // The request carries what the site has now, the limit of 20 and its one window. It also
        // proves that the editor did open, so the unchanged filter is not due to a missed click.
        QCOMPARE(editorRequests.last().limit, std::optional<int>(20));
        QCOMPARE(editorRequests.last().slots.size(), 1);

        // Deleting a row clears both maps without the editor, so the checks can follow directly
        // with no wait.
        QVERIFY(f->click("webFilter.site.both.example.delete"));
        QVERIFY(!page->filter().siteLimits.contains("both.example"));
        QVERIFY(!page->filter().siteWindows.contains("both.example"));
    }

    void promptAsksForASiteWhenTheFieldIsEmpty()
    {
        QVERIFY(open());
        // Set before the first click because the editor opens right after the dialog's OK, with no
        // step between them for the test.
        editorResult = SlotEditorResult{45, {}};
        QVERIFY(f->click("webFilter.addLimit"));
        QTRY_VERIFY(f->find<QLineEdit>("siteNameDialog.field"));
        f->find<QLineEdit>("siteNameDialog.field")->setText("news.example");
        QVERIFY(f->click("siteNameDialog.ok"));
        QTRY_COMPARE(page->filter().siteLimits.value("news.example"), 45);
    }

    // Each fixed level says on hover what it blocks; custom names its chips.
    void levelsSayWhatTheyBlock_data()
    {
        // The tips are written out in English, so these rows hold only while the current catalogue
        // is the English one.
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("tip");
        QTest::newRow("light") << "light" << "Light: blocks adult websites";
        QTest::newRow("moderate") << "moderate" << "Moderate: blocks adult websites, gambling, online games";
        QTest::newRow("strict") << "strict" << "Strict: also blocks social networks and video";
        QTest::newRow("custom") << "custom" << "";
    }
    void levelsSayWhatTheyBlock()
    {
        QFETCH(QString, level);
        QFETCH(QString, tip);
        QVERIFY(open());
        auto *radio = f->find<QAbstractButton>("webFilter.level." + level);
        QVERIFY(radio);
        QCOMPARE(radio->toolTip(), tip);
    }

    // Allow-only is a flag beside the level, not a level itself. Choosing it keeps the level
    // stored, strict here, and choosing a level clears the flag but keeps the allow list.
    void allowOnlyAndLevelsKeepEachOther()
    {
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) {
            QJsonObject web = p.value("web").toObject();
            web.insert("level", "strict");
            // An empty allow list brings up the "empty" wording first. After school.example is
            // added, the same label names the site.
            web.insert("allowList", QJsonArray{});
            p.insert("web", web);
        }));
        QVERIFY(open());
        QVERIFY(checked("webFilter.level.strict"));
        QVERIFY(shown("webFilter.categories"));
        QVERIFY(f->find<QLabel>("webFilter.categories")->text().contains("Social networks"));

        QVERIFY(f->click("webFilter.level.allowOnly"));
        QVERIFY(page->filter().allowOnly);
        QVERIFY(page->filter().level == WebFilterLevel::strict);
        QCOMPARE(f->find<QLabel>("webFilter.allowOnlyText")->text(), allowOnlyText("empty"));
        QVERIFY(shown("webFilter.allowOnlyNote"));
        f->shoot("web-filter-allow-only-empty");
        QVERIFY(!shown("webFilter.categories"));
        typeSite("school.example");
        QVERIFY(f->click("webFilter.allow"));
        QCOMPARE(f->find<QLabel>("webFilter.allowOnlyText")->text(), QStringLiteral("Allowed only: school.example"));
        QCOMPARE(f->find<QLabel>("webFilter.allowListTitle")->text(), allowOnlyText("listTitle"));

        QVERIFY(f->click("webFilter.level.custom"));
        QVERIFY(!page->filter().allowOnly);
        QVERIFY(page->filter().level == WebFilterLevel::custom);
        QCOMPARE(page->filter().allowList, QStringList{"school.example"});
        QVERIFY(shown("webFilter.cat.social"));
        // Each click toggles one category: social on, video on, social off, which leaves only
        // video.
        QVERIFY(f->click("webFilter.cat.social"));
        QVERIFY(f->click("webFilter.cat.video"));
        QVERIFY(f->click("webFilter.cat.social"));
        QCOMPARE(page->filter().customCategories, std::set<QString>{"video"});
        QVERIFY(checked("webFilter.cat.video"));
        QVERIFY(!checked("webFilter.cat.social"));
        QVERIFY(f->click("webFilter.cat.adult"));
        // The chip's look comes from its "kind" property, separate from isChecked(), so it is
        // checked on its own.
        QCOMPARE(f->find<QWidget>("webFilter.cat.adult")->property("kind").toString(), QStringLiteral("pill on"));
        f->shoot("web-filter-custom-categories");
    }

    void iphoneNotes_data()
    {
        QTest::addColumn<bool>("ios");
        // The computer row's value is not used, because the wording that depends on it is compared
        // only for iPhones.
        QTest::addColumn<bool>("siteApps");
        QTest::newRow("computer") << false << false;
        QTest::newRow("iPhone with siteApps") << true << true;
        QTest::newRow("iPhone without siteApps") << true << false;
    }
    void iphoneNotes()
    {
        QFETCH(bool, ios);
        QFETCH(bool, siteApps);
        QString id = kPc;
        if (ios) {
            id = QStringLiteral("dev-iphone-lan");
            // The phone must be known before open() is called with its id.
            QVERIFY(f->addDevice(iphone(id, siteApps)));
        }
        QVERIFY(open(id));
        QCOMPARE(shown("webFilter.pathNote"), ios);
        QCOMPARE(shown("webFilter.siteTimeNote"), ios);
        // The iPhone's policy already blocks tiktok.com. Blocking it here as well puts the
        // computer in the same state, so the note's presence differs by platform alone.
        typeSite("tiktok.com");
        QVERIFY(f->click("webFilter.block"));
        QCOMPARE(shown("webFilter.siteAppsNote"), ios);
        if (ios) {
            QCOMPARE(f->find<QLabel>("webFilter.siteAppsNote.text")->text(),
                     iosLimitsText(siteApps ? "siteAppsNote" : "siteAppsOld"));
            QCOMPARE(f->find<QLabel>("webFilter.pathNote.text")->text(), iosLimitsText("pathNote"));
        }
    }

    // Saving replaces only "web" of the policy as the app state holds it
    // then: a quick block lifted meanwhile stays lifted.
    void saveKeepsWhatChangedMeanwhile()
    {
        // Pushed before the page opens, so the page starts from a policy that still has the quick
        // block. A save that sent back that early copy would restore it.
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) {
            p.insert("quickBlock", QJsonObject{{"noInternet", true}, {"noGames", false}});
        }));
        QVERIFY(f->store->state().device(kPc)->policy.quickBlock.has_value());
        QVERIFY(open());
        typeSite("games.example");
        QVERIFY(f->click("webFilter.block"));
        // What the panel's "Unblock Internet" does: the quick block lifted.
        ChildDevice lifted = *f->store->state().device(kPc);
        lifted.policy.quickBlock.reset();
        f->store->upsertDevice(lifted);
        // Another parent meanwhile sets a daily limit.
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) {
            // Removed here too, so that the policy being pushed does not bring the quick block
            // back into the store.
            p.remove("quickBlock");
            p.insert("dailyLimitMin", 45);
        }));
        QVERIFY(save());
        QTRY_COMPARE(f->puts(kPc).size(), 1);
        const QJsonObject body = lastPut();
        // The body may leave the key out or send null; both count as lifted.
        QVERIFY(!body.contains("quickBlock") || body.value("quickBlock").isNull());
        QCOMPARE(body.value("dailyLimitMin").toInt(), 45);
        QCOMPARE(RulesFixture::texts(body.value("web").toObject().value("blockList")), QStringList{"games.example"});
        QTRY_VERIFY(!page);
        QCOMPARE(f->snackText(), currentCatalogue().commonSavedDeviceUpdates());
    }

    // On a wide window the dialog-style page takes the window's height
    // rather than a default size that hides most sections.
    void opensAsTallAsTheWindow()
    {
        f->root->resize(1200, 792);
        QVERIFY(open());
        // The least height accepted is 792 - 48 - 16 = 728. The check is retried because layout
        // settles only as events are processed.
        QTRY_VERIFY2(page->height() >= 792 - 2 * 24 - 16, qPrintable(QString::number(page->height())));
        // The window belongs to the shared fixture, so its size would otherwise carry over to
        // later test functions.
        f->root->resize(1000, 760);
    }

    void doubleClickSendsOnePut()
    {
        QVERIFY(open());
        QVERIFY(f->click("webFilter.safeSearch"));
        auto *button = f->find<BusyActionButton>("webFilter.save")->findChild<QAbstractButton *>("busyActionLabel");
        // No wait between the two clicks: the second arrives while the first save is still under
        // way and must not start another.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!page);
        // Leaves time for a second PUT to arrive, as counting right after the page closes could
        // miss it.
        QTest::qWait(100);
        QCOMPARE(f->puts(kPc).size(), 1);
        QCOMPARE(lastWeb().value("forceSafeSearch").toBool(), false);
    }

    void refusedSaveKeepsThePage()
    {
        QVERIFY(open());
        // Set after the page is open, so that the refusal meets the save.
        f->player->setMode(ChildDevicePlayer::Mode::refuse);
        QVERIFY(f->click("webFilter.enabled"));
        QVERIFY(save());
        // The double's refusal carries its own words, which the parent reads.
        QTRY_COMPARE(f->snackText(), QStringLiteral("The device refused the command."));
        QVERIFY(page);
        QVERIFY(page->isVisible());
        // The parent's unsaved change is still on the page, ready for another try.
        QVERIFY(!page->filter().enabled);
        // The device refused: the double still holds the filter on.
        QVERIFY(f->service->state().device(kPc).value("policy").toObject().value("web").toObject().value("enabled").toBool());
    }

    // Video section.
    void channelField()
    {
        QVERIFY(open());
        QLineEdit *channel = field("video.channelField");
        // A link to a video names no channel, so it is refused with a message. The field keeps the
        // text exactly as typed, spaces included.
        channel->setText("  youtube.com/watch?v=abc ");
        QVERIFY(f->click("video.addChannel"));
        QTRY_COMPARE(f->snackText(), currentCatalogue().videoInvalidChannelLink());
        QCOMPARE(channel->text(), QStringLiteral("  youtube.com/watch?v=abc "));
        QVERIFY(page->filter().youtubeChannels.isEmpty());
        // Allowing only listed channels can't be chosen while the list is empty.
        QVERIFY(!f->find<QAbstractButton>("video.channelsAllowOnly")->isEnabled());

        channel->setText(" @Kids.Channel ");
        // Return in the field adds the channel just as the button does. " @Kids.Channel " is
        // trimmed and lowercased to @kids.channel.
        QTest::keyClick(channel, Qt::Key_Return);
        QCOMPARE(page->filter().youtubeChannels, QStringList{"@kids.channel"});
        QVERIFY(shown("video.channel.@kids.channel"));
        QVERIFY(f->find<QAbstractButton>("video.channelsAllowOnly")->isEnabled());

        QVERIFY(f->click("webFilter.enabled"));
        QVERIFY(!page->filter().enabled);
        // This link reduces to the handle already listed, so the list keeps one entry. The
        // duplicate still switches the filter on and empties the field, as a new channel would.
        channel->setText("https://m.youtube.com/@KIDS.channel/videos");
        QVERIFY(f->click("video.addChannel"));
        QCOMPARE(page->filter().youtubeChannels, QStringList{"@kids.channel"});
        QVERIFY(page->filter().enabled);
        QVERIFY(channel->text().isEmpty());

        QVERIFY(f->click("video.channel.@kids.channel.delete"));
        QVERIFY(page->filter().youtubeChannels.isEmpty());
    }

    // Strict mode needs safe search. With safe search off the control shows unchecked and
    // disabled, but the filter keeps the parent's choice, which shows again once safe search is
    // back on.
    void strictModeFollowsSafeSearch()
    {
        QVERIFY(open());
        QVERIFY(f->click("video.strict"));
        QVERIFY(page->filter().youtubeStrict);
        QVERIFY(f->click("webFilter.safeSearch"));
        // This pointer is used across the next safe search click, so the page has to update the
        // same widget rather than build a new one.
        auto *strict = f->find<QAbstractButton>("video.strict");
        QVERIFY(!strict->isChecked());
        QVERIFY(!strict->isEnabled());
        QVERIFY(page->filter().youtubeStrict);
        QVERIFY(f->click("webFilter.safeSearch"));
        QVERIFY(strict->isChecked());
        QVERIFY(strict->isEnabled());
    }

    // The warning depends on platform and kind: either accessibility warning counts on Android,
    // another warning does not, and Windows shows none.
    void accessibilityWarning_data()
    {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("shown");
        QTest::newRow("android, off") << kPhone << "accessibilityOff" << true;
        QTest::newRow("android, lite") << kPhone << "accessibilityLite" << true;
        QTest::newRow("android, other warning") << kPhone << "batteryOptimization" << false;
        QTest::newRow("windows, off") << kPc << "accessibilityOff" << false;
    }
    void accessibilityWarning()
    {
        QFETCH(QString, deviceId);
        QFETCH(QString, warning);
        QFETCH(bool, shown);
        ChildDevice d = *f->store->state().device(deviceId);
        // Replaces the device's warnings in the store before the page opens, so the row's warning
        // is the only one.
        d.status.warnings = QStringList{warning};
        f->store->upsertDevice(d);
        QVERIFY(open(deviceId));
        // The warning stays away until a video control that needs it is used; the click on
        // video.shorts brings it up. this-> is needed because the fetched column hides the method.
        QVERIFY(!this->shown("video.accessibility"));
        QVERIFY(f->click("video.shorts"));
        QCOMPARE(this->shown("video.accessibility"), shown);
        // One row is enough for the picture. The tag is compared as text, so renaming that row
        // means changing it here too.
        if (shown && QByteArray(QTest::currentDataTag()) == "android, off") {
            RulesFixture::scrollTo(f->find<QWidget>("video.fb"));
            f->shoot("web-filter-video-accessibility");
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp, so moc's output has to be included below it.
QTEST_MAIN(TestWebFilterScreen)
#include "tst_web_filter_screen.moc"
