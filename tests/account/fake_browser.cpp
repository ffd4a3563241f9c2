/*
 * Plays a browser in tests: it fetches a page, records each answer as a Visit and, for open(),
 * follows one redirect by hand. Requests run asynchronously, and m_pending counts those not yet
 * handled.
 */
#include "tests/account/fake_browser.h"

#include <QNetworkReply>

void FakeBrowser::open(const QUrl &authorization)
{
    m_started = true;
    fetch(authorization, true);
}

void FakeBrowser::revisit(const QUrl &url)
{
    m_started = true;
    fetch(url, false);
}

void FakeBrowser::fetch(const QUrl &url, bool followRedirect)
{
    QNetworkRequest request(url);
    // Qt must not follow redirects itself, or the 302 and its Location would never be seen here.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(5000);
    ++m_pending;
    QNetworkReply *reply = m_network.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, followRedirect] {
        reply->deleteLater();
        Visit visit;
        visit.url = url;
        visit.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        visit.contentType = reply->rawHeader("Content-Type");
        visit.cacheControl = reply->rawHeader("Cache-Control");
        visit.body = reply->readAll();
        // Failed requests are recorded too; without an HTTP answer the status is 0.
        m_visits.append(visit);
        const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
        if (followRedirect && visit.status == 302 && location.isValid()) {
            m_lastRedirect = location;
            // The tab's icon first: no state, so the server answers 404.
            QUrl icon = location;
            icon.setPath(QStringLiteral("/favicon.ico"));
            icon.setQuery(QString());
            // Both follow-ups pass false, so the chain ends there. They start before this request
            // is counted off: m_pending goes from 1 to 3, then 2, and never touches 0 in between.
            fetch(icon, false);
            fetch(location, false);
        }
        --m_pending;
    });
}
