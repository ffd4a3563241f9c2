/*
 * Runs two sheets of the same build, one for a member's features and one for the scope. Each keeps
 * its choice in a member; its chooser reports a change through a callback, which stores the value
 * and swaps in a new chooser drawn from it, leaving the rest of the sheet alone. Save refuses an
 * empty choice by the same swap, with the error flag set, or closes with a result record. The ask
 * functions open a sheet, await that record and unpack it.
 */
#include "app/family/member_access_sheets.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/live_frame_sender.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigation_kit.h"
#include "app/family/access_scope_chooser.h"
#include "app/kit/screen_texts.h"
#include "app/kit/vertical_scroll_area.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Title, optional subtitle, the chooser, and the full-width Save button,
// in a column that scrolls.
QScrollArea *buildAccessSheet(QWidget *body, const QString &title, const QString &subtitle, QWidget *chooser,
                              std::function<void()> onSave)
{
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);
    auto *heading = new QLabel(title, content);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    heading->setFont(currentTheme().heading3);
    heading->setWordWrap(true);
    column->addWidget(heading);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, content);
        sub->setObjectName(QStringLiteral("sheetSubtitle"));
        sub->setProperty("kind", "secondary");
        column->addWidget(sub);
    }
    // The chooser arrives without a parent; the layout makes it a child of the content, where
    // replaceChooser later finds its place.
    column->addWidget(chooser);
    auto *save = new QPushButton(currentCatalogue().commonSave(), content);
    save->setObjectName(QStringLiteral("sheetSave"));
    save->setProperty("kind", "filled");
    save->setMinimumHeight(50);
    // Bound to `content`, so the handler is dropped together with the sheet's widgets.
    QObject::connect(save, &QPushButton::clicked, content, [onSave = std::move(onSave)] { onSave(); });
    column->addWidget(save);
    column->addStretch(1);
    QScrollArea *scroll = verticalScrollArea(content, body);
    outer->addWidget(scroll);
    return scroll;
}

// Puts a new chooser where the old one stands; the rest of the sheet, and
// so how far it is scrolled, stays. With `errorName`, the error line of
// that name is scrolled into view once the new chooser is laid out.
QWidget *replaceChooser(QWidget *old, QWidget *chooser, QPointer<QScrollArea> scroll, const QString &errorName)
{
    QWidget *parent = old->parentWidget();
    chooser->setParent(parent);
    // replaceWidget hands back the layout item of the old chooser, which the caller must free.
    // Deleting it does not delete the widget.
    delete parent->layout()->replaceWidget(old, chooser);
    chooser->show();
    // The old chooser may be running the handler that asked for this: it
    // leaves the sheet now and goes later.
    old->hide();
    // Without a parent the old chooser is no longer found by searches in the sheet, and
    // deleteLater keeps it alive until its handler has returned.
    old->setParent(nullptr);
    old->deleteLater();
    if (!errorName.isEmpty()) {
        QPointer<QWidget> held(chooser);
        // Waits for the event loop, when the new rows are in place. With the chooser as context,
        // the call is dropped if another swap has deleted it by then.
        QTimer::singleShot(0, chooser, [held, scroll, errorName] {
            // The new rows' places are known once the layouts have run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QWidget *error = held ? held->findChild<QWidget *>(errorName) : nullptr;
            if (!scroll || !error || !scroll->widget())
                return;
            // Up or down only: the sheet keeps its sideways place.
            const int margin = 16;
            // Measured within the scrolled content, the same scale as the bar's value.
            const int top = error->mapTo(scroll->widget(), QPoint(0, 0)).y();
            const int bottom = top + error->height();
            QScrollBar *bar = scroll->verticalScrollBar();
            const int view = scroll->viewport()->height();
            // Scrolls no further than needed. With a view of 500 at value 0, an error from 600 to
            // 620 gives 620 + 16 - 500 = 136. With the bar at 200 and an error from 40 to 60, the
            // second branch sets 24. The bar clamps values outside its range.
            if (bottom + margin > bar->value() + view)
                bar->setValue(bottom + margin - view);
            else if (top - margin < bar->value())
                bar->setValue(top - margin);
        });
    }
    return chooser;
}

SheetOptions accessSheetOptions()
{
    SheetOptions options;
    options.scrollControlled = true;
    options.useSafeArea = true;
    return options;
}

} // namespace

MemberFeaturesSheet::MemberFeaturesSheet(QString subtitle, FeatureSelection initial, QWidget *parent)
    : Screen(parent), m_subtitle(std::move(subtitle)), m_features(std::move(initial))
{
    setObjectName(QStringLiteral("memberFeaturesSheet"));
    setPresentation(Presentation::sheet);
}

