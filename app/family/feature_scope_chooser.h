#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>

// A member's permitted features: a set of feature keys, or none for every
// feature (also those added later).
using FeatureSelection = std::optional<std::set<QString>>;

// The nine feature keys in their fixed order.
const QStringList &memberFeatureKeys();
// The keys of the set in the fixed order (what is sent to the service).
QStringList orderedFeatureKeys(const std::set<QString> &features);

// "All features" or "Only selected features", and while the latter is
// chosen one tick row per feature. Every change hands a new selection to
// onChanged; the one it was built with is never modified.
class FeatureScopeChooser : public QWidget
{
    Q_OBJECT
public:
    FeatureScopeChooser(FeatureSelection selected, std::function<void(FeatureSelection)> onChanged, bool showError,
                        QWidget *parent = nullptr);
};
