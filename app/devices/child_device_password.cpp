#include "app/devices/child_device_password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, kChildPasswordIterations, 32);
}

PcPassword hashChildDevicePasswordWithSalt(const QString &password, const QByteArray &salt)
{
    PcPassword record;
    record.salt = QString::fromLatin1(salt.toBase64());
    record.hash = QString::fromLatin1(pbkdf2Sha256(password.toUtf8(), salt).toBase64());
    record.iterations = kChildPasswordIterations;
    return record;
}

PcPassword hashChildDevicePassword(const QString &password)
{
    quint32 words[4];
    QRandomGenerator::system()->generate(std::begin(words), std::end(words));
    const QByteArray salt(reinterpret_cast<const char *>(words), sizeof(words));
    return hashChildDevicePasswordWithSalt(password, salt);
}

bool childDevicePasswordMatches(const PcPassword &record, const QString &password)
{
    const QByteArray salt = QByteArray::fromBase64(record.salt.toLatin1());
    return record.iterations == kChildPasswordIterations
        && hashChildDevicePasswordWithSalt(password, salt).hash == record.hash;
}
