#include "app/app_entry.h"

#include "engine/view/application_context.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void startApplication(ApplicationContext *context)
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("appRoot"));
    root->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(root);
    auto *name = new QLabel(QStringLiteral("Tarnevolt Lumenfold"), root);
    name->setObjectName(QStringLiteral("productName"));
    name->setAlignment(Qt::AlignCenter);
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 2.0);
    font.setBold(true);
    name->setFont(font);
    layout->addWidget(name);
    context->setRootWidget(root);
}
