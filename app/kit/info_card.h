#pragma once

#include <QFrame>

// A card with a title above a body text.
QFrame *infoCard(const QString &title, const QString &body, QWidget *parent = nullptr);
