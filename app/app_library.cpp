// The shared application library is assembled from the per-folder layers;
// this unit only gives the library its version symbol.
extern "C" const char *tlmAppVersion()
{
    return TLM_APP_VERSION;
}
