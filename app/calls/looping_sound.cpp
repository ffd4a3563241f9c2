#include "app/calls/looping_sound.h"

#include "platform/on_demand/on_demand_libraries.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

class SystemLoopingSound : public LoopingSound {
public:
    explicit SystemLoopingSound(const QString &asset)
    {
        m_effect.setSource(QUrl(QStringLiteral("qrc:/") + asset));
        m_effect.setLoopCount(QSoundEffect::Infinite);
    }
    void play() override { m_effect.play(); }
    void stop() override { m_effect.stop(); }

private:
    QSoundEffect m_effect;
};

LoopingSoundFactory &factory()
{
    static LoopingSoundFactory f;
    return f;
}

} // namespace

std::unique_ptr<LoopingSound> makeLoopingSound(const QString &asset)
{
    if (factory())
        return factory()(asset);
    Q_INIT_RESOURCE(call_sounds);
    ondemand::load("Qt Multimedia", ondemand::libraryList(TLM_MULTIMEDIA_LIBRARIES));
    return std::make_unique<SystemLoopingSound>(asset);
}

void setLoopingSoundFactory(LoopingSoundFactory f)
{
    factory() = std::move(f);
}
