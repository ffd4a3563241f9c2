#include "host/command_line_arguments.h"

#include <QStringDecoder>

QString argumentText(const char *argument)
{
    if (!argument)
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(argument));
    if (decoder.hasError())
        return {};
    return text;
}

QStringList commandLineArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << argumentText(argv[i]);
    return arguments;
}
