/*
 * Searches a bin and the bins nested in it for an element by its factory's name; the caller unrefs
 * a non-null result.
 */
#pragma once

#include <gst/gst.h>

// The first element made by `factory` inside `bin` (a new reference), or null.
inline GstElement *findByFactory(GstElement *bin, const char *factory)
{
    GstElement *found = nullptr;
    GstIterator *it = gst_bin_iterate_recurse(GST_BIN(bin));
    GValue item = G_VALUE_INIT;
    while (!found && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto *element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory *f = gst_element_get_factory(element);
        if (f && g_strcmp0(GST_OBJECT_NAME(f), factory) == 0)
            found = GST_ELEMENT(gst_object_ref(element));
        // Drops the iterator's reference so the value can be refilled; a match lives on through
        // its own.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return found;
}
