#pragma once

#include "app/service/child_request.h"
#include "app/kit/component.h"

#include <QCoroTask>
#include <QSet>

class FamilyStore;
class SignedInSession;

// The children's pending requests for more time or internet, newest first,
// with approve, other amount and refuse for a member who may edit. A
// request being answered takes no second answer.
class ChildRequestsTab : public Component
{
    Q_OBJECT
public:
    explicit ChildRequestsTab(SignedInSession &session, QWidget *parent = nullptr);

    QCoro::Task<> answer(ChildRequest request, bool approve, std::optional<int> minutes = std::nullopt);
    QCoro::Task<> answerWithOtherAmount(ChildRequest request, QString childName);

protected:
    void setupContent() override;

private:
    QWidget *requestCard(const ChildRequest &request, QWidget *parent);
    SignedInSession &m_session;
    FamilyStore &m_store;
    QSet<QString> m_answering; // request ids with an answer under way
};

// "{child} asks for Internet for {minutes}" in the language in force.
QString internetRequestTitle(const QString &child, const QString &minutes);
