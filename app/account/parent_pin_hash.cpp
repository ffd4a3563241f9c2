#include "app/account/parent_pin_hash.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

QString hashParentPin(const QString &salt, const QString &pin)
{
    const QString text = QStringLiteral("tlm-pin:") + salt + QLatin1Char(':') + pin;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool isValidPinFormat(const QString &pin)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{4,6}\\z"));
    return pattern.match(pin).hasMatch();
}

QString newPinSalt()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}
