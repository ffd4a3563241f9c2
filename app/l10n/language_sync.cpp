#include "app/l10n/language_sync.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/l10n/current_catalogue.h"
#include "app/l10n/locale_name.h"
#include "app/l10n/lookup_catalogue.h"

namespace {

// The catalogue the widgets' locale loaded, kept while the language stays,
// and whether a re-texting is already scheduled. UI thread only.
struct LanguageScope {
    QString languageCode;
    std::shared_ptr<const S> catalogue;
    bool rebuildPending = false;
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

void rebuildAfterLanguageChange(const QPointer<QWidget> &root)
{
    scope().rebuildPending = false;
    if (root)
        markSubtreeForRebuild(root);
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
    if (!publishCatalogue(s.catalogue) || s.rebuildPending)
        return;
    s.rebuildPending = true;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [root = QPointer<QWidget>(root)] { rebuildAfterLanguageChange(root); });
}

void installLanguageSync(QWidget *root)
{
    new LocaleWatcher(root);
    syncLanguageFromContext(root);
}

void markSubtreeForRebuild(QWidget *root)
{
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(root, &change);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == root || root->isAncestorOf(window) || window->windowType() == Qt::Desktop)
            continue;
        QEvent other(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &other);
    }
}
