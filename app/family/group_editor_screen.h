#pragma once

#include "app/kit/screen.h"
#include "app/service/family_group.h"

#include <QCoroTask>
#include <QMetaType>
#include <QSet>
#include <QStringList>

#include <optional>

class FamilyGroupsController;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// How the editor closed: with the saved group (none when the reload did
// not hold it), or after deleting it.
struct GroupEditorOutcome {
    bool deleted = false;
    std::optional<FamilyGroup> group;
};
Q_DECLARE_METATYPE(GroupEditorOutcome)

// The parents selected plus the distinct child names (in lower case) of the
// selected candidate devices.
int countGroupPeople(const QStringList &parents, const QSet<QString> &devices, const QList<GroupCandidateDevice> &candidates);

// Creates a family group (none) or changes one: its name, the parents and
// the children's devices in it. At most 8 people; a blank name and a
// larger group are refused before anything is sent.
class GroupEditorScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kMaxPeople = 8;
    GroupEditorScreen(FamilyGroupsController &groups, std::optional<FamilyGroup> group, QWidget *parent = nullptr);

    int peopleCount() const;
    bool isBusy() const { return m_busy; }
    void save();
    void askDelete();

protected:
    void setupContent() override;
    void apply() override;

private:
    static QCoro::Task<> runSave(GroupEditorScreen *screen);
    static QCoro::Task<> runDelete(GroupEditorScreen *screen);
    void setBusy(bool busy);

    FamilyGroupsController &m_groups;
    std::optional<FamilyGroup> m_group;
    QString m_name;
    QStringList m_parents;   // in the order they were picked
    QSet<QString> m_devices;
    QStringList m_deviceOrder; // the selected ids in a stable order for the request
    bool m_busy = false;
    QLineEdit *m_nameField = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_save = nullptr;
    QToolButton *m_delete = nullptr;
};

// Opens the editor; yields how it closed (nothing changed: neither field).
QCoro::Task<GroupEditorOutcome> editFamilyGroup(QWidget *context, FamilyGroupsController &groups, std::optional<FamilyGroup> group);
