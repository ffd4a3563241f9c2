// The family's lists as item models: invitations and shared memberships
// change row by row, keyed by their ids, and pass the model checks.
#include "app/family/family_invitation_list_model.h"
#include "app/family/shared_membership_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

FamilyInvitation invitation(const QString &id, const QString &fromName, MemberRole role = MemberRole::full)
{
    FamilyInvitation i;
    i.id = id;
    i.fromName = fromName;
    i.fromEmail = fromName.toLower() + QStringLiteral("@example.com");
    i.role = role;
    return i;
}

FamilyMembership membership(const QString &familyId, const std::optional<QString> &ownerName)
{
    FamilyMembership m;
    m.familyId = familyId;
    m.ownerName = ownerName;
    m.ownerEmail = familyId + QStringLiteral("@example.com");
    return m;
}

// data() without a role reads Qt::DisplayRole, so this gives the texts a plain view would show,
// from top to bottom.
QStringList shown(const QAbstractItemModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data().toString();
    return texts;
}

} // namespace

class TestFamilyLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void invitationsChangeRowByRow();
    void membershipsShowTheOwner();
};

void TestFamilyLists::invitationsChangeRowByRow()
{
    FamilyInvitationListModel model;
    // Attached while the model is still empty, so the first fill is checked too; a broken model
    // rule is reported as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems({invitation("inv-1", "Hoa"), invitation("inv-2", "Binh", MemberRole::view)});
    QCOMPARE(shown(model), QStringList({"Hoa (hoa@example.com)", "Binh (binh@example.com)"}));
    QCOMPARE(model.index(1).data(FamilyInvitationListModel::IdRole).toString(), QStringLiteral("inv-2"));

    // The spies start after the first fill, so they count only what the second setItems() emits.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The first answered, the second now partial, a third arrived.
    FamilyInvitation partial = invitation("inv-2", "Binh", MemberRole::view);
    partial.partial = true;
    // Going from inv-1, inv-2 to inv-2, inv-3 takes one removal, one insertion and one data change
    // for the row that stays.
    model.setItems({partial, invitation("inv-3", "Lan")});
    QCOMPARE(shown(model), QStringList({"Binh (binh@example.com)", "Lan (lan@example.com)"}));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(changed.size(), 1);
    // The right texts could also come from a reset, which would cost a view its selection; this
    // rules that out.
    QCOMPARE(reset.size(), 0);
    QVERIFY(model.index(0).data(FamilyInvitationListModel::PartialRole).toBool());
    model.setItems({});
    QCOMPARE(model.rowCount(), 0);
}

void TestFamilyLists::membershipsShowTheOwner()
{
    SharedMembershipListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems({membership("fam-a", QStringLiteral("An")), membership("fam-b", std::nullopt)});
    // The owner's name, else the e-mail.
    QCOMPARE(shown(model), QStringList({"An", "fam-b@example.com"}));
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    // The same two memberships in swapped order must give a single move.
    model.setItems({membership("fam-b", std::nullopt), membership("fam-a", QStringLiteral("An"))});
    QCOMPARE(moved.size(), 1);
    QCOMPARE(model.index(1).data(SharedMembershipListModel::FamilyIdRole).toString(), QStringLiteral("fam-a"));
}

QTEST_MAIN(TestFamilyLists)
#include "tst_family_lists.moc"
