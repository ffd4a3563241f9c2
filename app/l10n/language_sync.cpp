#include "app/l10n/language_sync.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QScopeGuard>
#include <QTimer>

#include <utility>
#include <QWidget>

#include "app/l10n/current_catalogue.h"
#include "app/l10n/locale_name.h"
#include "app/l10n/lookup_catalogue.h"

namespace {

// The catalogue the widgets' locale loaded, kept while the language stays,
// and the roots waiting for the one scheduled re-texting. A root closed
// before it runs drops out without holding back the others. UI thread only.
struct LanguageScope {
    QString languageCode;
    std::shared_ptr<const S> catalogue;
    QList<QPointer<QWidget>> pendingRoots;
};

LanguageScope &scope()
{
    static LanguageScope instance;
    return instance;
}

QString supportedLanguageOf(const QLocale &locale)
{
    const QStringList &supported = supportedLanguageCodes();
    const QString own = LocaleName::of(locale).languageCode();
    if (supported.contains(own))
        return own;
    for (const QString &name : locale.uiLanguages()) {
        const QString code = LocaleName::parse(name).languageCode();
        if (supported.contains(code))
            return code;
    }
    return QStringLiteral("en");
}

void rebuildAfterLanguageChange()
{
    const QList<QPointer<QWidget>> roots = std::exchange(scope().pendingRoots, {});
    for (const QPointer<QWidget> &root : roots) {
        if (root)
            markSubtreeForRebuild(root);
    }
}

class LocaleWatcher : public QObject {
public:
    explicit LocaleWatcher(QWidget *root) : QObject(root), m_root(root) { root->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_root && event->type() == QEvent::LocaleChange)
            syncLanguageFromContext(m_root);
        return false;
    }

private:
    QWidget *m_root;
};

} // namespace

const S &catalogueOf(const QWidget *context)
{
    Q_ASSERT(context);
    LanguageScope &cache = scope();
    const QString code = supportedLanguageOf(context->locale());
    if (!cache.catalogue || cache.languageCode != code) {
        cache.catalogue = S::delegate.loadCatalogue(QLocale(code)).result();
        cache.languageCode = code;
    }
    return *cache.catalogue;
}

void syncLanguageFromContext(QWidget *root)
{
    catalogueOf(root);
    LanguageScope &s = scope();
    if (!publishCatalogue(s.catalogue) || s.pendingRoots.contains(root))
        return;
    s.pendingRoots.removeAll(nullptr);
    s.pendingRoots.append(root);
    if (s.pendingRoots.size() == 1)
        QTimer::singleShot(0, QCoreApplication::instance(), &rebuildAfterLanguageChange);
}

void installLanguageSync(QWidget *root)
{
    new LocaleWatcher(root);
    syncLanguageFromContext(root);
}

namespace {
quint64 g_passes = 0;
quint64 g_runningPass = 0;
} // namespace

quint64 currentRebuildPass()
{
    return g_runningPass;
}

void markSubtreeForRebuild(QWidget *root)
{
    // Each pass has its own number; a pass started inside one gives the
    // outer one's back when it ends.
    const quint64 outer = g_runningPass;
    g_runningPass = ++g_passes;
    const auto restore = qScopeGuard([outer] { g_runningPass = outer; });
    // The other windows as they are before the root's pass: the content it
    // replaces leaves its parent on the way, and is not re-texted again.
    QList<QPointer<QWidget>> others;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != root && !root->isAncestorOf(window) && window->windowType() != Qt::Desktop
            && !isDiscardedContent(window))
            others.append(window);
    }
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(root, &change);
    for (const QPointer<QWidget> &window : others) {
        if (!window || isDiscardedContent(window))
            continue;
        QEvent other(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &other);
    }
}

namespace {
constexpr char kDiscarded[] = "tlmDiscardedContent";
} // namespace

void markDiscardedContent(QWidget *content)
{
    content->setProperty(kDiscarded, true);
}

bool isDiscardedContent(const QWidget *widget)
{
    return widget->property(kDiscarded).toBool();
}
