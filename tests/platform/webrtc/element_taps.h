#pragma once

#include <gst/gst.h>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// Pad probes on elements as they are added to any bin in this process:
// `onAdded` sees every element added while the taps live and may probe()
// its pads; the probes come off when the taps go. Declared after what the
// probes use, so they come off first.
class ElementTaps {
public:
    explicit ElementTaps(std::function<void(ElementTaps &, GstElement *)> onAdded) : m_onAdded(std::move(onAdded))
    {
        m_signal = g_signal_lookup("element-added", GST_TYPE_BIN);
        m_hook = g_signal_add_emission_hook(m_signal, 0, &ElementTaps::added, this, nullptr);
    }
    ~ElementTaps()
    {
        g_signal_remove_emission_hook(m_signal, m_hook);
        std::lock_guard lock(m_mutex);
        for (auto &[pad, id] : m_probes) {
            gst_pad_remove_probe(pad, id);
            gst_object_unref(pad);
        }
    }
    ElementTaps(const ElementTaps &) = delete;
    ElementTaps &operator=(const ElementTaps &) = delete;

    void probe(GstElement *element, const char *padName, GstPadProbeType type, GstPadProbeCallback callback, gpointer user)
    {
        GstPad *pad = gst_element_get_static_pad(element, padName);
        if (!pad)
            return;
        const gulong id = gst_pad_add_probe(pad, type, callback, user, nullptr);
        std::lock_guard lock(m_mutex);
        m_probes.emplace_back(pad, id);
    }

    // The factory name of an element, or "".
    static const char *factoryOf(GstElement *element)
    {
        GstElementFactory *factory = gst_element_get_factory(element);
        return factory ? GST_OBJECT_NAME(factory) : "";
    }

private:
    static gboolean added(GSignalInvocationHint *, guint count, const GValue *values, gpointer user)
    {
        auto *self = static_cast<ElementTaps *>(user);
        if (count >= 2)
            self->m_onAdded(*self, GST_ELEMENT(g_value_get_object(&values[1])));
        return TRUE;
    }

    std::function<void(ElementTaps &, GstElement *)> m_onAdded;
    guint m_signal = 0;
    gulong m_hook = 0;
    std::mutex m_mutex;
    std::vector<std::pair<GstPad *, gulong>> m_probes;
};
