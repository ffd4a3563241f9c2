#pragma once

#include "app/service/access_scope.h"
#include "app/service/child_device.h"
#include "app/family/feature_scope_chooser.h"
#include "app/kit/screen.h"

#include <QCoroTask>
#include <QMetaType>
#include <QPointer>

class FamilyStore;
class QScrollArea;

// What the sheets close with. "No limit" is a real choice (none inside the
// record); a dismissed sheet yields no record at all.
struct FeaturesSheetResult {
    FeatureSelection features;
};
struct ScopeSheetResult {
    std::optional<AccessScope> scope;
};
Q_DECLARE_METATYPE(FeaturesSheetResult)
Q_DECLARE_METATYPE(ScopeSheetResult)

// Which features a co-manager may use: a title, the member as subtitle,
// the feature chooser and Save. An empty choice is refused in place.
class MemberFeaturesSheet : public Screen
{
    Q_OBJECT
public:
    MemberFeaturesSheet(QString subtitle, FeatureSelection initial, QWidget *parent = nullptr);
    const FeatureSelection &features() const { return m_features; }
    void save();

protected:
    void setupContent() override;

private:
    QWidget *makeChooser();

    QString m_subtitle;
    FeatureSelection m_features;
    bool m_showError = false;
    // A change puts a new chooser in the old one's place; the sheet around
    // it stays where it is scrolled.
    QWidget *m_chooser = nullptr;
    QPointer<QScrollArea> m_scroll;
};

// Which children and devices a co-manager may see and manage. A choice of
// no child and no device is refused in place.
class MemberScopeSheet : public Screen
{
    Q_OBJECT
public:
    MemberScopeSheet(QList<ChildDevice> devices, std::optional<AccessScope> initial, QString subtitle,
                     QWidget *parent = nullptr);
    const std::optional<AccessScope> &scope() const { return m_scope; }
    void save();

protected:
    void setupContent() override;

private:
    QWidget *makeChooser();

    QList<ChildDevice> m_devices;
    std::optional<AccessScope> m_scope;
    QString m_subtitle;
    bool m_showError = false;
    QWidget *m_chooser = nullptr;
    QPointer<QScrollArea> m_scroll;
};

// Open the sheets as modal sheets; none when dismissed.
QCoro::Task<std::optional<FeaturesSheetResult>> askMemberFeatures(QWidget *context, QString subtitle,
                                                                  FeatureSelection initial);
QCoro::Task<std::optional<ScopeSheetResult>> askMemberScope(QWidget *context, QList<ChildDevice> devices,
                                                            std::optional<AccessScope> initial, QString subtitle);

// The devices a co-manager's scope can name: the store's own devices (not
// those of another family), in the store's order.
QList<ChildDevice> memberScopeCandidates(const FamilyStore &store);
