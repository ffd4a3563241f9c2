#pragma once

#include "app/service/child_request.h"
#include "app/kit/component.h"
#include "app/service/family_change.h"

#include <QCoroTask>
#include <QSet>

class FamilyStore;
class SignedInSession;
class ChildRequestListModel;
class QScrollArea;

// The children's pending requests for more time or internet, newest first,
// with approve, other amount and refuse for a member who may edit. A
// request being answered takes no second answer. The cards follow a list
// model of the requests: a new request adds its card, an answered one
// takes its card away, the others stay as they are.
class ChildRequestsTab : public Component
{
    Q_OBJECT
public:
    explicit ChildRequestsTab(SignedInSession &session, QWidget *parent = nullptr);

    QCoro::Task<> answer(ChildRequest request, bool approve, std::optional<int> minutes = std::nullopt);
    QCoro::Task<> answerWithOtherAmount(ChildRequest request, QString childName);

    ChildRequestListModel &model() const { return *m_model; }

protected:
    void setupContent() override;
    void apply() override;

private:
    void applyChange(const FamilyChange &what);

    SignedInSession &m_session;
    FamilyStore &m_store;
    QSet<QString> m_answering; // request ids with an answer under way
    ChildRequestListModel *m_model;
    QWidget *m_empty = nullptr;
    QScrollArea *m_list = nullptr;
};

// "{child} asks for Internet for {minutes}" in the language in force.
QString internetRequestTitle(const QString &child, const QString &minutes);