// Draws the current m_features and m_showError, so both must be set before the call. The callback
// calls this method again, and m_chooser must take the replacement, since the old chooser is on
// its way out.
QWidget *MemberFeaturesSheet::makeChooser()
{
    return new FeatureScopeChooser(
        m_features,
        [this](FeatureSelection next) {
            m_features = std::move(next);
            m_showError = false;
            m_chooser = replaceChooser(m_chooser, makeChooser(), m_scroll, {});
        },
        m_showError);
}

void MemberFeaturesSheet::setupContent()
{
    m_chooser = makeChooser();
    m_scroll = buildAccessSheet(body(), memberScopeText(QStringLiteral("title")), m_subtitle, m_chooser, [this] { save(); });
}

void MemberFeaturesSheet::save()
{
    // None means all features and is accepted; a set that is present but empty is refused.
    if (m_features && m_features->empty()) {
        // Refused in place, the error line brought into view.
        m_showError = true;
        m_chooser = replaceChooser(m_chooser, makeChooser(), m_scroll, QStringLiteral("featuresError"));
        return;
    }
    close(QVariant::fromValue(FeaturesSheetResult{m_features}));
}

MemberScopeSheet::MemberScopeSheet(QList<ChildDevice> devices, std::optional<AccessScope> initial, QString subtitle,
                                   QWidget *parent)
    : Screen(parent), m_devices(std::move(devices)), m_scope(std::move(initial)), m_subtitle(std::move(subtitle))
{
    setObjectName(QStringLiteral("memberScopeSheet"));
    setPresentation(Presentation::sheet);
}

// Works as in the features sheet: set m_scope and m_showError first, then swap. No error name is
// passed on a change, so the sheet does not scroll under the user's hand.
QWidget *MemberScopeSheet::makeChooser()
{
    return new AccessScopeChooser(
        m_devices, m_scope,
        [this](std::optional<AccessScope> next) {
            m_scope = std::move(next);
            m_showError = false;
            m_chooser = replaceChooser(m_chooser, makeChooser(), m_scroll, {});
        },
        m_showError);
}

void MemberScopeSheet::setupContent()
{
    m_chooser = makeChooser();
    m_scroll = buildAccessSheet(body(), currentCatalogue().familyScopeQuestion(), m_subtitle, m_chooser, [this] { save(); });
}

void MemberScopeSheet::save()
{
    // No scope means no limit and passes. A scope needs at least one child or one device; a
    // refusal leaves the sheet open with the choice kept.
    if (m_scope && m_scope->children.isEmpty() && m_scope->devices.isEmpty()) {
        m_showError = true;
        m_chooser = replaceChooser(m_chooser, makeChooser(), m_scroll, QStringLiteral("scopeError"));
        return;
    }
    close(QVariant::fromValue(ScopeSheetResult{m_scope}));
}

QCoro::Task<std::optional<FeaturesSheetResult>> askMemberFeatures(QWidget *context, QString subtitle,
                                                                  FeatureSelection initial)
{
    const QVariant result =
        co_await showModalSheet(context, new MemberFeaturesSheet(std::move(subtitle), std::move(initial)), accessSheetOptions());
    std::optional<FeaturesSheetResult> chosen;
    // Tells a dismissed sheet, whose result does not convert, from a saved one, whose record may
    // itself hold none.
    if (result.canConvert<FeaturesSheetResult>())
        chosen = result.value<FeaturesSheetResult>();
    co_return chosen;
}

QCoro::Task<std::optional<ScopeSheetResult>> askMemberScope(QWidget *context, QList<ChildDevice> devices,
                                                            std::optional<AccessScope> initial, QString subtitle)
{
    const QVariant result = co_await showModalSheet(
        context, new MemberScopeSheet(std::move(devices), std::move(initial), std::move(subtitle)), accessSheetOptions());
    std::optional<ScopeSheetResult> chosen;
    if (result.canConvert<ScopeSheetResult>())
        chosen = result.value<ScopeSheetResult>();
    co_return chosen;
}

QList<ChildDevice> memberScopeCandidates(const FamilyStore &store)
{
    // A separate list, so later changes in the store do not alter what an open sheet offers.
    QList<ChildDevice> own;
    for (const ChildDevice &device : store.state().devices) {
        if (!isInOtherFamily(store.state(), device))
            own.append(device);
    }
    return own;
}
